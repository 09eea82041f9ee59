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
// The stage (doll placement, backgrounds, effects) is a component of its own; the manager holds
// it and forwards the few stage calls that screens make through the manager by name.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/renderer.h"
#include "game/core/singleton.h"
#include "game/screens/ui_kind.h"
#include "game/stage/background_config.h"
#include "game/stage/stage.h"

namespace pellavine {

class CharacterController;
class SpamAdsController;
class TransitionUI;

// What the buy popup is shown with: the price and what runs once the item is paid for.
struct BuyItemRequest {
    int cost = 0;
    std::function<void()> completedAct;
};

// A picture made from a file's bytes, with the texture it draws from (owned here).
struct LoadedPicture {
    std::unique_ptr<eng::Texture> texture;
    eng::Sprite sprite;
};

// One line of the judge's card: a worn item that earned points (10 favoured by the theme, 5
// unlocked during this dressing).
struct BonusLine {
    std::string itemName;
    int points = 0;
};

class UIManager : public QSingleton<UIManager> {
  public:
    using Action = std::function<void()>;

    eng::Ref<Stage> stage;  // the main scene's stage; empty in scenes without one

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
    int clickTabDropGift = 0;  // tab changes of this dress-up visit, for gift drops
    // Both gift-drop counters back to 0. Whoever opens the dress-up screen calls it first,
    // except the way back from background selection, so an unsaved visit's pot is lost there.
    void SetDefaultDropGift() {
        clickTabDropGift = 0;
        dropHeartValue = 0;
    }
    int lastLeaderboardUserIndex = -1;
    // Where the bonus handed to SpawnScoringScreen came from, set by the dress-up screen next
    // to it; empty when it names nothing (the card then shows the bonus as one line).
    std::vector<BonusLine> bonusBreakdown;

    // --- stage pieces the spawns use ---
    // --- cover layers ---
    eng::Ref<TransitionUI> transitionUI;
    eng::Ref<eng::SceneObject> noAdsNotice;  // "no ads available" notice
    eng::Ref<SpamAdsController> spamAds;     // ad-loading cover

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

    // --- spawns ---
    // Loads the kind (or reuses its live instance) and, at the end of the frame, brings it to
    // the front when its row says so, shows it with `args` (the type the kind was
    // registered with), the doll's entrance and the banner refresh of its row, then `then`.
    // When nothing could be made (a kind the game does not have yet) there is nothing to show;
    // the other steps run unless the row says otherwise.
    void Spawn(UIKind kind, std::any args = {}, Action then = nullptr);

    // The named requests the screens make; each passes its arguments on to the kind.
    void SpawnHomeScreen();
    void SpawnGameScreen(int _editArchiveId);
    void SpawnGameScreen(
        const std::string& tempCostumes);  // the screen is shown with the outfit string
    void SpawnSettingsPopup() { Spawn(UIKind::SettingsPopup); }
    void SpawnBGSelectionScreen() { Spawn(UIKind::BGSelectionScreen); }
    void SpawnArchivesScreen() { Spawn(UIKind::ArchivesScreen); }
    void SpawnPKScreen() { Spawn(UIKind::PKScreen); }
    void SpawnRandomThemeScreen() { Spawn(UIKind::RandomThemeScreen); }  // shows by ShowVer2
    void SpawnHintPopup(int themeId) { Spawn(UIKind::HintPopup, themeId); }
    void SpawnDailyBonusPopup();
    void SpawnLeaderBoardPopup() { Spawn(UIKind::LeaderboardPopup); }
    void SpawnPKCompletedScreen(bool isWin) { Spawn(UIKind::PKCompletedScreen, isWin); }
    void SpawnScoringScreen(int bonusPoint) { Spawn(UIKind::ScoringScreen, bonusPoint); }
    void SpawnAvatarsPopup() { Spawn(UIKind::AvatarsPopup); }
    void SpawnConfirmPopup(int deleteId) { Spawn(UIKind::ConfirmPopup, deleteId); }
    void SpawnRateView() { Spawn(UIKind::RateView); }
    void SpawnBuyItemPopup(int _cost, Action _completedAct) {
        Spawn(UIKind::BuyItemPopup, BuyItemRequest{_cost, std::move(_completedAct)});
    }
    void SpawnDropGiftPopup(int value) { Spawn(UIKind::DropGiftPopup, value); }
    void SpawnLeaderboardProgress(bool isShowNewCostumes) {
        Spawn(UIKind::LeaderboardScreen, isShowNewCostumes);
    }
    void SpawnFurnitureScreen() { Spawn(UIKind::FurnitureScreen); }
    void SpawnInsideRoomScreen(int id);  // the screen, then room `id` (1-based) with SetData(id)
    void SpawnInsideRoomPopup(int id) { Spawn(UIKind::InsideRoomPopup, id); }
    void SpawnOpponent();

    // Whether the game has a screen of `kind`. When it does not, the entry that asked says so
    // with the stage's "Coming soon" notice and one log line naming `asker`, rather than doing
    // nothing or covering the screen with a curtain nothing would lift.
    static constexpr const char* kComingSoon = "Coming soon";
    static constexpr float kComingSoonSeconds = 1.0f;
    bool HasScreen(UIKind kind, const char* asker);

    // --- screen transition ---
    void ShowTransition(Action act1, Action act2, float timeWait);
    void HideTransition(Action act);

    // --- service calls of the screens ---
    void ShowSpamAds();                   // offer an interstitial at a break point
    void ShowResumeAds();                 // offer the return-to-app interstitial
    void HideSpamAds();                   // ad-loading cover down, banners back
    bool IsInteAdsLoadingActive() const;  // the ad-loading cover is up
    void ShowNoAdsAvailable();            // the notice, for 1 s
    void HideNoAds();

