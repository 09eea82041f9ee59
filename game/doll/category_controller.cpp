/*
 * Keeps the live item catalog behind one registered scene component and answers static lookups on
 * it. Awake registers the component and merges the default text; Init merges later texts the same
 * way. Merge parses a text, filters it by the names in the current list and hands the result to
 * Replace, while a rejected text goes to Fallback, which takes the default text whole. Lookups by
 * name or number go through Instance and give null or "default" when no controller is registered.
 * UnlockItem changes the live price and the stored unlock list, which Merge reads back to keep
 * unlocked items free.
 */
#include "game/doll/category_controller.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/data/data_base_manager.h"
#include "game/doll/category_json.h"
#include "platform/paths.h"

namespace pellavine {

namespace {

// The one registered controller. A function-local static is built on first use, whatever the order
// in which other statics are initialised.
eng::Ref<CategoryController>& Slot() {
    static eng::Ref<CategoryController> slot;
    return slot;
}

std::string_view Trim(std::string_view s) {
    // std::isspace is undefined for negative values, which UTF-8 bytes have where char is signed;
    // hence the cast.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

const ItemData* FirstDefault(const CategoryData& cat) {
    for (const ItemData& it : cat.listItem)
        if (it.isDefault) return &it;
    return nullptr;
}

}  // namespace

std::string LoadDefaultCatalogText() {
    std::string path = plat::FindDataFile(CategoryController::kDefaultResource);
    // The empty result needs no special care in Awake: ParseCatalogJson rejects it as "empty text"
    // and Merge goes on to Fallback.
    if (path.empty()) {
        eng::log::Error(std::string("Default item catalog not found: ") +
                        CategoryController::kDefaultResource);
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) eng::log::Error("Default item catalog unreadable: " + path);
    return text.str();
}

CategoryController* CategoryController::Instance() {
    return Slot().Get();
}

void CategoryController::Awake() {
    // A second controller destroys its own scene object and leaves the first one registered with
    // its catalog untouched.
    if (CategoryController* other = Slot().Get(); other && other != this) {
        if (Owner()) Owner()->Destroy();
        return;
    }
    Slot() = this;
    // A text given beforehand wins over the file. It is kept after the merge because Fallback
    // parses it again whenever a later text is rejected.
    if (_dataDefault.empty()) _dataDefault = LoadDefaultCatalogText();
    Merge(_dataDefault);
}

void CategoryController::OnDestroy() {
    // Only the registered controller clears the slot, so a duplicate that goes away does not
    // unregister the first one.
    if (Slot().Get() == this) Slot().Reset();
}

// Has to be called before Awake for the list to filter the default text; once Awake has run, that
// merge is over.
void CategoryController::SetCategoryData(std::vector<pellavine::CategoryData> known) {
    Replace(std::move(known));
}

// Moving a vector hands over its buffer, so the items keep their addresses and pointers given out
// earlier still read. With a cap of 8, a list outlives eight replacements after its own and is
// freed by the ninth.
void CategoryController::Replace(std::vector<pellavine::CategoryData> next) {
    // Keep the old list alive (its items may be held by a screen); drop the oldest beyond the cap.
    retired_.push_back(std::move(_categoryData));
    while (retired_.size() > kRetiredCatalogs) retired_.pop_front();
    _categoryData = std::move(next);
}

// The reference names the member itself, so after a merge it shows the new list, while item
// pointers taken before go on reading the retired one.
const std::vector<CategoryData>& CategoryController::CategoryData() {
    static const std::vector<pellavine::CategoryData> empty;
    CategoryController* c = Instance();
    return c ? c->_categoryData : empty;
}

void CategoryController::Init(std::string_view context) {
    CategoryController* c = Instance();
    if (!c) {
        eng::log::Warn("Item catalog: no CategoryController to merge into");
        return;
    }
    // Merge works on a list of its own and replaces the live one as its last step, so a throw on
    // the way leaves the catalog as it was.
    try {
        c->Merge(context);
    } catch (const std::exception& e) {  // out of memory on a hostile text: keep the catalog
        eng::log::Error(std::string("Item catalog merge failed: ") + e.what());
    }
}

std::vector<std::string> CategoryController::ReadUnlockList() {
    std::vector<std::string> out;
    DataBaseManager* db = DataBaseManager::Instance();
    if (!db) return out;
    // The text ",08_Shirt/Tee01" splits into "" and "08_Shirt/Tee01"; an empty text gives one
    // empty entry, not an empty list.
    std::string text = db->GetItemUnlock();
    size_t start = 0;
    while (true) {  // empty entries are kept, as every reader of this list does
        size_t comma = text.find(',', start);
        out.push_back(
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// Parses the default text directly and not through Merge, which would call back here if that text
// failed as well.
void CategoryController::Fallback(const std::string& why) {
    eng::log::Warn(kParseWarning);
    eng::log::Warn("Item catalog text rejected: " + why);
    std::string whyDefault;
    std::optional<std::vector<pellavine::CategoryData>> fallback =
        ParseCatalogJson(_dataDefault, &whyDefault);
    // An empty array parses without an error, so its reason has to be supplied here.
    if (fallback && fallback->empty()) whyDefault = "no category";
    if (!fallback || fallback->empty()) {
        // Nothing sound to switch to: keep what the doll and the screens already use.
        eng::log::Error("Default item catalog unreadable (" + whyDefault +
                        "); keeping the current catalog");
        return;
    }
    Replace(std::move(*fallback));
}

// The live names decide what survives, and the new text supplies order, prices and flags. With
// items x and y live, a text listing y and z leaves y alone. Each merge filters by the result of
// the one before, so a name dropped once does not return through a later filtered merge.
void CategoryController::Merge(std::string_view context) {
    std::string why;
    std::optional<std::vector<pellavine::CategoryData>> parsed = ParseCatalogJson(context, &why);
    if (!parsed) return Fallback(why);
    std::vector<pellavine::CategoryData>& next = *parsed;
    if (_categoryData.empty()) {
        // A catalog without categories would leave the doll and the tabs with nothing.
        if (next.empty()) return Fallback("no category");
        Replace(std::move(next));
        return;
    }
    // The set below holds views into these strings, so the vector must stay alive and unchanged
    // until the loop has ended.
    std::vector<std::string> unlockedList = ReadUnlockList();
    const std::unordered_set<std::string_view> unlocked(unlockedList.begin(), unlockedList.end());
    std::unordered_map<std::string_view, const pellavine::CategoryData*> liveByName;
    for (const pellavine::CategoryData& l : _categoryData)
        liveByName.emplace(l.categoryName, &l);  // first wins
    std::unordered_set<std::string_view> liveItems;
    std::string skin;
    // Runs backwards so that an erase shifts only categories already handled and the indices still
    // to come stay right.
    for (size_t ci = next.size(); ci-- > 0;) {
        pellavine::CategoryData& cat = next[ci];
        auto live = liveByName.find(cat.categoryName);
        if (live == liveByName.end()) {
            next.erase(next.begin() + static_cast<std::ptrdiff_t>(ci));
            continue;
        }
        // These views point into _categoryData, which is not touched before the final Replace.
        liveItems.clear();
        for (const ItemData& l : live->second->listItem) liveItems.insert(l.itemName);
        std::vector<ItemData>& items = cat.listItem;
        // Keep the known items in their new order; unlocked ones become free.
        items.erase(
            std::remove_if(items.begin(), items.end(),
                           [&](const ItemData& it) { return !liveItems.count(it.itemName); }),
            items.end());
        for (ItemData& item : items) {
            skin = item.GetSkinName();
            if (unlocked.count(skin)) item.cost = 0;  // same test as CheckUnlockItem
        }
    }
    // A category that lost all its items stays with an empty list; only the loss of every category
    // counts as a failure.
    if (next.empty()) return Fallback("no category of the build left");
    Replace(std::move(next));
}

// Only the item name is trimmed, so " 00_L " finds "00_L"; the category name has to match exactly.
// The pointer leads into the live list, and UnlockItem writes through it.
ItemData* CategoryController::GetItemInCategory(std::string_view categoryName,
                                                std::string_view itemName) {
    CategoryController* c = Instance();
    if (!c) return nullptr;
    std::string_view wanted = Trim(itemName);
    for (pellavine::CategoryData& cat : c->_categoryData) {
        if (cat.categoryName != categoryName) continue;
        for (ItemData& it : cat.listItem)
            if (Trim(it.itemName) == wanted) return &it;
    }
    return nullptr;
}

ItemData* CategoryController::GetItemData(std::string_view categoryName,
                                          std::string_view itemName) {
    CategoryController* c = Instance();
    if (!c) return nullptr;
    for (pellavine::CategoryData& cat : c->_categoryData) {
        if (cat.categoryName != categoryName) continue;
        for (ItemData& it : cat.listItem)
            if (it.itemName == itemName) return &it;
    }
    return nullptr;
}

ItemData* CategoryController::GetItemDefault(int index) {
    CategoryController* c = Instance();
    if (!c) return nullptr;
    // A category without a number gives an empty optional, which differs from any int, so it is
    // passed over even for a negative index.
    for (pellavine::CategoryData& cat : c->_categoryData) {
        // The reader rejects names without a number; a hand-built list may still hold one.
        if (CategoryNumberOf(cat.categoryName) != index) continue;
        // The cast only removes the const that FirstDefault added; the item belongs to the mutable
        // live list.
        if (const ItemData* it = FirstDefault(cat)) return const_cast<ItemData*>(it);
    }
    return nullptr;
}

std::string CategoryController::GetNameDefault(int index) {
    const ItemData* it = GetItemDefault(index);
    return it ? it->GetSkinName() : "default";
}

std::string CategoryController::GetNameDefault(std::string_view categoryName) {
    CategoryController* c = Instance();
    if (!c) return "default";
    for (const pellavine::CategoryData& cat : c->_categoryData) {
        if (cat.categoryName != categoryName) continue;
        if (const ItemData* it = FirstDefault(cat)) return it->GetSkinName();
    }
    return "default";
}

// Reads just the category passed in, so it works without a registered controller.
std::string CategoryController::GameNameDefaultOnCategory(const pellavine::CategoryData& category) {
    const ItemData* it = FirstDefault(category);
    return it ? it->GetSkinName() : "default";
}

bool CategoryController::CheckUnlockItem(const ItemData& item,
                                         const std::vector<std::string>& listItemUnlock) {
    std::string skin = item.GetSkinName();
    for (const std::string& entry : listItemUnlock)
        if (entry == skin) return true;
    return false;
}

void CategoryController::UnlockItem(const ItemData& itemUnlock) {
    // Copy the names first: itemUnlock may be the very item whose cost changes.
    std::string skin = itemUnlock.GetSkinName();
    // Found again by name, because itemUnlock may be a copy or belong to a retired catalog, where
    // a new price would not reach the live one.
    if (ItemData* live = GetItemInCategory(itemUnlock.categoryName, itemUnlock.itemName))
        live->cost = 0;
    DataBaseManager* db = DataBaseManager::Instance();
    // Without a database the item is free only in the live list; the next merge takes its price
    // from the text again.
    if (!db) {
        eng::log::Warn("UnlockItem: no DataBaseManager, unlock of " + skin + " not stored");
        return;
    }
    // Appended without looking for an earlier entry: a duplicate changes nothing for the set in
    // Merge or the scan in CheckUnlockItem.
    db->SetItemUnlock(db->GetItemUnlock() + "," + skin);
}

}  // namespace pellavine
