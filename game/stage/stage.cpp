/*
 * Places the doll, picks the background and lights, and runs the notification, screen fade and
 * touch effect that the screens share. Each placement goes through one common start that shows the
 * doll and stops its running tweens before new ones begin. Pictures come from caches where
 * possible; otherwise they load asynchronously, and each completion checks that the stage still
 * exists. A counter of background choices keeps a late load from replacing a newer choice. Without
 * an engine or a doll, most calls quietly do nothing or jump to the end state.
 */
#include "game/stage/stage.h"

#include <algorithm>
#include <memory>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/canvas.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/guarded.h"
#include "game/data/data_base_manager.h"
#include "game/doll/character_controller.h"
#include "game/doll/character_effect.h"
#include "game/doll/item_data.h"
#include "game/effects/double_vfx_controller.h"
#include "game/effects/single_vfx_controller.h"
#include "game/sound/sound_manager.h"
#include "game/stage/stage_zoom_screen.h"

namespace pellavine {

namespace {

constexpr const char* kCharacterLayer = "Character";
constexpr const char* kUILayer = "UI";

void SetLayerDeep(eng::SceneObject& o, const std::string& layer) {
    o.layer = layer;
    for (const auto& ch : o.Children()) SetLayerDeep(*ch, layer);
}

void SetActive(const eng::Ref<eng::SceneObject>& ref, bool active) {
    if (eng::SceneObject* o = ref.Get()) o->SetActive(active);
}

eng::AssetStore* Assets() {
    eng::Engine* e = eng::Engine::Current();
    return e ? &e->GetService<eng::AssetStore>() : nullptr;
}

// Null without an engine; callers then set the end value at once instead of animating.
eng::TweenSystem* TweenService() {
    eng::Engine* e = eng::Engine::Current();
    return e ? &e->GetService<eng::TweenSystem>() : nullptr;
}

// The image behind a ref, unless it is gone or on its way out (destroyed at the end of a frame).
eng::Image* LiveImage(const eng::Ref<eng::Image>& ref) {
    eng::Image* img = ref.Get();
    if (!img || img->IsDestroyRequested()) return nullptr;
    // An object goes with its parents, so a pending destruction anywhere up the chain counts too.
    for (const eng::SceneObject* o = img->Owner(); o; o = o->Parent()) {
        if (o->IsDestroyRequested()) return nullptr;
    }
    return img;
}

}  // namespace

Stage::~Stage() = default;

// ---------------------------------------------------------------------------------------------
// Doll placement

eng::SceneObject* Stage::PlayerObject() const {
    CharacterController* doll = player.Get();
    return doll ? doll->Owner() : nullptr;
}

// SetLocalPosition takes only x and y, so depth is written to the transform separately.
void Stage::PlacePlayerAt(eng::SceneObject& doll, eng::Vec3 position) {
    doll.SetLocalPosition(position.xy());
    doll.transform.z = position.z;
}

void Stage::ShowPlayer(bool isHome) {
    eng::SceneObject* doll = PlayerObject();
    if (!doll) return;
    // Only a parked doll is brought back here. One already on show keeps its place, so the next
    // move tween starts from where it stands.
    if (doll->LocalPosition().x > kParkedTestX) PlacePlayerAt(*doll, {0, kShowY, 0});
    doll->SetActive(true);
    ChangeAnimation(0, false, false);  // the looping idle
    if (isHome) {
        ShowCharacterSpotLight();
    } else {
        HideCharacterSpotLight();
    }
}

void Stage::HidePlayer() {
    if (eng::SceneObject* doll = PlayerObject()) {
        // A running move would carry the doll back from its parking place, so both tweens are
        // stopped before it is put there.
        if (eng::TweenSystem* tw = TweenService()) {
            tw->Kill(playerMove_);
            tw->Kill(playerScale_);
        }
        PlacePlayerAt(*doll, {kParkedX, 0, 0});  // parked, still active
    }
    HideCharacterSpotLight();
    HideSnow();
}

// Common start of the placements. It returns null without a doll, and callers stop there. Tweens
// of the previous screen are killed last, so they cannot fight the position and scale the caller
// sets next.
eng::SceneObject* Stage::BeginPlacement(const char* layer, bool isHome) {
    eng::SceneObject* doll = PlayerObject();
    if (!doll) return nullptr;
    SetLayerDeep(*doll, layer);
    ShowPlayer(isHome);
    if (eng::TweenSystem* tw = TweenService()) {
        tw->Kill(playerMove_);
        tw->Kill(playerScale_);
    }
    return doll;
}

void Stage::ScalePlayerTo(float scale) {
    eng::SceneObject* doll = PlayerObject();
    eng::TweenSystem* tw = TweenService();
    if (!doll) return;
    if (!tw) {
        doll->transform.localScale = {scale, scale, scale};
        return;
    }
    // The handle is kept so that the next placement or HidePlayer can stop this tween.
    playerScale_ = tw->Scale(doll, scale, playerDuration);
}

void Stage::MovePlayerTo(eng::Vec3 position) {
    eng::SceneObject* doll = PlayerObject();
    eng::TweenSystem* tw = TweenService();
    if (!doll) return;
    if (!tw) {
        PlacePlayerAt(*doll, position);
        return;
    }
    playerMove_ = tw->LocalMove(doll, position, playerDuration);
}

void Stage::SetPlayerPosInFirstLoading() {
    if (!BeginPlacement(kCharacterLayer, false)) return;
    ScalePlayerTo(1.1f);
    MovePlayerTo({0, -5.45f, 0});
}

// The position is set at once while the scale still glides to 1.1, unlike the placements that
// tween both.
void Stage::SetPlayerPosInHome() {
    eng::SceneObject* doll = BeginPlacement(kCharacterLayer, true);
    if (!doll) return;
    ScalePlayerTo(1.1f);
    PlacePlayerAt(*doll, {0, -4.87f, 0});
}

void Stage::SetPlayerPosInBGSelection() {
    if (!BeginPlacement(kCharacterLayer, false)) return;
    ScalePlayerTo(1);
    MovePlayerTo({0, -2.5f, 0});
}

void Stage::SetPlayerPosInGameUp() {
    if (!BeginPlacement(kCharacterLayer, false)) return;
    StageZoomScreen* screen = zoomScreen ? zoomScreen() : nullptr;
    // By now the doll is shown and its tweens are stopped, but it keeps its scale and position.
    if (!screen) return;  // no dress-up screen loaded
    const bool zoom = screen->IsScaleUpCharacter();
    // The effect plays only when the zoom state changes. The state is stored on the screen, so
    // calling this again with the same zoom does not replay it.
    if (zoom != screen->isScaleUp) {
        PlayEffect(EFFECT_CHARACTER::ZOOM_IN_OUT);
        screen->isScaleUp = zoom;
    }
    ScalePlayerTo(zoom ? 2.0f : 1.0f);
    MovePlayerTo(zoom ? eng::Vec3{0, -13.9f, 0} : eng::Vec3{0, -2.5f, 0});
}

void Stage::SetPlayerPosInGameDown() {
    if (!BeginPlacement(kCharacterLayer, false)) return;
    ScalePlayerTo(1.3f);
    MovePlayerTo({0, -5.11f, 0});
}

void Stage::SetPlayerPosInScoring() {
    if (!BeginPlacement(kUILayer, false)) return;
    ScalePlayerTo(0.7f);
    // The UI layer is used here, and x follows the screen's shape: at 1080 x 1920 the factor is
    // 1.3125, which puts the doll at about x = -2.76.
    MovePlayerTo({-2.1f * GetMulPosInBattle(), -0.09f, 0});
}

void Stage::SetPlayerPosInComplete() {
    if (!BeginPlacement(kCharacterLayer, false)) return;
    ScalePlayerTo(1);
    MovePlayerTo({0, -5.07f, 0});
}

void Stage::SetPlayerPosInFurniture() {
    eng::SceneObject* doll = BeginPlacement(kCharacterLayer, false);
    if (!doll) return;
    // Scale and position are set without tweens; MovingPlayerInFurniture then shifts x alone and
    // keeps this y of -4.2.
    doll->transform.localScale = {0.65f, 0.65f, 0.65f};
    PlacePlayerAt(*doll, {0, -4.2f, 0});
}

void Stage::MovingPlayerInFurniture(float posX) {
    eng::SceneObject* doll = PlayerObject();
    if (!doll) return;
    eng::Vec2 p = doll->LocalPosition();
    p.x = posX;
    doll->SetLocalPosition(p);
}

float Stage::GetMulPosInBattle() const {
    const eng::Vec2 size = uiSize;
    if (size.x <= 0 || size.y <= 0) return 1;  // no layout yet: the 9:21 factor
    // Compares a height-to-width ratio of 21:9 with the real one. 1080 x 2520 gives 1; the
    // squatter 1080 x 1920 has 1.7778 and gives 1.3125, pushing the doll further out.
    return 2.3333333f / (size.y / size.x);
}

void Stage::SetHighestParent(eng::SceneObject* element) {
    eng::SceneObject* top = highestParent.Get();
    // The last test keeps the top object from being made its own parent.
    if (!element || !top || element == top) return;
    element->SetParent(top);
}

// ---------------------------------------------------------------------------------------------
// Backgrounds and lights

void Stage::SetBG(const eng::Sprite* sprite) {
    ++bgChoice_;  // a background load still on its way no longer lands
    eng::Image* bg = gameBG.Get();
    if (!bg) return;
    if (!sprite) {
        eng::log::Warn("Stage: no picture for the background; the current one stays");
    } else {
        bg->SetSprite(sprite);
    }
    if (bg->Owner()) bg->Owner()->SetActive(true);
}

void Stage::SetHomeBG() {
    SetBG(homeBgSp);
    // Brings the stage light back to the centre after a background that had moved it out of view.
    if (eng::SceneObject* light = characterLight.Get()) light->transform.anchoredPosition = {0, 0};
}

void Stage::SetPKCompletedBG() {
    SetBG(pkCompletedSp);
}

void Stage::SetLeaderboardBg() {
    HideCharacterDark();
    // The light is moved aside rather than switched off, so SetHomeBG only has to reset its
    // position.
    if (eng::SceneObject* light = characterLight.Get())
        light->transform.anchoredPosition = {kLightOutOfViewX, 0};
    SetBG(leaderboardBg);
}

void Stage::SetFurnitureBg() {
    HideCharacterDark();
    if (eng::SceneObject* light = characterLight.Get())
        light->transform.anchoredPosition = {kLightOutOfViewX, 0};
    SetBG(furnitureSp);
}

// Id 4 gives "Background/4.jpg", or "ReplaceBg/4.jpg" for a replacement.
std::string Stage::BackgroundPath(int id, bool replace) {
    return std::string(replace ? "ReplaceBg/" : "Background/") + std::to_string(id) + ".jpg";
}

// Fills the background cache without showing anything. `act` runs only after a successful load; a
// failure is logged, and without an asset store nothing happens.
void Stage::LoadBackgroundStreamingAssetsCorou(int id, bool replace, Action act) {
    eng::AssetStore* assets = Assets();
    if (!assets) return;
    eng::Ref<eng::Component> owner = this;
    const std::string path = BackgroundPath(id, replace);
    assets->LoadAsync(eng::AssetKind::Sprite, path, [this, owner, id, act](eng::AssetRequest& req) {
        // `this` may be used below only because this ref shows that the stage is still alive.
        if (!owner.Get()) return;
        if (!req.Succeeded() || !req.sprite) {
            eng::log::Warn("Stage: background " + req.path + " did not load: " + req.error);
            return;
        }
        dicBackground[id] = req.sprite;
        Guarded("Stage: a completion", act);
    });
}

void Stage::SetChoosedBG(int id) {
    // Zero or a negative id means no chosen theme: the home picture with the dark layer on.
    if (id <= 0) {
        SetHomeBG();
        ShowCharacterDark();
        return;
    }
    HideCharacterDark();
    if (eng::SceneObject* light = characterLight.Get())
        light->transform.anchoredPosition = {kLightOutOfViewX, 0};
    if (auto it = dicBackground.find(id); it != dicBackground.end() && it->second) {
        SetBG(it->second);
        return;
    }
    eng::AssetStore* assets = Assets();
    if (!assets) return;
    // Remembers which request this is. If it gets 5 and SetBG then raises the counter to 6, the
    // late picture is cached but not shown.
    const int choice = ++bgChoice_;
    eng::Ref<eng::Component> owner = this;
    // On demand the built-in picture is used; only the preload looks for a replacement.
    assets->LoadAsync(eng::AssetKind::Sprite, BackgroundPath(id, false),
                      [this, owner, id, choice](eng::AssetRequest& req) {
                          if (!owner.Get()) return;
                          if (!req.Succeeded() || !req.sprite) {
                              eng::log::Warn("Stage: background " + req.path +
                                             " did not load; the current one stays");
                              return;
                          }
                          // try_emplace leaves an entry the preload stored in the meantime, which
                          // may be the replacement picture.
                          dicBackground.try_emplace(id, req.sprite);
                          if (choice == bgChoice_) SetBG(req.sprite);
                      });
}

const eng::Sprite* Stage::GetBG() const {
    const eng::Image* bg = gameBG.Get();
    return bg ? bg->GetSprite() : nullptr;
}

void Stage::ShowCharacterDark() {
    SetActive(characterDark, true);
}
void Stage::HideCharacterDark() {
    SetActive(characterDark, false);
}
void Stage::ShowCharacterSpotLight() {
    SetActive(characterSpotLight, true);
}
void Stage::HideCharacterSpotLight() {
    SetActive(characterSpotLight, false);
}

void Stage::ShowSnow() {
    if (SingleVFXController* snow = snowVfx.Get()) snow->Play(nullptr, true);
}

void Stage::HideSnow() {
    if (SingleVFXController* snow = snowVfx.Get(); snow && snow->Owner())
        snow->Owner()->SetActive(false);
}

void Stage::PlayCharacterLight() {
    eng::SceneObject* light = characterLight.Get();
    auto* anim = light ? light->GetComponent<eng::SkeletonAnimation>() : nullptr;
    if (!anim || !anim->Valid()) return;
    // Checked first, so a light without this animation gets a log line instead of a failed start.
    if (!anim->Data()->FindAnimation(kLightAnimation)) {
        eng::log::Warn("Stage: the stage light has no animation \"animation\"");
        return;
    }
    anim->GetAnimationState().SetAnimation(0, kLightAnimation, true);
}

// ---------------------------------------------------------------------------------------------
// Feedback

void Stage::StopNotification() {
    // The routine goes first, since it could otherwise start its fade-out later. Alpha tweens
    // belong to the text and scale tweens to its object, so both are cleared.
    if (showNotiCorou) StopRoutine(showNotiCorou);
    showNotiCorou = {};
    eng::Text* t = notiTxt.Get();
    eng::TweenSystem* tw = TweenService();
    if (!t || !tw) return;
    tw->KillTweensOf(t);
    if (t->Owner()) tw->KillTweensOf(t->Owner());
}

void Stage::ShowNotification(const std::string& value, float duration) {
    // A new message replaces the one on show; there is no queue.
    StopNotification();
    if (!notiTxt.Get()) return;
    showNotiCorou = StartRoutine(NotificationRoutine(value, duration));
}

// The text is taken by value because the routine outlives the caller's string.
eng::Routine Stage::NotificationRoutine(std::string value, float duration) {
    eng::Ref<eng::Text> ref = notiTxt;
    eng::Text* text = ref.Get();
    eng::TweenSystem* tw = TweenService();
    if (!text || !text->Owner() || !tw) co_return;
    eng::SceneObject* obj = text->Owner();
    tw->KillTweensOf(text);
    tw->KillTweensOf(obj);
    // Starts transparent and at zero scale before the object is switched on, so the old look never
    // flashes up.
    text->color = eng::Color(1, 1, 1, 0);
    obj->transform.localScale = {0, 0, 0};
    text->SetText(value);
    obj->SetActive(true);
    // The tweens may run after the text is gone, so they go through the ref and fall back to 0 or
    // do nothing.
    auto alphaGet = [ref] { return ref.Get() ? ref.Get()->color.a : 0.0f; };
    auto alphaSet = [ref](float a) {
        if (eng::Text* t = ref.Get()) t->color.a = a;
    };
    tw->Alpha(text, alphaGet, alphaSet, 1, kNotiFadeIn).SetEase(eng::Ease::Linear);
    tw->Scale(obj, 1.0f, kNotiFadeIn);
    // The fade-in time is added so that the message stays fully visible for the whole `duration`.
    co_await eng::WaitSeconds{duration + kNotiFadeIn};
    // The text can disappear during the wait.
    if (!ref.Get()) co_return;
    tw->Alpha(ref.Get(), alphaGet, alphaSet, 0, kNotiFadeOut).SetEase(eng::Ease::Linear);
    co_await eng::WaitSeconds{kNotiFadeOut};
    if (eng::Text* t = ref.Get(); t && t->Owner()) t->Owner()->SetActive(false);
    // Clears the handle, so a later StopNotification does not try to stop a finished routine.
    showNotiCorou = {};
}

// Hides at once, without the fade-out.
void Stage::HideNotification() {
    StopNotification();
    if (eng::Text* t = notiTxt.Get(); t && t->Owner()) t->Owner()->SetActive(false);
}

// Fades the cover in and then runs `act`. When there is no cover image, or it is already active,
// `act` is not called.
void Stage::FadeFullScreen(Action act) {
    eng::Image* img = fadeImg.Get();
    if (!img || !img->Owner()) return;
    eng::SceneObject* obj = img->Owner();
    if (obj->ActiveSelf()) return;  // already showing: the request is ignored
    eng::TweenSystem* tw = TweenService();
    if (tw) tw->KillTweensOf(img);
    img->SetAlpha(0);
    obj->SetActive(true);
    // Without tweens the cover appears fully opaque and the completion runs before this returns.
    if (!tw) {
        img->SetAlpha(1);
        Guarded("Stage: a completion", act);
        return;
    }
    eng::Ref<eng::Image> ref = img;
    tw->Alpha(
          img, [ref] { return ref.Get() ? ref.Get()->color.a : 0.0f; },
          [ref](float a) {
              if (eng::Image* i = ref.Get()) i->SetAlpha(a);
          },
          1, kFadeSeconds)
        .SetEase(eng::Ease::Linear)
        .OnComplete([act] { Guarded("Stage: a completion", act); });
}

void Stage::HideFade(Action act) {
    eng::Image* img = fadeImg.Get();
    eng::SceneObject* obj = img ? img->Owner() : nullptr;
    // Unlike FadeFullScreen, this runs the completion even when there is nothing to hide, so
    // callers can always continue from it.
    if (!obj || !obj->ActiveSelf()) {
        Guarded("Stage: a completion", act);
        return;
    }
    eng::TweenSystem* tw = TweenService();
    if (!tw) {
        obj->SetActive(false);
        Guarded("Stage: a completion", act);
        return;
    }
    tw->KillTweensOf(img);
    eng::Ref<eng::Image> ref = img;
    // Starts from the current alpha: a fade-in stopped at 0.4 goes from 0.4 to 0, without a jump
    // to full.
    tw->Alpha(
          img, [ref] { return ref.Get() ? ref.Get()->color.a : 0.0f; },
          [ref](float a) {
              if (eng::Image* i = ref.Get()) i->SetAlpha(a);
          },
          0, kFadeSeconds)
        .SetEase(eng::Ease::Linear)
        .OnComplete([ref, act] {
            // Switching the object off is what lets the next FadeFullScreen through, as that one
            // ignores requests while it is active.
            if (eng::Image* i = ref.Get(); i && i->Owner()) i->Owner()->SetActive(false);
            Guarded("Stage: a completion", act);
        });
}

void Stage::PlayTouchEffect(eng::Vec2 pointer) {
    if (DoubleVFXController* fx = touchVfx.Get(); fx && fx->Owner()) {
        eng::SceneObject* obj = fx->Owner();
        // The pointer is in logical UI pixels of the screen; the effect's parent may sit anywhere
        // under the top canvas, so go through its matrix.
        if (eng::SceneObject* parent = obj->Parent()) {
            // The inverse of the parent's world matrix turns the pointer into the parent's local
            // space, whatever its offset or scale.
            obj->SetLocalPosition(parent->WorldMatrix().Inverse().Apply(pointer));
        } else {
            obj->SetLocalPosition(pointer);
        }
        fx->Play(nullptr, false, false);
    }
    // The tap sound does not depend on the effect being there.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound("Tap", false, 1);
}

// ---------------------------------------------------------------------------------------------
// Pictures

void Stage::PreloadAvatar() {
    eng::AssetStore* assets = Assets();
    if (!assets) return;
    // Ids start at 1. A picture that is missing is not stored, so LoadCharacterAvatarVer2 will try
    // to load it when asked.
    for (int id = 1; id <= kAvatarCount; ++id) {
        if (const eng::Sprite* s = assets->LoadSprite("Avatars/" + std::to_string(id)))
            dicAvatars[id] = s;
    }
}

void Stage::LoadCharacterAvatarVer2(eng::Image* image, int id, Action act) {
    if (!image) return;
    if (auto it = dicAvatars.find(id); it != dicAvatars.end() && it->second) {
        // With a cached picture the completion runs before this returns; after a load it runs
        // later, and after a failed load not at all.
        image->SetSprite(it->second);
        if (image->Owner()) image->Owner()->SetActive(true);
        Guarded("Stage: a completion", act);
        return;
    }
    eng::AssetStore* assets = Assets();
    if (!assets) return;
    eng::Ref<eng::Image> ref = image;
    eng::Ref<eng::Component> owner = this;
    assets->LoadAsync(eng::AssetKind::Sprite, "Avatars/" + std::to_string(id),
                      [this, ref, owner, id, act](eng::AssetRequest& req) {
                          if (!owner.Get() || !req.Succeeded() || !req.sprite) return;
                          // The image may have been destroyed, or be about to be, while the
                          // picture loaded. Then the picture is not cached either.
                          eng::Image* img = LiveImage(ref);
                          if (!img) return;
                          img->SetSprite(req.sprite);
                          dicAvatars[id] = req.sprite;
                          Guarded("Stage: a completion", act);
                      });
}

// Judges the text of the path only and does not touch the disk. It accepts relative paths with
// forward slashes and no parent steps.
bool Stage::IsSafeDataPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '~') return false;
    if (path.find('\\') != std::string_view::npos) return false;
    // A string_view can hold a zero character, at which C file functions would cut the path short.
    if (path.find('\0') != std::string_view::npos) return false;
    if (path.size() > 1 && path[1] == ':') return false;  // "C:..."
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        // Only a whole segment counts: "a/../b" and "a/.." are refused, while "a..b/c.png" passes.
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string Stage::GetFileLocationStreamingAssets(const std::string& path) const {
    // An empty result means the path was refused. Without an asset store the path comes back
    // relative, with no root in front.
    if (!IsSafeDataPath(path)) return {};
    std::string root;
    if (eng::AssetStore* assets = Assets()) root = assets->DataRoot();
    // Adds the separator only where needed: root "data" and path "a.png" give "data/a.png".
    if (!root.empty() && root.back() != '/') root += '/';
    return root + path;
}

