#pragma once
// Loads screens, popups, free assets and furniture rooms into their four groups, keeps each
// group's load handles (oldest first) and destroys a whole group at once. Instances are made on
// the engine's prefab registry; a spawn builds in the frame it starts and calls back at the end
// of that frame.
//
//   AddressablesManager::Instance()->Spawn(UIKind::HomeScreen, [] { ... });  // the slot is set
//
// A kind whose instance is alive is not loaded again: its callback runs at once. A failed load
// (an unknown reference, a builder that fails) leaves the slot empty and the callback still
// runs, unless the kind's table row says otherwise (WhenNotMade).
#include <array>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/assets/prefab_registry.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/core/singleton.h"
#include "game/screens/ui_kind.h"

namespace pellavine {

class AddressablesManager : public QSingleton<AddressablesManager> {
  public:
    using Action = std::function<void()>;
    using SpawnDone = std::function<void(eng::SceneObject* instance)>;  // null when it failed

    // Parent layers of the four groups (popups draw above screens).
    eng::Ref<eng::SceneObject> screenTrans, popupTrans, assetTrans, furnitureTrans;
    // Asset reference of every kind, by UIKind (homeScr, gameScr, settingsPop, ...).
    std::array<std::string, kUIKindCount> references;
    std::vector<std::string> insideRooms;  // one room reference per room, index = room id - 1

    void Awake() override;

    // --- the group spawn routine; a null parent uses the group's layer ---
    void SpawnNewScreen(const std::string& reference, eng::SceneObject* parentTrans,
                        bool needReleaseAll, SpawnDone act);
    void SpawnNewPopup(const std::string& reference, eng::SceneObject* parentTrans,
                       bool needReleaseAll, SpawnDone act);
    void SpawnNewAsset(const std::string& reference, eng::SceneObject* parentTrans,
                       bool needReleaseAll, SpawnDone act);
    void SpawnNewFurnitureRoom(const std::string& reference, eng::SceneObject* parentTrans,
                               bool needReleaseAll, SpawnDone act);

    void ReleaseAllScreen();  // screens only (a screen spawn with release also clears popups)
    void ReleaseAllPopup();
    void ReleaseAllAsset();
    void ReleaseAllFurnitureRoom();
    // Lets go of assets nothing holds any more. The asset store already frees what a released
    // instance owned (a frame later); this takes the doll's pictures that nothing drew in the
    // last frame off their live pages, and counts the requests so callers' timing can be seen.
    void ReleaseMemory();
    int releaseMemoryRequests = 0;

    // --- per kind: reuse the live instance, or load it into UIManager's slot, then `act` ---
    void Spawn(UIKind kind, Action act);
    // The furniture room `id` (1-based), reused when it is the live one.
    void SpawnInsideRoom(int id, Action act);

    // --- state ---
    eng::SceneObject* CurrentInstance(UIGroup group) const {
        return groups_[Index(group)].current.Get();
    }
    eng::SceneObject* currentScreen() const { return CurrentInstance(UIGroup::Screen); }
    eng::SceneObject* currentPopup() const { return CurrentInstance(UIGroup::Popup); }
    eng::SceneObject* currentAsset() const { return CurrentInstance(UIGroup::Asset); }
    eng::SceneObject* currentFurnitureRoom() const {
        return CurrentInstance(UIGroup::FurnitureRoom);
    }
    // Load handles of the group's instances, oldest first (lstLoadedScreen, lstLoadedPopup, ...).
    const std::vector<eng::PrefabHandle>& Loaded(UIGroup group) const {
        return groups_[Index(group)].loaded;
    }
    size_t LiveCount(UIGroup group) const;
    int LoadedInsideRoomId() const;  // 0 when no room is alive
    bool IsLoading(const std::string& reference) const { return loading_.count(reference) > 0; }

  private:
    struct Group {
        std::vector<eng::PrefabHandle> loaded;
        eng::Ref<eng::SceneObject> current;
    };
    static size_t Index(UIGroup g) { return static_cast<size_t>(g); }
    eng::SceneObject* Layer(UIGroup g) const;
    void SpawnNew(UIGroup group, const std::string& reference, eng::SceneObject* parentTrans,
                  bool needReleaseAll, SpawnDone act);
    eng::Routine SpawnRoutine(UIGroup group, std::string reference,
                              eng::Ref<eng::SceneObject> parent, bool needReleaseAll,
                              SpawnDone act);
    eng::Routine KindRoutine(UIKind kind, std::string reference, int roomId, Action act);
    void ReleaseGroup(UIGroup group);
    void Store(UIKind kind, eng::SceneObject* instance);

    std::array<Group, kUIGroupCount> groups_;
    std::unordered_set<std::string> loading_;  // references whose load is under way
    int roomId_ = 0;                           // id of the room in the furniture-room group
    eng::Ref<eng::SceneObject> room_;
};

}  // namespace pellavine
