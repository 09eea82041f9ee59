/*
 * Builds the small worlds that the doll tests run in: catalog text from short specs, a rig derived
 * from the loaded catalog, and an engine with its own preference store. A world makes its store
 * the default before it creates the engine and the data base component. A catalog is added by the
 * constructor or later through AddCatalog, and it has to be there before AddDoll, which builds the
 * doll's rig from the current category data. Shown and SlotColor then read the skeleton of the
 * doll added last.
 */
#include "doll_test_support.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/preference_store.h"

namespace dolltest {

std::string CatalogText(const std::vector<CategorySpec>& cats) {
    nlohmann::json root = nlohmann::json::array();
    for (const CategorySpec& c : cats) {
        nlohmann::json items = nlohmann::json::array();
        for (const ItemSpec& it : c.items) {
            // The category's name is copied into each item, so a spec states it only once.
            items.push_back({{"itemName", it.name},
                             {"cost", it.cost},
                             {"isShow", it.isShow},
                             {"isDefault", it.isDefault},
                             {"colorData", it.colors},
                             {"categoryName", c.name},
                             {"posCell", it.posCell}});
        }
        root.push_back({{"categoryName", c.name}, {"isShow", c.isShow}, {"listItem", items}});
    }
    return root.dump();
}

std::string ShippedCatalogText() {
    std::ifstream in(std::string(PV_SOURCE_DIR) + "/assets/data/data_default.json");
    std::stringstream s;
    s << in.rdbuf();
    // A file that can't be opened yields an empty string here, not an exception.
    return s.str();
}

std::string FixtureRigText(const std::vector<CategoryData>& catalog) {
    using nlohmann::json;
    json slots = json::array(), skins = json::array();
    json defaults = json::object();
    auto colour = [](eng::Color c) { return json::array({c.r, c.g, c.b, c.a}); };
    std::vector<std::string> tinted;
    for (auto* list :
         {&CharacterController::SkinBaseSlots(), &CharacterController::SkinShadeSlots(),
          &CharacterController::HairUpSlots(), &CharacterController::HairDownSlots()})
        tinted.insert(tinted.end(), list->begin(), list->end());
    for (const std::string& s : tinted) {
        slots.push_back({{"name", s},
                         {"bone", "root"},
                         {"attachment", "PART"},
                         {"color", colour(kSetupColor)}});
        // The path names the slot, so Shown("HEAD") gives "Body/HEAD" while the setup part is
        // showing.
        defaults[s] = {{"PART", {{"path", "Body/" + s}, {"width", 0.1}, {"height", 0.1}}}};
    }
    slots.push_back({{"name", "BODY"}, {"bone", "root"}, {"attachment", "POSE"}});
    for (const char* pose : {"01_Pose/00", "01_Pose/01", "01_Pose/02"})
        skins.push_back(
            {{"name", pose}, {"attachments", {{"BODY", {{"POSE", {{"path", pose}}}}}}}});
    skins.push_back({{"name", "default"}, {"attachments", defaults}});
    for (const CategoryData& c : catalog) {
        if (c.categoryName == "01_Pose" || c.categoryName == "03_HairColor" ||
            c.categoryName == "18_SkinColor")
            continue;
        // All items of a category share one slot and the attachment name "ITEM". Changing the skin
        // therefore changes only the path found there, which is what Shown reports.
        slots.push_back({{"name", c.categoryName}, {"bone", "root"}, {"attachment", "ITEM"}});
        for (const ItemData& it : c.listItem)
            skins.push_back(
                {{"name", it.GetSkinName()},
                 {"attachments", {{c.categoryName, {{"ITEM", {{"path", it.GetSkinName()}}}}}}}});
    }
    json animations = {{"Idle", {{"duration", 1}}}};
    json root = {{"name", "fixture"},
                 {"bones", json::array({{{"name", "root"}}})},
                 {"slots", slots},
                 {"skins", skins},
                 {"animations", animations}};
    return root.dump();
}

CharacterController* DollWorld::AddDoll(bool isGetDataMain) {
    // The world owns the rig and the skeleton gets a plain pointer. Adding more dolls may move the
    // unique_ptrs in the vector, but not the rigs they point to.
    rigs.push_back(eng::SkeletonData::LoadText(FixtureRigText(CategoryController::CategoryData())));
    eng::SceneObject* o = engine->CreateObject("Doll");
    dollSkeleton = o->AddComponent<eng::SkeletonAnimation>();
    dollSkeleton->SetData(rigs.back().get());
    doll = o->AddComponent<CharacterController>();
    // Set before the next frame, when the controller's Start runs.
    doll->isGetDataMain = isGetDataMain;
    return doll;
}

std::string DollWorld::Shown(const std::string& slot) const {
    const eng::Slot* s = dollSkeleton->GetSkeleton().FindSlot(slot);
    // An unknown slot and a slot showing nothing both give an empty string.
    return s && s->attachment ? s->attachment->path : "";
}

eng::Color DollWorld::SlotColor(const std::string& slot) const {
    const eng::Slot* s = dollSkeleton->GetSkeleton().FindSlot(slot);
    return s ? s->color : eng::Color::Clear();
}

DollWorld::DollWorld(const std::string* catalogText) {
    // Never the player's own store: every world gets a fresh one in a temporary folder.
    std::string tmpl = (std::filesystem::temp_directory_path() / "doll_test_XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so afterwards the string holds the real
    // folder name.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("no temporary folder for the store");
    storeDir = tmpl;
    plat::PreferenceStore::SetDefault(plat::PreferenceStore::Open(storeDir + "/p.db"));
    engine = std::make_unique<eng::Engine>(&clock);
    db = engine->CreateObject("DataBaseManager")->AddComponent<DataBaseManager>();
    if (catalogText) AddCatalog(*catalogText);
}

DollWorld::~DollWorld() {
    engine.reset();  // the doll goes before its rig
    rigs.clear();
    // The default store is let go before its folder is deleted.
    plat::PreferenceStore::SetDefault(nullptr);
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, which matters inside a
    // destructor.
    std::filesystem::remove_all(storeDir, ec);
}

CategoryController* DollWorld::AddCatalog(const std::string& text) {
    catalog = engine->CreateObject("CategoryController")->AddComponent<CategoryController>(text);
    return catalog;
}

}  // namespace dolltest
