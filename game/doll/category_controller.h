#pragma once
// The item catalog: one scene component that holds the live list of categories and answers
// static lookups. The shipped default text is merged when the controller wakes; the remote
// "data_item" text is merged when remote configuration arrives. A merge keeps only categories
// and items that the catalog already holds (a remote text re-prices, re-orders, hides and drops,
// never adds), and any failure falls back to the default text taken whole.
//
//   if (const ItemData* it = CategoryController::GetItemInCategory("03_HairColor", "00_L")) ...
//   std::string shirt = CategoryController::GetNameDefault(8);   // "08_Shirt/Tee01" or "default"
//
// Item pointers stay valid after a later merge: replaced catalogs are kept (the last few) so that
// a screen holding items of the previous catalog reads them safely until it is shown again.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/doll/category_data.h"
#include "game/doll/item_data.h"

namespace pellavine {

class CategoryController : public eng::Component {
  public:
    static constexpr const char* kParseWarning =
        "Parse json category error!!! Change to use data default";
    static constexpr const char* kDefaultResource = "data_default.json";  // in the data folder
    static constexpr size_t kRetiredCatalogs = 8;

    // Without a text the default catalog is read from kDefaultResource when the controller wakes.
    CategoryController() = default;
    explicit CategoryController(std::string dataDefault) : _dataDefault(std::move(dataDefault)) {}

    void Awake() override;
    void OnDestroy() override;

    static CategoryController* Instance();

    // --- the catalog (empty when there is no controller) ---
    static const std::vector<pellavine::CategoryData>& CategoryData();
    // Merges a catalog text into the live catalog (see the top of this file).
    static void Init(std::string_view context);

    // --- lookups: categories in catalog order; none = nullptr ---
    // Item names compared with blanks trimmed from both ends; later categories of the same name
    // are searched too.
    static ItemData* GetItemInCategory(std::string_view categoryName, std::string_view itemName);
    static ItemData* GetItemData(std::string_view categoryName,
                                 std::string_view itemName);  // exact
    // First item with isDefault in the first category numbered `index` that has one.
    static ItemData* GetItemDefault(int index);
    static std::string GetNameDefault(int index);                      // skin name or "default"
    static std::string GetNameDefault(std::string_view categoryName);  // skin name or "default"
    static std::string GameNameDefaultOnCategory(const pellavine::CategoryData& category);

    // --- unlocks ---
    static bool CheckUnlockItem(const ItemData& item,
                                const std::vector<std::string>& listItemUnlock);
    // Makes the item free in the live catalog and appends "," + its skin name to the stored list.
    static void UnlockItem(const ItemData& itemUnlock);

    // The scene's known list: what the build carries skins for. The first merge filters by it;
    // left empty, the first merge takes its text whole.
    void SetCategoryData(std::vector<pellavine::CategoryData> known);
    const std::string& DataDefault() const { return _dataDefault; }
    void SetDataDefault(std::string text) { _dataDefault = std::move(text); }

  private:
    void Merge(std::string_view context);
    void Fallback(const std::string& why);
    void Replace(std::vector<pellavine::CategoryData> next);
    static std::vector<std::string> ReadUnlockList();

    std::string _dataDefault;
    std::vector<pellavine::CategoryData> _categoryData;
    std::deque<std::vector<pellavine::CategoryData>> retired_;  // older catalogs, newest last
};

// The shipped default catalog text from the data folder; empty (and an error line) when missing.
std::string LoadDefaultCatalogText();

}  // namespace pellavine