    // --- stage steps the spawns run ---
    bool IsLoadingScreenShowing() const;
    void PlayAppearanceEffect();

    // --- stage calls the screens make through the manager (no stage: nothing happens) ---
    CharacterController* Player() const;  // the player's doll, or null
    void ShuffleItemAtHome() { WithStage(&Stage::ShuffleItemAtHome); }
    void SetHomeBG() { WithStage(&Stage::SetHomeBG); }
    void SetPlayerPosInBGSelection() { WithStage(&Stage::SetPlayerPosInBGSelection); }
    void SetPlayerPosInGameUp() { WithStage(&Stage::SetPlayerPosInGameUp); }
    void SetPlayerPosInGameDown() { WithStage(&Stage::SetPlayerPosInGameDown); }
    void SaveDataMain() { WithStage(&Stage::SaveDataMain); }
    void ResetItem() { WithStage(&Stage::ResetItem); }
    void RandomAllItem() { WithStage(&Stage::RandomAllItem); }
    void ChangeAnimation(int index, bool backToIdle, bool isLoop) {
        WithStage(&Stage::ChangeAnimation, index, backToIdle, isLoop);
    }
    void PlayEffect(EFFECT_CHARACTER effectType) { WithStage(&Stage::PlayEffect, effectType); }
    void ChangeItem(const ItemData& item) { WithStage(&Stage::ChangeItem, item); }
    void RemoveItem(const ItemData& item) { WithStage(&Stage::RemoveItem, item); }
    void QuickSetItem(const std::string& outfit) { WithStage(&Stage::QuickSetItem, outfit); }
    void LoadCharacterAvatarVer2(eng::Image* image, int id, Action act) {
        WithStage(&Stage::LoadCharacterAvatarVer2, image, id, std::move(act));
    }
    std::string GetDataAllItem() const { return stage ? stage->GetDataAllItem() : std::string{}; }
    std::vector<ItemData*> GetItemUse(const std::string& categoryName) const {
        return stage ? stage->GetItemUse(categoryName) : std::vector<ItemData*>{};
    }

    // --- backgrounds (ui_manager_backgrounds.cpp) ---
    AllBackgroundConfigData bgConfigData;  // the live remote configuration
    bool isLoadBgConfigCompleted = false;
    // Reads the text of "bg_remote_config" (after each fetch): a text under 20 characters is
    // skipped; entries of this version are appended; a broken text empties the configuration.
    void BackgroundRemoteConfigHandle(const std::string& json);
    // Waits for the configuration, then loads backgrounds 1 to 10 into the stage's cache.
    eng::Routine WaitBackgroundRemoteConfig();
    void PreloadBackground();  // starts the wait on this manager
    void LoadBackgroundStreamingAssetsCorou(int id, Action act);
    void SetChoosedBG(int id) { WithStage(&Stage::SetChoosedBG, id); }
    const eng::Sprite* GetBG() const { return stage ? stage->GetBG() : nullptr; }

    // --- archives and the gallery (ui_manager_archives.cpp) ---
    using SaveResult = std::function<void(bool)>;
    static constexpr int kJpgQuality = 75;
    static constexpr float kNoticeSeconds = 0.75f;
    static constexpr const char* kGalleryAlbum = "Pellavine";
    static constexpr const char* kDefaultArchivePicture = "Archives/DefaultArchive";
    // Saved in place of a portrait that failed (read from kDefaultArchivePicture at first need).
    eng::Pixels defaultArchiveTex;
    // Hooks the higher folders wire: the dress-up screen's favourite-items event, and what runs
    // after a gallery copy was saved (its number), e.g. the shareable look beside it.
    Action trackFavouriteItems;
    std::function<void(int)> onGalleryCopySaved;

    std::string GetScreenshotPath(int id);  // creates the folder when missing
    std::string GetThumbnailPath(int id);
    bool SaveTexturesToJpg(const eng::Pixels& textureToSave, int id);
    void SaveToArchives(SaveResult act, int bgId);
    void SavedToArchives(eng::Pixels tex, SaveResult act, int bgId);
    eng::Routine SaveToArchivesCorouVer2(int id, eng::Pixels tex, SaveResult act);
    // A copy of the picture at that size, drawn through a render target when there is one.
    eng::Pixels Resize(const eng::Pixels& texture2D, int targetX, int targetY);
    bool CheckFileExist(const std::string& folder, const std::string& fileName);
    void DeleteFile(const std::string& folder, const std::string& fileName);
    void DeleteArchiveFile(int id);
    // The file's bytes decoded into a picture (pivot at the centre); null when it cannot.
    std::unique_ptr<LoadedPicture> LoadSpriteByPath(const std::string& path);
    void SaveToGallery(SaveResult act);
    // The live archive ids, newest first (the count down to 1, deleted ids skipped).
    std::vector<int> LiveArchiveIds() const;

  private:
    template <class F, class... A>
    void WithStage(F f, A&&... args) {
        if (Stage* s = stage.Get()) (s->*f)(std::forward<A>(args)...);
    }
    void BootAwake();  // launch counter, SetupPlatform, MultiScreenUI, covers hidden
    void SpawnWith(UIKind kind, std::any args, Action beforeShow, Action then);
    void Show(UIKind kind, const std::any& args);
    void AfterShow(UIKind kind);
    void BringToTop(UIKind kind);
    void RefreshBanner();        // failures dropped
    void RefreshBannerByFlag();  // normal banner while MREC ads are on
    void HomeShowStep();

    eng::Ref<eng::Component> slots_[kUIKindCount];
    int noAdsToken_ = 0;
};

}  // namespace pellavine
