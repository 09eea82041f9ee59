#pragma once
// Loads screens, popups, free assets and furniture rooms into their four groups, keeps each
// group's load handles (oldest first) and destroys a whole group at once. Instances are made on
// the engine's prefab registry; a spawn builds in the frame it starts and calls back at the end
// of that frame.
//
//   AddressablesManager::Instance()->SpawnHomeScreen([] { ... });   // the kind's slot is set
//
// A kind whose instance is alive is not loaded again: its callback runs at once. A failed load
// (an unknown reference, a builder that fails) leaves the slot empty; the callback still runs,
// except for the avatars popup, which then does nothing at all.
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
    // instance owned (a frame later); this counts the requests so callers' timing can be seen.
    void ReleaseMemory();
    int releaseMemoryRequests = 0;

    // --- one operation per kind: reuse the live instance, or load it into its slot ---
    void Spawn(UIKind kind, Action act);
    void SpawnHomeScreen(Action act) { Spawn(UIKind::HomeScreen, std::move(act)); }
    void SpawnGameScreen(Action act) { Spawn(UIKind::GameScreen, std::move(act)); }
    void SpawnSettingsPopup(Action act) { Spawn(UIKind::SettingsPopup, std::move(act)); }
    void SpawnBGSelectionScreen(Action act) { Spawn(UIKind::BGSelectionScreen, std::move(act)); }
    void SpawnArchivesScreen(Action act) { Spawn(UIKind::ArchivesScreen, std::move(act)); }
    void SpawnPKScreen(Action act) { Spawn(UIKind::PKScreen, std::move(act)); }
    void SpawnRandomThemeScreen(Action act) { Spawn(UIKind::RandomThemeScreen, std::move(act)); }
    void SpawnHintPopup(Action act) { Spawn(UIKind::HintPopup, std::move(act)); }
    void SpawnDailyBonusPopup(Action act) { Spawn(UIKind::DailyBonusPopup, std::move(act)); }
    void SpawnLeaderBoardPopup(Action act) { Spawn(UIKind::LeaderboardPopup, std::move(act)); }
    void SpawnPKCompletedScreen(Action act) { Spawn(UIKind::PKCompletedScreen, std::move(act)); }
    void SpawnScoringScreen(Action act) { Spawn(UIKind::ScoringScreen, std::move(act)); }
    void SpawnAvatarsPopup(Action act) { Spawn(UIKind::AvatarsPopup, std::move(act)); }
    void SpawnConfirmPopup(Action act) { Spawn(UIKind::ConfirmPopup, std::move(act)); }
    void SpawnRateView(Action act) { Spawn(UIKind::RateView, std::move(act)); }
    void SpawnBuyItemPopup(Action act) { Spawn(UIKind::BuyItemPopup, std::move(act)); }
    void SpawnDropGiftPopup(Action act) { Spawn(UIKind::DropGiftPopup, std::move(act)); }
    void SpawnLeaderboardProgress(Action act) { Spawn(UIKind::LeaderboardScreen, std::move(act)); }
    void SpawnFurnitureScreen(Action act) { Spawn(UIKind::FurnitureScreen, std::move(act)); }
    void SpawnInsideRoomScreen(Action act) { Spawn(UIKind::InsideRoomScreen, std::move(act)); }
    void SpawnInsideRoomPopup(Action act) { Spawn(UIKind::InsideRoomPopup, std::move(act)); }
    void SpawnOpponent(Action act) { Spawn(UIKind::Opponent, std::move(act)); }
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
