// BuildStage: the stage's objects in the main scene.
//
//   StageLayers       camera canvas of the still layers: background, dark backdrop and
//                     spotlight, drawn into one picture when they change (StageLayerCache)
//   StageBackground   overlay canvas, order 0: that picture, the stage light, snow (all behind
//                     the doll)
//   StageCamera       draws the "Character" layer (the doll) at order 100, under the screens
//   StageUICamera     draws the "UI" layer of world canvases (the doll while scoring, the
//                     opponent) at order 250, above the screens and under the popups
//   Stage             world canvas with the player's doll
//   HighestCanvas     overlay canvas above everything: highest parent, fade, notification and
//                     the touch sparkle
#include <algorithm>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "engine/render/canvas.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_library.h"
#include "engine/ui/image.h"
#include "game/core/ui_tree.h"
#include "game/doll/character_controller.h"
#include "game/doll/character_effect.h"
#include "game/effects/double_vfx_controller.h"
#include "game/effects/particle_looks.h"
#include "game/effects/single_vfx_controller.h"
#include "game/stage/character_snapshot.h"
#include "game/stage/stage.h"
#include "game/stage/stage_doll_effects.h"
#include "game/stage/stage_layer_cache.h"
#include "game/stage/stage_light_rig.h"
#include "game/stage/stage_notice_text.h"
#include "platform/paths.h"

namespace pellavine {

namespace {

using eng::SceneObject;
using eng::Vec2;

// Keeps a full-screen picture covering its parent without stretching it (the 9:16 art on a
// taller or wider screen is cropped, never squashed).
class StageCoverFit : public eng::Component {
  public:
    PV_CLONEABLE(StageCoverFit)
    void LateUpdate() override {
        SceneObject* o = Owner();
        auto* img = o ? o->GetComponent<eng::Image>() : nullptr;
        const eng::Sprite* s = img ? img->GetSprite() : nullptr;
        if (!s || s->Width() <= 0 || s->Height() <= 0) return;
        const Vec2 parent = o->ParentSize();
        const float k = std::max(parent.x / s->Width(), parent.y / s->Height());
        o->transform.anchorMin = o->transform.anchorMax = {0.5f, 0.5f};
        o->transform.sizeDelta = {s->Width() * k, s->Height() * k};
    }
};

// Plays the touch effect on every frame in which the primary pointer goes down.
class StageTouchWatcher : public eng::Component {
  public:
    eng::Ref<eng::Component> stageOwner;
    void Update() override {
        eng::Engine* e = eng::Engine::Current();
        if (!e) return;
        eng::Input& input = e->GetService<eng::Input>();
        if (!input.PointerDownThisFrame()) return;
        if (auto* stage = dynamic_cast<Stage*>(stageOwner.Get()))
            stage->PlayTouchEffect(input.PointerPosition());
    }
};

void SetLayerDeep(SceneObject& o, const std::string& layer) {
    o.layer = layer;
    for (const auto& ch : o.Children()) SetLayerDeep(*ch, layer);
}

SceneObject* Root(SceneObject& mainRoot, const char* name, eng::CanvasMode mode, int order) {
    SceneObject* o = mainRoot.CreateChild(name);
    auto* c = o->AddComponent<eng::Canvas>();
    c->mode = mode;
    c->sortOrder = order;
    return o;
}

eng::Image* AddImage(SceneObject* o, const eng::Sprite* sprite, eng::Color color) {
    auto* img = o->AddComponent<eng::Image>();
    img->SetSprite(sprite);
    img->color = color;
    img->raycastTarget = false;
    return img;
}

// A particle system on a child, set up before it is enabled so that it does not play yet.
eng::ParticleSystem* AddParticles(eng::SceneObject* parent, const char* name, uint32_t seed) {
    return ui::Particles(parent, name, seed, true);
}

}  // namespace

void Stage::BuildSnapshotRig(SceneObject& mainRoot, SceneObject& dollObj) {
    auto* snapshot = dollObj.AddComponent<CharacterSnapshot>();
    // The portrait follows the doll: head and shoulders, whatever the screen.
    SceneObject* avaObj = dollObj.CreateChild("ScreenShootAva");
    avaObj->transform.sizeDelta = {0, 0};
    avaObj->SetLocalPosition({0, kPortraitCentreY});
    auto* ava = avaObj->AddComponent<eng::Camera>();
    ava->cullingLayers = {"Character"};
    ava->orthographicSize = kPortraitHalfHeight;
    ava->backgroundColor = eng::Color::FromBytes(250, 226, 236);
    avaObj->SetActive(false);
    // The full picture frames the stage as the stage camera does.
    SceneObject* fullObj = mainRoot.CreateChild("ScreenShootFull");
    auto* full = fullObj->AddComponent<eng::Camera>();
    full->cullingLayers = {"Character"};
    full->backgroundColor = eng::Color::FromBytes(24, 20, 34);
    fullObj->SetActive(false);
    // The background behind the doll in pictures: drawn only by the camera it renders through.
    SceneObject* canvasObj = Root(mainRoot, "ShootBgCanvas", eng::CanvasMode::Camera, 0);
    auto* canvas = canvasObj->GetComponent<eng::Canvas>();
    canvas->worldCamera = full;
    SceneObject* bgObj = ui::Child(canvasObj, "BgImg", {0, 0}, uiSize);
    snapshot->_bgImg = AddImage(bgObj, homeBgSp, eng::Color::White());
    bgObj->AddComponent<StageCoverFit>();
    SetLayerDeep(*canvasObj, "Character");  // the picture cameras see this layer only
    snapshot->_cameraScreenShootAva = ava;
    snapshot->_cameraScreenShootFull = full;
    snapshot->_bgCanvas = canvas;
    playerSnapshot = snapshot;
}

void Stage::BuildStage(SceneObject& mainRoot) {
    namespace order = eng::draw_order;
    using eng::CanvasMode;
    using eng::Color;
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) {
        eng::log::Error("Stage: no engine to build the stage in");
        return;
    }
    eng::AssetStore& assets = engine->GetService<eng::AssetStore>();
    const Vec2 ui = uiSize;

