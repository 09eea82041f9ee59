#pragma once
// The stage of the main scene: the player's doll, the background behind it, the stage light,
// dark backdrop and spotlight, falling snow, the sparkle on every touch, the floating
// notification, the full-screen fade and the picture loaders. Every screen arranges the stage
// through these operations:
//
//   Stage* stage = Stage::Instance();
//   stage->BuildStage(engine.Root());          // once, while the main scene is built
//   stage->SetHomeBG();  stage->SetPlayerPosInHome();
//   stage->ShowNotification("Save Unsuccessful", 0.75f);
//
// The stage knows nothing of the screens: whoever builds it hands it the logical UI size and a
// way to find the dress-up screen when it zooms on the head.
//
// Stage units: the doll lives under a world canvas (1 unit = 100 logical px, y up). Parked means
// local position (16, 0, 0), beside the visible stage, while the doll stays active.
//
// Routines, tweens and deferred loads run on the stage component, so they end with it.
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"
#include "game/core/singleton.h"
#include "game/doll/effect_character.h"

namespace eng {
class Canvas;
class Image;
class SceneObject;
class Text;
}  // namespace eng

namespace pellavine {

class CharacterController;
class CharacterSnapshot;
class DoubleVFXController;
class ItemData;
class SingleVFXController;
class StageZoomScreen;

class Stage : public QSingleton<Stage> {
  public:
    using Action = std::function<void()>;

    // Placement constants (world units).
    static constexpr float kParkedX = 16;        // parked doll's local x
    static constexpr float kParkedTestX = 15;    // x beyond this counts as parked
    static constexpr float kShowY = -5.45f;      // where a parked doll comes back to
    static constexpr float kNotiFadeIn = 0.35f;  // notification: fade and scale in, seconds
    static constexpr float kNotiFadeOut = 0.25f;
    static constexpr float kFadeSeconds = 0.5f;      // full-screen fade
    static constexpr float kLightOutOfViewX = 3000;  // stage light moved off screen (logical px)
    static constexpr int kAvatarCount = 8;           // "Avatars/1" .. "Avatars/8"
    static constexpr const char* kDollRig = "doll/doll.json";
    // The rig's pictures packed into pages at build time (decoded when a doll first draws them).
    static constexpr const char* kDollAtlas = "doll/doll_atlas";
    static constexpr const char* kLightAnimation = "animation";

    ~Stage() override;

    // --- stage fields ---
    eng::Ref<CharacterController> player;        // the player's doll
    eng::Ref<CharacterSnapshot> playerSnapshot;  // the doll's pictures (portrait, full, alone)
    eng::Ref<eng::Image> gameBG;                 // full-screen background behind the doll
    const eng::Sprite* homeBgSp = nullptr;
    const eng::Sprite* leaderboardBg = nullptr;
    const eng::Sprite* pkCompletedSp = nullptr;
    const eng::Sprite* furnitureSp = nullptr;
    eng::Ref<eng::SceneObject> characterLight;      // stage light (looping skeletal animation)
    eng::Ref<eng::SceneObject> characterDark;       // dark backdrop behind the doll
    eng::Ref<eng::SceneObject> characterSpotLight;  // spotlight on the doll (home only)
    eng::Ref<SingleVFXController> snowVfx;          // falling snow
    eng::Ref<DoubleVFXController> touchVfx;         // touch sparkle; its parent is the touch layer
    eng::Ref<eng::Canvas> highestCanvas;       // top-most canvas (touch positions are its pixels)
    eng::Ref<eng::SceneObject> highestParent;  // top-most layer, above screens and popups
    eng::Ref<eng::Text> notiTxt;               // floating notification text
    eng::Ref<eng::Image> fadeImg;              // full-screen fade
    float playerDuration = 0.5f;               // doll moves and scales, seconds
    std::map<int, const eng::Sprite*> dicAvatars;  // avatar pictures by id (cache-owned)
    eng::RoutineHandle showNotiCorou;              // the running notification, or empty
    // Ready-made outfits, one outfit string a line (the "DefaultItems" text asset).
    std::string defaultItems;

    // Logical UI size (logical px), kept up to date by the screen manager.
    eng::Vec2 uiSize{1080, 1920};
    // The loaded dress-up screen when it is one that zooms on the head; null otherwise.
    std::function<StageZoomScreen*()> zoomScreen;

    // Creates the stage objects under `mainRoot` (the engine's root: each canvas is a drawing
    // root) and fills the fields above. Call once, before the first frame. Missing pictures or
    // rig are logged; the stage is built without them.
    void BuildStage(eng::SceneObject& mainRoot);
    // Boot: the stage light's looping animation on track 0.
    void PlayCharacterLight();