// The completion runs only once the picture is set. A refused path is logged, while a failed load
// or a vanished image ends silently.
void Stage::LoadImageStreamingAssets(eng::Image* image, const std::string& path, Action act) {
    if (!IsSafeDataPath(path)) {
        eng::log::Warn("Stage: refused picture path \"" + path +
                       "\" (must stay inside the data folder)");
        return;
    }
    eng::AssetStore* assets = Assets();
    if (!assets || !image) return;
    eng::Ref<eng::Image> ref = image;
    eng::Ref<eng::Component> owner = this;
    // The store resolves the path inside its data root; the request is dropped once done.
    assets->LoadAsync(eng::AssetKind::Sprite, path, [ref, owner, act](eng::AssetRequest& req) {
        if (!owner.Get() || !req.Succeeded() || !req.sprite) return;
        eng::Image* img = LiveImage(ref);
        if (!img) return;
        img->SetSprite(req.sprite);
        Guarded("Stage: a completion", act);
    });
}

// ---------------------------------------------------------------------------------------------
// Doll forwarding

void Stage::ChangeAnimation(int index, bool backToIdle, bool isLoop) {
    // This and the forwarders below do nothing without a doll; those that return data then give an
    // empty result.
    if (CharacterController* doll = player.Get()) doll->ChangeAnimation(index, backToIdle, isLoop);
}

