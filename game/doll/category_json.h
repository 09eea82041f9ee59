#pragma once
// Reads the catalog JSON (the shipped default text and the remote "data_item" value alike):
// an array of category objects {"categoryName", "listItem": [item...], "isShow"}, items
// {"itemName", "cost", "isShow", "isDefault", "colorData", "categoryName", "posCell"}.
// Keys are matched by name; a missing key keeps the record's default; other keys are ignored.
//
// Any malformed value rejects the whole text: a wrong type, a category without an item list, a
// category name that does not start with its number, a colour text that does not read, posCell
// outside 0..2 or the member names, a cost outside 32 bits. Texts larger than kMaxCatalogBytes
// or nested deeper than kMaxCatalogDepth are rejected before parsing.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/doll/category_data.h"

namespace pellavine {

constexpr size_t kMaxCatalogBytes = 4u << 20;  // a 2,000-item catalog is about 0.3 MB
constexpr int kMaxCatalogDepth = 8;            // the format itself needs 4

// The categories, or nullopt with the reason in `why`.
std::optional<std::vector<CategoryData>> ParseCatalogJson(std::string_view text,
                                                          std::string* why = nullptr);
// The inverse, for tools and tests: every field the reader knows.
std::string WriteCatalogJson(const std::vector<CategoryData>& catalog);

}  // namespace pellavine