    // --- doll placement ---
    void ShowPlayer(bool isHome);
    void HidePlayer();
    void SetPlayerPosInFirstLoading();
    void SetPlayerPosInHome();
    void SetPlayerPosInBGSelection();
    void SetPlayerPosInGameUp();
    void SetPlayerPosInGameDown();
    void SetPlayerPosInScoring();
    void SetPlayerPosInComplete();
    void SetPlayerPosInFurniture();
    void MovingPlayerInFurniture(float posX);
    // 2.3333333 / (UI_Height / UI_Width): 1 on a 9:21 screen, larger on wider ones.
    float GetMulPosInBattle() const;
    void SetHighestParent(eng::SceneObject* element);

    // --- backgrounds and lights ---
    void SetBG(const eng::Sprite* sprite);
    void SetHomeBG();
    void SetPKCompletedBG();
    void SetLeaderboardBg();
    void SetFurnitureBg();
    void ShowCharacterDark();
    void HideCharacterDark();
    void ShowCharacterSpotLight();
    void HideCharacterSpotLight();
    void ShowSnow();
    void HideSnow();

    // --- numbered backgrounds (theme ids 1 to 10; 0 and below: the home backdrop) ---
    std::map<int, const eng::Sprite*> dicBackground;  // loaded pictures by id (cache-owned)
    // "Background/<id>.jpg", or "ReplaceBg/<id>.jpg" for a replaced one, in the data folder.
    static std::string BackgroundPath(int id, bool replace);
    // Loads one background into the cache on a later frame, then `act`; a failed load leaves
    // the cache as it was.
    void LoadBackgroundStreamingAssetsCorou(int id, bool replace, Action act);
    // Puts that background behind the doll: 0 or below is the home backdrop with the dark
    // overlay; others hide the overlay, move the light away and show the cached picture or load
    // the built-in one. Only the latest choice lands when loads finish out of order.
    void SetChoosedBG(int id);
    // The picture behind the doll now, or null.
    const eng::Sprite* GetBG() const;

    // --- feedback ---
    void ShowNotification(const std::string& value, float duration);
    void HideNotification();
    void FadeFullScreen(Action act);
    void HideFade(Action act);
    // The touch effect: sparkle at the pointer (logical UI px, origin at the centre) and "Tap".
    void PlayTouchEffect(eng::Vec2 pointer);

    // --- pictures ---
    void PreloadAvatar();
    void LoadCharacterAvatarVer2(eng::Image* image, int id, Action act);
    void LoadImageStreamingAssets(eng::Image* image, const std::string& path, Action act);
    // The read-only data folder joined with `path`; empty for a path that could leave it.
    std::string GetFileLocationStreamingAssets(const std::string& path) const;
    // A relative path that stays inside the data folder (no "..", not absolute, no '\\').
    static bool IsSafeDataPath(std::string_view path);

    // --- doll forwarding ---
    void ChangeAnimation(int index, bool backToIdle, bool isLoop);
    void PlayEffect(EFFECT_CHARACTER effectType);
    void ChangeItem(const ItemData& item);
    void RemoveItem(const ItemData& item);
    void SaveDataMain();
    void RandomAllItem();
    std::string GetDataAllItem() const;
    void QuickSetItem(const std::string& combinedSkins);
    void ResetItem();
    void ReloadItem();
    // Worn items of the category, without empty entries.
    std::vector<ItemData*> GetItemUse(const std::string& categoryName) const;
    // The saved home outfit, or a random ready-made one when none is saved.
    void ShuffleItemAtHome();

    // The lines of `defaultItems` that hold an outfit (line feeds, "\r" and blanks dropped).
    std::vector<std::string> DefaultItemLines() const;
    std::mt19937& StageRandom() { return stageRandom_; }

  private:
    // The doll's picture cameras and the background canvas they shoot through.
    static constexpr float kPortraitCentreY = 7.4f;     // doll units above its feet
    static constexpr float kPortraitHalfHeight = 3.6f;  // world units
    void BuildSnapshotRig(eng::SceneObject& mainRoot, eng::SceneObject& dollObj);
    eng::SceneObject* PlayerObject() const;
    // Layer, ShowPlayer, stop the running move and scale.
    eng::SceneObject* BeginPlacement(const char* layer, bool isHome);
    void ScalePlayerTo(float scale);
    void MovePlayerTo(eng::Vec3 position);
    static void PlacePlayerAt(eng::SceneObject& doll, eng::Vec3 position);
    eng::Routine NotificationRoutine(std::string value, float duration);
    void StopNotification();

    eng::TweenHandle playerMove_, playerScale_;
    int bgChoice_ = 0;  // bumped by every SetChoosedBG
    std::mt19937 stageRandom_{std::random_device{}()};
};

}  // namespace pellavine