void Stage::PlayEffect(EFFECT_CHARACTER effectType) {
    CharacterController* doll = player.Get();
    if (!doll) return;
    CharacterEffect* fx = doll->_characterEffect.Get();
    // Falls back to a component lookup on the doll when the direct ref is not set.
    if (!fx) fx = doll->GetComponent<CharacterEffect>();
    if (fx) fx->PlayEffect(effectType);
}

void Stage::ChangeItem(const ItemData& item) {
    if (CharacterController* doll = player.Get()) doll->ChangeItem(item);
}

void Stage::RemoveItem(const ItemData& item) {
    if (CharacterController* doll = player.Get()) doll->RemoveItem(item);
}

void Stage::SaveDataMain() {
    if (CharacterController* doll = player.Get()) doll->SaveDataMain();
}

void Stage::RandomAllItem() {
    if (CharacterController* doll = player.Get()) doll->RandomAllItem();
}

std::string Stage::GetDataAllItem() const {
    CharacterController* doll = player.Get();
    return doll ? doll->GetDataAllItem() : std::string();
}

void Stage::QuickSetItem(const std::string& combinedSkins) {
    if (CharacterController* doll = player.Get()) doll->QuickSetItem(combinedSkins);
}

void Stage::ResetItem() {
    if (CharacterController* doll = player.Get()) doll->ResetItem();
}

