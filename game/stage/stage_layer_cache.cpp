#include "game/stage/stage_layer_cache.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_system.h"
#include "engine/ui/image.h"

namespace pellavine {

namespace {

void SetLayerDeep(eng::SceneObject& o, const std::string& layer) {
    o.layer = layer;
    for (const auto& ch : o.Children()) SetLayerDeep(*ch, layer);
}

}  // namespace

void StageLayerCache::Init(eng::SceneObject& layersRoot, eng::Image& picture,
                           std::initializer_list<eng::SceneObject*> layers) {
    eng::Engine* engine = eng::Engine::Current();
    auto* canvas = layersRoot.GetComponent<eng::Canvas>();
    if (!engine || !canvas) {
        eng::log::Error("StageLayerCache: no engine or no canvas on the layers");
        return;
    }
    draw_ = &engine->GetService<eng::DrawSystem>();
    assets_ = engine->FindService<eng::AssetStore>();
    root_ = &layersRoot;
    canvas_ = canvas;
    picture_ = &picture;
    // Shown, but see-through until the layers are first drawn into it: in the draw list, so a
    // frame that hides it (the loading backdrop over the stage) is known and leaves it undrawn.
    pictureColor_ = picture.color;
    picture.color.a = 0;
    if (eng::SceneObject* o = picture.Owner()) o->SetActive(true);
    for (eng::SceneObject* o : layers) layers_.emplace_back(o);
    drawn_.reserve(layers_.size());
    now_.reserve(layers_.size());
    // Inactive: never a screen camera, never drawn each frame; Refresh draws it when needed.
    eng::SceneObject* camObj = layersRoot.CreateChild("StageLayersCamera");
    camObj->SetActive(false);
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->cullingLayers = {kLayer};
    camera_ = cam;
    canvas->mode = eng::CanvasMode::Camera;
    canvas->worldCamera = cam;
    SetLayerDeep(layersRoot, kLayer);
    preHook_ = draw_->AddPreRenderHook([this] { Refresh(); });
    releaseHook_ = draw_->AddRendererReleaseHook([this] { Release(); });
}

void StageLayerCache::OnDestroy() {
    if (!draw_) return;
    draw_->RemovePreRenderHook(preHook_);
    draw_->RemoveRendererReleaseHook(releaseHook_);
    Release();
    draw_ = nullptr;
}

void StageLayerCache::Capture(std::vector<LayerState>& out) const {
    out.clear();
    for (const auto& ref : layers_) {
        LayerState s;
        const eng::SceneObject* o = ref.Get();
        if (o && o->ActiveInHierarchy() && !o->IsDestroyRequested()) {
            s.shown = true;
            s.matrix = o->WorldMatrix();
            s.rect = o->LocalRect();
            if (const auto* img = o->GetComponent<eng::Image>(); img && img->Enabled()) {
                s.color = img->color;
                if (const eng::Sprite* sp = img->GetSprite()) {
                    s.sprite = sp;
                    s.texture = sp->texture;
                    s.region = sp->region;
                }
            }
        }
        out.push_back(s);
    }
}

void StageLayerCache::Refresh() {
    eng::Renderer* r = draw_ ? draw_->GetRenderer() : nullptr;
    eng::Camera* cam = camera_.Get();
    eng::Image* picture = picture_.Get();
    if (!r || !cam || !picture || direct_) return;
    // Under an opaque full-screen cover the picture is not drawn: brought up to date when seen.
    if (draw_->Hidden(*picture)) return;
    // The logical screen at the device's pixels, as the screen shows it.
    const eng::Vec2 logical = draw_->LogicalSize();
    const float s = std::min(static_cast<float>(draw_->ScreenWidth()) / logical.x,
                             static_cast<float>(draw_->ScreenHeight()) / logical.y);
    const int w = std::max(1, static_cast<int>(std::lround(logical.x * s)));
    const int h = std::max(1, static_cast<int>(std::lround(logical.y * s)));
    Capture(now_);
    // The layers' pictures are let go once drawn into the picture (below), and a picture the
    // store decodes when drawn may come back with another texture if something else draws it:
    // the same sprite and region is the same picture. A new renderer starts the picture again
    // through the release hook.
    for (size_t i = 0; i < now_.size() && i < drawn_.size(); ++i) {
        LayerState& n = now_[i];
        const LayerState& d = drawn_[i];
        if (n.sprite && n.sprite == d.sprite && n.region == d.region) n.texture = d.texture;
    }
    if (target_ && w == targetW_ && h == targetH_ && logical == logical_ && now_ == drawn_) return;
    if (!target_ || w != targetW_ || h != targetH_) {
        Release();
        if (r->SupportsRenderTarget(eng::GraphicsFormat::R8G8B8A8_UNorm))
            target_ = r->CreateRenderTarget(w, h);
        if (!target_) {
            DrawDirectly();
            return;
        }
        targetW_ = w;
        targetH_ = h;
    }
    // Cleared to the screen's colour, made opaque: the picture hides all that is under it, as
    // the background did.
    eng::Color clear = draw_->clearColor;
    clear.a = 1;
    cam->backgroundColor = clear;
    cam->clearTarget = true;
    cam->targetTexture = target_.get();
    draw_->RenderCamera(*cam);
    cam->targetTexture = nullptr;
    target_->opaque = true;
    eng::Sprite sprite;
    sprite.texture = target_.get();
    sprite.region = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    picture->SetSprite(&sprite);
    picture->color = pictureColor_;
    Capture(drawn_);  // after the draw: pictures decoded when drawn have their textures now
    logical_ = logical;
    ++draws_;
    // Their pixels live on in the picture: the background and the spotlight (a screen each)
    // are not kept beside it. The next change decodes what it shows again, as a screen change
    // that releases memory did already.
    if (assets_) {
        for (const LayerState& d : drawn_) {
            if (d.sprite) assets_->ReleasePicture(d.sprite);
        }
    }
}

void StageLayerCache::Release() {
    if (eng::Image* picture = picture_.Get()) {
        picture->SetSprite(nullptr);
        picture->color.a = 0;
    }
    target_.reset();
    targetW_ = targetH_ = 0;
    drawn_.clear();
    if (direct_) {
        // A new renderer may have render targets: try the picture again.
        direct_ = false;
        if (eng::Canvas* c = canvas_.Get()) c->mode = eng::CanvasMode::Camera;
    }
}

void StageLayerCache::DrawDirectly() {
    eng::log::Warn("Stage: no render target for the stage's still layers; drawn each frame");
    direct_ = true;
    // An overlay at the stage background's order, before it among the roots: the same order.
    if (eng::Canvas* c = canvas_.Get()) {
        c->mode = eng::CanvasMode::Overlay;
        c->sortOrder = eng::draw_order::kStageBackground;
    }
}

}  // namespace pellavine
