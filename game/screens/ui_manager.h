#pragma once
// The screen manager of the main scene: one slot per kind of screen and popup, one Spawn...
// operation per kind with what happens once the instance is there, the screen transition, the
// deferred actions everybody uses, the battle context, and the service calls the screens make.
//
//   UIManager::Instance()->SpawnHintPopup(themeId);
//   UIManager::Instance()->ShowTransition([] { ... }, [] { ... }, 0.75f);
//   UIManager::Instance()->StartDelayAction(2, [] { ... });   // end of the next frame
//
// Release rules (the flow relies on them): opening any popup destroys every other popup; the
// dress-up, background-selection, versus and scoring screens stack on the screens already
// loaded; every other screen starts from a clean screen layer and destroys all popups.
//
// Boot (first loading) and the stage (doll placement, backgrounds, effects) add their own parts
// to this class; the fields they fill are marked below.
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "game/core/singleton.h"
#include "game/stage/stage.h"
#include "game/screens/ui_kind.h"

class CharacterController;
class TransitionUI;

class UIManager : public QSingleton<UIManager>, public StageOperations {
  public:
    // The stage lives on the screen manager: its routines and tweens run on this component.
    eng::Component& StageOwner() override { return *this; }
    using Action = std::function<void()>;

    // --- start-up: logical UI size (1080 x 1920 reference) and the first loading ---
    float true_wid = 1080, true_hei = 1920;
    float UI_Width = 1080, UI_Height = 1920;
    bool isFirstLoading = false;
    eng::Ref<eng::Component> loadingScr;  // the loading screen; home waits while it shows

    // --- battle context ---
    int editArchiveId = -1;  // archive edited on the dress-up screen (-1 or 0: none)
    int themeId = -1;        // battle theme (-1 or 0: free dressing)
    int selectedThemeId = 0;
    std::string opponentName;
    int opponentAvatar = 0;
    int leaderboardTargetBg = -1;
    int dropHeartValue = 0;
    int lastLeaderboardUserIndex = -1;

    // --- stage pieces the spawns use ---
    // --- cover layers ---
    eng::Ref<TransitionUI> transitionUI;
    eng::Ref<eng::SceneObject> noAdsNotice;   // "no ads available" notice
    eng::Ref<eng::SceneObject> spamAdsCover;  // ad-loading cover

    void Awake() override;

    // --- start-up (boot_ui_manager.cpp) ---
    static constexpr const char* kOpenAppTimesKey = "open_app_times";
    void Start() override;  // first frame: shows the loading screen when there is one
    void SetupPlatform();   // frame rate 60, vsync off
    void MultiScreenUI();   // UI_Width, UI_Height from the screen's aspect
    // The services layer's one call to end the first loading (failures dropped).
    void EndFirstLoading(bool waitMinTime);

    // --- deferred actions (owned by this object; failures are dropped) ---
    void StartDelayAction(int frame, Action act);   // frame <= 0: now; 1: end of this frame
    void StartDelayAction(float time, Action act);  // real seconds

    // --- slots ---
    // The live component of the kind, or null (also once its group was released).
    eng::Component* Slot(UIKind kind) const;
    template <class T>
    T* SlotAs(UIKind kind) const {
        return dynamic_cast<T*>(Slot(kind));
    }
    bool IsAlive(UIKind kind) const { return Slot(kind) != nullptr; }
    bool IsShowing(UIKind kind) const;  // alive and active in the scene
    void SetSlot(UIKind kind, eng::Component* component);

    // --- spawns (the table of kinds) ---
    void SpawnHomeScreen();
    void SpawnGameScreen(int _editArchiveId);
    void SpawnGameScreen(const std::string& tempCostumes);
    void SpawnSettingsPopup();
    void SpawnBGSelectionScreen();
    void SpawnArchivesScreen();
    void SpawnPKScreen();
    void SpawnRandomThemeScreen();
    void SpawnHintPopup(int themeId);
    void SpawnDailyBonusPopup();
    void SpawnLeaderBoardPopup();
    void SpawnPKCompletedScreen(bool isWin);
    void SpawnScoringScreen(int bonusPoint);
    void SpawnAvatarsPopup();
    void SpawnConfirmPopup(int deleteId);
    void SpawnRateView();
    void SpawnBuyItemPopup(int _cost, Action _completedAct);
    void SpawnDropGiftPopup(int value);
    void SpawnLeaderboardProgress(bool isShowNewCostumes);
    void SpawnFurnitureScreen();
    void SpawnInsideRoomScreen(int id);
    void SpawnInsideRoomPopup(int id);
    void SpawnOpponent();

    // --- screen transition ---
    void ShowTransition(Action act1, Action act2, float timeWait);
    void HideTransition(Action act);

    // --- service calls of the screens ---
    void ShowSpamAds();         // offer an interstitial at a break point
    void HideSpamAds();         // ad-loading cover down, banners back
    void ShowNoAdsAvailable();  // the notice, for 1 s
    void HideNoAds();

    // --- stage steps the spawns run ---
    bool IsLoadingScreenShowing() const;
    void PlayAppearanceEffect();

  private:
    void BootAwake();  // launch counter, SetupPlatform, MultiScreenUI, covers hidden
    void Show(UIKind kind, const UISpawnArgs& args);
    void BringToTop(UIKind kind);
    void RefreshBanner();        // failures dropped
    void RefreshBannerByFlag();  // normal banner while MREC ads are on
    void HomeShowStep();

    eng::Ref<eng::Component> slots_[kUIKindCount];
    int noAdsToken_ = 0;
};
