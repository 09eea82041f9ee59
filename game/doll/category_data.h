#pragma once
// One catalog category: its name ("02_Hair"), its items in grid order and its tab flag.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/doll/item_data.h"

namespace pellavine {

class CategoryData {
  public:
    std::string categoryName;
    std::vector<ItemData> listItem;  // grid order
    bool isShow = true;

    CategoryData() = default;
    explicit CategoryData(std::string categoryName_) : categoryName(std::move(categoryName_)) {}
    CategoryData(std::string categoryName_, std::vector<ItemData> listItem_)
        : categoryName(std::move(categoryName_)), listItem(std::move(listItem_)) {}
};

// Category number of a category name: the decimal text before the first "_" ("02_Hair" -> 2).
// nullopt when that text is empty, not all digits or too long to be a category.
std::optional<int> CategoryNumberOf(std::string_view categoryName);
// Category number of a skin name: the category part before "/" ("08_Shirt/Tee01" -> 8).
std::optional<int> CategoryNumberOfSkin(std::string_view skinName);
// Category part of a skin name (text before "/"); the whole text when there is no "/".
std::string_view CategoryPartOfSkin(std::string_view skinName);
// Item part of a skin name (text after the first "/"); nullopt when there is no "/".
std::optional<std::string_view> ItemPartOfSkin(std::string_view skinName);

}  // namespace pellavine