    homeBgSp = assets.LoadSprite("Backgrounds/Home");
    leaderboardBg = assets.LoadSprite("Backgrounds/Leaderboard");
    pkCompletedSp = assets.LoadSprite("Backgrounds/PKCompleted");
    furnitureSp = assets.LoadSprite("Backgrounds/Furniture");
    if (defaultItems.empty()) {
        if (const std::string* list = assets.LoadText("DefaultItems")) defaultItems = *list;
    }

    // --- behind the doll ---
    SceneObject* layers =
        Root(mainRoot, "StageLayers", CanvasMode::Camera, order::kStageBackground);
    SceneObject* bgObj = ui::Child(layers, "GameBG", {0, 0}, ui);
    gameBG = AddImage(bgObj, homeBgSp, Color::White());
    bgObj->AddComponent<StageCoverFit>();

    SceneObject* dark = ui::Fill(layers, "CharacterDark");
    AddImage(dark, nullptr, Color::FromBytes(24, 14, 34, 150));
    dark->SetActive(false);
    characterDark = dark;

    // A picture at the device's resolution, as the other layers become one.
    SceneObject* spot = ui::Child(layers, "CharacterSpotLight", {0, 0}, {1080, 1920});
    AddImage(spot, assets.LoadSprite("Stage/Spotlight"), Color(1, 1, 1, 0.9f));
    spot->SetActive(false);
    characterSpotLight = spot;

    SceneObject* back =
        Root(mainRoot, "StageBackground", CanvasMode::Overlay, order::kStageBackground);
    SceneObject* pictureObj = ui::Fill(back, "StageLayersPicture");
    eng::Image* picture = AddImage(pictureObj, nullptr, Color::White());
    back->AddComponent<StageLayerCache>()->Init(*layers, *picture, {bgObj, dark, spot});

    // The light and the snow move every frame: drawn over the still layers' picture.
    SceneObject* light = ui::Child(back, "CharacterLight", {0, 0}, {0, 0});
    auto* lightAnim = light->AddComponent<eng::SkeletonAnimation>();
    lightAnim->scale = 100;  // rig units -> logical px
    lightAnim->raycastTarget = false;
    lightAnim->SetData(StageLightRig(*engine));
    characterLight = light;

