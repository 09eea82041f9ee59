/*
 * Turns catalog JSON into category records and back. ParseCatalogJson has eng::ReadJson parse the
 * text under a size and a depth limit, then lets Reader walk the categories and their items. The
 * walk stops at the first bad value, and its reason, with the category and item index, goes out
 * through `why`. The caller gets a complete list or none at all, since records read before the
 * failure are dropped.
 */
#include "game/doll/category_json.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/json_reader.h"

namespace pellavine {

using nlohmann::json;

namespace {

// The read steps return false on failure and leave the reason in `why`. Callers pass the false
// straight up, so the first reason found is the one reported.
struct Reader {
    std::string why;

    bool Fail(std::string reason) {
        why = std::move(reason);
        return false;
    }

    bool ReadString(const json& obj, const char* key, std::string& out, const std::string& where) {
        auto it = obj.find(key);
        // Only an absent key is let through; a JSON null is a present value and fails the type
        // check.
        if (it == obj.end()) return true;
        if (!it->is_string()) return Fail(where + ": \"" + key + "\" is not a string");
        out = it->get<std::string>();
        return true;
    }

    bool ReadBool(const json& obj, const char* key, bool& out, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_boolean()) return Fail(where + ": \"" + key + "\" is not a boolean");
        out = it->get<bool>();
        return true;
    }

    bool ReadItem(const json& obj, const std::string& where, ItemData& item) {
        if (!obj.is_object()) return Fail(where + " is not an object");
        if (!ReadString(obj, "itemName", item.itemName, where)) return false;
        if (auto it = obj.find("cost"); it != obj.end()) {
            // nlohmann::json counts unsigned numbers as integers too, so they are tested first.
            // Read as int64_t, 18446744073709551615 would become -1 and pass the signed range
            // check below.
            if (it->is_number_unsigned()) {
                if (it->get<uint64_t>() >
                    static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                    return Fail(where + ": \"cost\" out of range");
                item.cost = static_cast<int32_t>(it->get<uint64_t>());
            } else if (it->is_number_integer()) {
                // Negative costs are accepted down to -2147483648. A value such as 1.0 is a float
                // and ends in the last branch.
                int64_t v = it->get<int64_t>();
                if (v < std::numeric_limits<int32_t>::min() ||
                    v > std::numeric_limits<int32_t>::max())
                    return Fail(where + ": \"cost\" out of range");
                item.cost = static_cast<int32_t>(v);
            } else {
                return Fail(where + ": \"cost\" is not an integer");
            }
        }
        if (!ReadBool(obj, "isShow", item.isShow, where)) return false;
        if (!ReadBool(obj, "isDefault", item.isDefault, where)) return false;
        if (auto it = obj.find("colorData"); it != obj.end()) {
            if (!it->is_array()) return Fail(where + ": \"colorData\" is not an array");
            for (const json& c : *it) {
                // Parsed only to prove that the text reads; the record keeps the text. The
                // is_string test has to come first, because get_ref throws on another type.
                eng::Color parsed;
                if (!c.is_string() || !ParseColorText(c.get_ref<const std::string&>(), parsed))
                    return Fail(where + ": a \"colorData\" entry is not a colour text");
                item.colorData.push_back(c.get<std::string>());
            }
        }
        if (!ReadString(obj, "categoryName", item.categoryName, where)) return false;
        if (auto it = obj.find("posCell"); it != obj.end()) {
            // Stays empty for a value of the wrong type as well as for a number or name that does
            // not convert, so one check covers them all.
            std::optional<POSITION_CELL> cell;
            if (it->is_number_integer())
                cell = PositionCellFromInt(it->get<long long>());
            else if (it->is_string())
                cell = PositionCellFromName(it->get_ref<const std::string&>());
            if (!cell) return Fail(where + ": \"posCell\" is not 0 to 2 or NONE, LEFT, RIGHT");
            item.posCell = *cell;
        }
        return true;
    }

    bool ReadCategory(const json& obj, size_t index, CategoryData& cat) {
        std::string where = "category " + std::to_string(index);
        if (!obj.is_object()) return Fail(where + " is not an object");
        // A missing "categoryName" leaves the name empty, which has no number and is rejected by
        // the next check.
        if (!ReadString(obj, "categoryName", cat.categoryName, where)) return false;
        if (!CategoryNumberOf(cat.categoryName))
            return Fail(where + ": name \"" + cat.categoryName +
                        "\" does not start with its number");
        where += " (" + cat.categoryName + ")";
        // From here on the messages carry the name as well, as in "category 1 (02_Hair) item 5".
        if (!ReadBool(obj, "isShow", cat.isShow, where)) return false;
        auto list = obj.find("listItem");
        // Unlike the optional keys, the list has to be there; an empty array is accepted.
        if (list == obj.end() || !list->is_array()) return Fail(where + " has no item list");
        cat.listItem.reserve(list->size());
        for (size_t i = 0; i < list->size(); ++i) {
            ItemData item;
            if (!ReadItem((*list)[i], where + " item " + std::to_string(i), item)) return false;
            // Skin names and item keys are built from the item's own category name; an item
            // that leaves it out belongs to the category it is listed in.
            if ((*list)[i].find("categoryName") == (*list)[i].end())
                item.categoryName = cat.categoryName;
            // A "categoryName" given by the item itself is kept, even when it differs from the
            // category around it.
            cat.listItem.push_back(std::move(item));
        }
        return true;
    }
};

}  // namespace

std::optional<std::vector<CategoryData>> ParseCatalogJson(std::string_view text, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<std::vector<CategoryData>> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (text.empty()) return fail("empty text");
    std::string reason;
    // The reason is handed back for the caller to log, as CategoryController::Fallback does.
    std::optional<json> doc = eng::ReadJson(text, "catalog", {kMaxCatalogBytes, kMaxCatalogDepth},
                                            &reason, /*quiet=*/true);
    if (!doc) return fail(reason);
    const json& root = *doc;
    // An empty array passes and gives an empty list; the caller decides whether that will do.
    if (!root.is_array()) return fail("not an array of categories");

    Reader reader;
    std::vector<CategoryData> out;
    out.reserve(root.size());
    for (size_t i = 0; i < root.size(); ++i) {
        CategoryData cat;
        if (!reader.ReadCategory(root[i], i, cat)) return fail(reader.why);
        out.push_back(std::move(cat));
    }
    return out;
}

std::string WriteCatalogJson(const std::vector<CategoryData>& catalog) {
    json root = json::array();
    for (const CategoryData& cat : catalog) {
        json items = json::array();
        for (const ItemData& it : cat.listItem) {
            // A braced list of pairs that each begin with a string becomes a JSON object. posCell
            // is written as its number, one of the two forms that ReadItem accepts.
            items.push_back({{"itemName", it.itemName},
                             {"cost", it.cost},
                             {"isShow", it.isShow},
                             {"isDefault", it.isDefault},
                             {"colorData", it.colorData},
                             {"categoryName", it.categoryName},
                             {"posCell", static_cast<int>(it.posCell)}});
        }
        root.push_back({{"categoryName", cat.categoryName},
                        {"listItem", std::move(items)},
                        {"isShow", cat.isShow}});
    }
    // nlohmann::json keeps object keys sorted, so they come out in alphabetical order. dump throws
    // on a string that is not valid UTF-8.
    return root.dump();
}

}  // namespace pellavine