void Stage::ReloadItem() {
    if (CharacterController* doll = player.Get()) doll->ReloadItem();
}

std::vector<ItemData*> Stage::GetItemUse(const std::string& categoryName) const {
    std::vector<ItemData*> out;
    CharacterController* doll = player.Get();
    if (!doll) return out;
    for (ItemData* item : doll->GetItemUse(categoryName)) {
        // Null items and items without a name or category are left out, so callers get only
        // entries they can use directly.
        if (!item || item->itemName.empty() || item->categoryName.empty()) continue;
        out.push_back(item);
    }
    return out;
}

std::vector<std::string> Stage::DefaultItemLines() const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < defaultItems.size()) {
        size_t end = defaultItems.find('\n', start);
        if (end == std::string::npos) end = defaultItems.size();
        std::string line = defaultItems.substr(start, end - start);
        // Trims only the end of the line: "a \r\n \nb" gives "a" and "b", while leading blanks
        // stay part of the outfit text.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void Stage::ShuffleItemAtHome() {
    CharacterController* doll = player.Get();
    if (!doll) return;
    DataBaseManager* db = DataBaseManager::Instance();
    // A saved outfit wins over a random one. A missing database manager is treated like a player
    // with nothing saved.
    if (db && !db->GetItemCharacter().empty()) {
        doll->ReloadItem();
        return;
    }
    const std::vector<std::string> lines = DefaultItemLines();
    if (lines.empty()) {
        eng::log::Warn("Stage: no ready-made outfits; the doll keeps its outfit");
        return;
    }
    // Both bounds are included, so 5 lines draw 0 to 4. The empty check above is needed because
    // size() - 1 would wrap around to a huge index.
    std::uniform_int_distribution<size_t> pick(0, lines.size() - 1);
    doll->QuickSetItem(lines[pick(stageRandom_)]);
}

}  // namespace pellavine