    SceneObject* snowObj = back->CreateChild("Snow");
    snowObj->transform.anchorMin = snowObj->transform.anchorMax = {0.5f, 1};
    snowObj->transform.sizeDelta = {0, 0};
    snowObj->SetActive(false);
    auto* snow = snowObj->AddComponent<SingleVFXController>();
    eng::ParticleSystem* flakes = AddParticles(snowObj, "Flakes", 7);
    particles::Snow(*flakes, ui);
    flakes->playOnAwake = false;
    snow->ps = flakes;
    snowVfx = snow;

    // --- the doll ---
    SceneObject* camObj = mainRoot.CreateChild("StageCamera");
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->depth = order::kWorld;
    cam->cullingLayers = {"Character"};
    SceneObject* uiCamObj = mainRoot.CreateChild("StageUICamera");
    auto* uiCam = uiCamObj->AddComponent<eng::Camera>();
    uiCam->depth = order::kScreens + 50;
    uiCam->cullingLayers = {"UI"};

    SceneObject* stage = Root(mainRoot, "Stage", CanvasMode::World, order::kWorld);
    SceneObject* dollObj = stage->CreateChild("Player");
    dollObj->layer = "Character";
    dollObj->transform.sizeDelta = {0, 0};
    dollObj->SetLocalPosition({kParkedX, 0});  // parked until a screen places it
    dollObj->transform.localScale = {1.1f, 1.1f, 1.1f};
    auto* skeleton = dollObj->AddComponent<eng::SkeletonAnimation>();
    auto& lib = engine->GetService<eng::SkeletonLibrary>();
    if (!lib.pictures) {
        assets.AddAtlas(kDollAtlas);
        lib.pictures = [&assets](const std::string& p) { return assets.LoadSprite(p); };
    }
    const std::string rig = plat::FindDataFile(kDollRig);
    const eng::SkeletonData* data = rig.empty() ? nullptr : lib.Get(rig);
    if (!data) eng::log::Error("Stage: no doll rig in the data folder (doll/doll.json)");
    skeleton->SetData(data);
    skeleton->raycastTarget = false;
    auto* doll = dollObj->AddComponent<CharacterController>();
    doll->isGetDataMain = true;
    auto* effects = dollObj->AddComponent<CharacterEffect>();
    BuildStageDollEffects(*dollObj, *effects);
    SetLayerDeep(*dollObj, "Character");
    doll->_characterEffect = effects;
    player = doll;
    BuildSnapshotRig(mainRoot, *dollObj);

    // --- above everything ---
    SceneObject* top = Root(mainRoot, "HighestCanvas", CanvasMode::Overlay, order::kTopMost + 10);
    highestCanvas = top->GetComponent<eng::Canvas>();
    highestParent = ui::Fill(top, "HighestParent");

    SceneObject* fade = ui::Fill(top, "FadeImage");
    fadeImg = AddImage(fade, nullptr, Color::FromBytes(18, 10, 26, 255));
    fadeImg.Get()->raycastTarget = true;  // no taps get through while the screen is faded
    fade->SetActive(false);

    SceneObject* noti = ui::Child(top, "NotiTxt", {0, 240}, {900, 200});
    auto* notice = noti->AddComponent<StageNoticeText>();
    notice->SetPill(assets.LoadSprite("Stage/NoticePill"));
    notice->fontSize = 56;
    notice->color = Color::White();
    notice->raycastTarget = false;
    noti->SetActive(false);
    notiTxt = notice;

    SceneObject* touchLayer = ui::Fill(top, "TouchLayer");
    SceneObject* touch = ui::Child(touchLayer, "TouchVfx", {0, 0}, {0, 0});
    touch->SetActive(false);
    auto* touchFx = touch->AddComponent<DoubleVFXController>();
    eng::ParticleSystem* stars = AddParticles(touch, "Stars", 11);
    particles::SparkleBurst(*stars, assets.LoadSprite("UI/sparkle"));
    stars->playOnAwake = false;
    stars->startSize = {26, 46};
    eng::ParticleSystem* dots = AddParticles(touch, "Dots", 13);
    particles::SparkleBurst(*dots);
    dots->playOnAwake = false;
    dots->startSize = {10, 18};
    dots->startColors = {Color::FromBytes(255, 182, 208), Color::FromBytes(255, 236, 170),
                         Color::FromBytes(214, 190, 255)};
    touchFx->ps1 = stars;
    touchFx->ps2 = dots;
    touchVfx = touchFx;

    top->AddComponent<StageTouchWatcher>()->stageOwner = this;
}

}  // namespace pellavine
