/*
 * Turns the scene tree into a flat, back-to-front list of graphics and draws it; the same kind of
 * list answers pointer hits. The late hook fits the root canvases and runs layout; then the draw
 * hook renders, saves requested screenshots and presents. CollectPasses orders cameras and overlay
 * roots, and Walk adds the items of each root's subtree. items_ and clips_ are shared by Render,
 * RenderCamera and Hits, which rebuild them, so an item index holds only until the next build.
 */
#include "engine/render/draw_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/image_codec.h"

namespace eng {

namespace {

// The upright box around the four moved corners. For a turned rect it is larger than the shape: a
// 2 by 2 square at 45 degrees gives about 2.83 by 2.83.
Rect Bounds(const Mat2D& m, const Rect& r) {
    Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                 m.Apply({r.x + r.w, r.y + r.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rects that do not meet give zero size, not a negative one: 0 to 10 against 20 to 30 starts at 20
// with width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// --- Camera ---

Mat2D Camera::WorldToView(Vec2 viewSize, Vec2 screenLogical) const {
    // With no size set and a logical height of 1080, half is 5.4 and ppu is 1080 / 10.8 = 100
    // pixels a unit. A target 540 high gets 50 and so shows the same height of world.
    const float half = orthographicSize > 0 ? orthographicSize : screenLogical.y / 200.0f;
    const float ppu = viewSize.y / (2.0f * std::max(half, 1e-4f));
    Vec2 pos = Owner() ? Owner()->WorldPosition() : Vec2{};
    return Mat2D::ScaleBy({ppu, ppu}) * Mat2D::Translate(-pos);
}

Vec2 Camera::WorldToScreen(Vec2 world, Vec2 screenLogical) const {
    return WorldToView(screenLogical, screenLogical).Apply(world);
}

Vec2 Camera::ScreenToWorld(Vec2 logical, Vec2 screenLogical) const {
    return WorldToView(screenLogical, screenLogical).Inverse().Apply(logical);
}

void Camera::OnEnable() {
    if (Engine* e = Engine::Current()) e->GetService<DrawSystem>().AddCamera(this);
}

void Camera::OnDisable() {
    if (Engine* e = Engine::Current()) {
        if (auto* d = e->FindService<DrawSystem>()) d->RemoveCamera(this);
    }
}

// --- DrawSystem ---

DrawSystem::DrawSystem(Engine& engine) : engine_(engine) {
    lateHook_ = engine_.AddPhaseHook(
        Phase::Late,
        [this] {
            FitCanvases();
            RunLayout();
        },
        1000);
    drawHook_ = engine_.AddPhaseHook(Phase::Draw, [this] {
        if (!renderer_) return;
        if (!drawEachFrame && shots_.empty()) {
            // The screen waits for a picture to be asked, but a camera's target is a picture
            // someone asked for (a snapshot reads it back at the end of this frame).
            RenderTargets();
            return;
        }
        Render();
        if (!shots_.empty()) {
            // Read before Present, and once for the whole batch, so the requests of one frame
            // share a picture. An empty picture counts as a failure for each of them.
            Pixels p = renderer_->ReadPixels();
            for (auto& s : shots_) {
                bool ok = !p.Empty() && image::SavePNG(p, s.path);
                if (!ok) log::Error("screenshot failed: " + s.path);
                if (s.done) s.done(ok);
            }
            shots_.clear();
        }
        if (presentEachFrame) renderer_->Present();
    });
}

DrawSystem::~DrawSystem() = default;

void DrawSystem::SetRenderer(std::unique_ptr<Renderer> renderer) {
    if (renderer_ && renderer_ != renderer) {
        // The old renderer must still exist while graphics and hooks let go of what they took from
        // it, so it is replaced only after them. Inactive objects are included because they may
        // hold such resources too.
        std::vector<Graphic*> graphics;
        engine_.Root().GetComponentsInChildren(graphics, /*includeInactive=*/true);
        for (Graphic* g : graphics) g->ReleaseRendererResources();
        // Copy: a hook may remove itself.
        auto hooks = releaseHooks_;
        for (auto& [id, hook] : hooks) hook();
    }
    renderer_ = std::move(renderer);
    if (renderer_) renderer_->SetLogicalSize(logical_);
}

int DrawSystem::AddRendererReleaseHook(std::function<void()> hook) {
    releaseHooks_.emplace_back(++lastReleaseHook_, std::move(hook));
    return lastReleaseHook_;
}

void DrawSystem::RemoveRendererReleaseHook(int id) {
    std::erase_if(releaseHooks_, [id](const auto& h) { return h.first == id; });
}

int DrawSystem::AddPreRenderHook(std::function<void()> hook) {
    preRenderHooks_.emplace_back(++lastPreRenderHook_, std::move(hook));
    return lastPreRenderHook_;
}

void DrawSystem::RemovePreRenderHook(int id) {
    std::erase_if(preRenderHooks_, [id](const auto& h) { return h.first == id; });
}

void DrawSystem::SetLogicalSize(Vec2 size) {
    // At least 1 each way, because WalkCamera divides by logical_.y.
    logical_ = {std::max(1.0f, size.x), std::max(1.0f, size.y)};
    if (renderer_) renderer_->SetLogicalSize(logical_);
}

void DrawSystem::AddCamera(Camera* c) {
    Ref<Camera> r(c);
    // Adding a camera twice keeps one entry.
    if (std::find(cameras_.begin(), cameras_.end(), r) == cameras_.end()) cameras_.push_back(r);
}

void DrawSystem::RemoveCamera(Camera* c) {
    Ref<Camera> r(c);
    std::erase(cameras_, r);
}

void DrawSystem::FitCanvases() {
    for (auto& ch : engine_.Root().Children()) {
        auto* canvas = ch->GetComponent<Canvas>();
        if (canvas && (canvas->mode == CanvasMode::World || !canvas->fitToScreen)) continue;
        RectTransform& t = ch->transform;
        // Overwritten each frame, so anchors, pivot or size set by hand on a fitted root do not
        // last.
        t.anchorMin = t.anchorMax = {0.5f, 0.5f};
        t.pivot = {0.5f, 0.5f};
        t.sizeDelta = logical_;
    }
}

void DrawSystem::CollectLayout(SceneObject& obj) {
    if (!obj.ActiveSelf() || obj.IsDestroyRequested()) return;
    for (auto& c : obj.Components()) {
        if (!c->Enabled()) continue;
        if (auto* l = dynamic_cast<LayoutController*>(c.get())) layout_.push_back(l);
    }
    for (auto& ch : obj.Children()) CollectLayout(*ch);
}

// The list has parents before children. Sizes are worked out from the back, so a parent can use
// its children's; placing goes from the front, so a child follows its parent. For a panel holding
// a row: sizes row, panel; then layout panel, row.
void DrawSystem::RunLayout() {
    layout_.clear();
    CollectLayout(engine_.Root());
    for (auto it = layout_.rbegin(); it != layout_.rend(); ++it) (*it)->CalculateSizes();
    for (auto* l : layout_) l->ApplyLayout();
}

void DrawSystem::CollectPasses() {
    passes_.clear();
    worldRoots_.clear();
    int sibling = 0;
    for (auto& ch : engine_.Root().Children()) {
        SceneObject* root = ch.get();
        ++sibling;
        if (!root->ActiveSelf() || root->IsDestroyRequested()) continue;
        auto* canvas = root->GetComponent<Canvas>();
        if (canvas && !canvas->Enabled()) continue;
        // Camera-mode roots get no pass of their own; WalkCamera adds them to their camera's.
        if (!canvas || canvas->mode == CanvasMode::Overlay) {
            passes_.push_back({canvas ? canvas->sortOrder : 0, 1, sibling, nullptr, root});
        } else if (canvas->mode == CanvasMode::World) {
            worldRoots_.push_back(root);
        }
    }
    for (auto& ref : cameras_) {
        Camera* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled() || c->targetTexture) continue;
        passes_.push_back({c->depth, 0, 0, c, nullptr});
    }
    // Kind is 0 for cameras and 1 for roots, so a camera of depth 100 comes before an overlay with
    // sortOrder 100.
    std::sort(passes_.begin(), passes_.end(), [](const Pass& a, const Pass& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.sibling < b.sibling;
    });
}

// Needs worldRoots_ from a CollectPasses call in the same build. Those roots were found there to
// have a Canvas, so it is read below without a null test.
void DrawSystem::WalkCamera(Camera& cam, Mat2D view, bool forScreen) {
    // World roots and the camera-mode canvases of this camera, by sort order then sibling.
    camRoots_.clear();
    for (SceneObject* r : worldRoots_)
        camRoots_.push_back({r->GetComponent<Canvas>()->sortOrder, r});
    for (auto& ch : engine_.Root().Children()) {
        if (!ch->ActiveSelf() || ch->IsDestroyRequested()) continue;
        auto* canvas = ch->GetComponent<Canvas>();
        if (canvas && canvas->Enabled() && canvas->mode == CanvasMode::Camera &&
            canvas->worldCamera == &cam) {
            camRoots_.push_back({canvas->sortOrder, ch.get()});
        }
    }
    // A handful of roots: an insertion sort keeps equal orders in sibling order, like a stable
    // sort, without the buffer std::stable_sort takes from the heap every frame.
    for (size_t i = 1; i < camRoots_.size(); ++i)
        for (size_t j = i; j > 0 && camRoots_[j].first < camRoots_[j - 1].first; --j)
            std::swap(camRoots_[j], camRoots_[j - 1]);
    const Vec2 viewSize = forScreen || !cam.targetTexture
                              ? logical_
                              : Vec2{static_cast<float>(cam.targetTexture->width),
                                     static_cast<float>(cam.targetTexture->height)};
    // For a target 540 high and a logical height of 1080 this is 0.5, so a camera-mode canvas laid
    // out in logical pixels still fills the height. Such a canvas skips the view matrix and stays
    // put when the camera moves.
    const float uiScale = viewSize.y / logical_.y;
    for (auto& [order, root] : camRoots_) {
        (void)order;
        auto* canvas = root->GetComponent<Canvas>();
        Mat2D parent =
            canvas->mode == CanvasMode::World ? view : Mat2D::ScaleBy({uiScale, uiScale});
        Walk(*root, parent, Rect{}, 1, -1, false, &cam, forScreen);
    }
}

const std::vector<DrawSystem::Item>& DrawSystem::BuildList() {
    items_.clear();
    clips_.clear();
    CollectPasses();
    for (auto& p : passes_) {
        if (p.camera) {
            WalkCamera(*p.camera, p.camera->WorldToView(logical_, logical_), true);
        } else {
            Walk(*p.root, Mat2D::Identity(), Rect{}, 1, -1, false, nullptr, true);
        }
    }
    return items_;
}

// Adds the object's graphics, then its children's, so children lie on top. alpha, clip and blocked
// are passed by value: what a group or mask changes reaches the subtree but not the siblings. clip
// is an index into clips_, with -1 for none.
void DrawSystem::Walk(SceneObject& obj, const Mat2D& parentM, const Rect& parentRect, float alpha,
                      int clip, bool blocked, const Camera* filter, bool forScreen) {
    if (!obj.ActiveSelf() || obj.IsDestroyRequested()) return;
    const Rect rect = obj.transform.LocalRect(parentRect.Size());
    const Mat2D m = parentM * obj.transform.LocalMatrix(parentRect);
    // Each object is judged by its own layer: the children of a filtered-out parent are still
    // walked and may be seen.
    const bool visible = !filter || filter->SeesLayer(obj.layer);
    const size_t firstItem = items_.size();
    for (auto& c : obj.Components()) {
        Component* comp = c.get();
        if (!comp->Enabled() || comp->IsDestroyRequested()) continue;
        if (auto* g = dynamic_cast<Graphic*>(comp)) {
            if (visible)
                items_.push_back(
                    {g, m, rect, alpha, clip, forScreen && g->raycastTarget && !blocked});
        } else if (auto* cg = dynamic_cast<CanvasGroup*>(comp)) {
            alpha *= std::clamp(cg->alpha, 0.0f, 1.0f);
            if (!cg->blocksRaycasts) blocked = true;
        } else if (dynamic_cast<RectMask*>(comp)) {
            Rect b = Bounds(m, rect);
            // Nested masks are cut down to the parent's clip here, so the newest rect alone is
            // enough when drawing.
            if (clip >= 0) b = Intersect(b, clips_[clip]);
            clips_.push_back(b);
            clip = static_cast<int>(clips_.size()) - 1;
        }
    }
    // A group or mask on the object applies to its own graphics as well.
    for (size_t i = firstItem; i < items_.size(); ++i) {
        items_[i].alpha = alpha;
        items_[i].clip = clip;
        if (blocked) items_[i].hittable = false;
    }
    for (auto& ch : obj.Children()) Walk(*ch, m, rect, alpha, clip, blocked, filter, forScreen);
}

void DrawSystem::DrawItems(Renderer& r, size_t from, size_t to, const Rect* seen) {
    int current = -1;
    const float ps = r.PixelScale();
    Rect area;
    for (size_t i = from; i < to; ++i) {
        Item& it = items_[i];
        if (it.alpha <= 0.001f) continue;
        if (seen && it.graphic->DrawnArea(area)) {
            const Rect b = Bounds(it.matrix, area);
            if (b.x > seen->x + seen->w || b.y > seen->y + seen->h || b.x + b.w < seen->x ||
                b.y + b.h < seen->y)
                continue;  // wholly off the screen: nothing to draw, nothing to decode
        }
        // At most one clip is pushed at a time; neighbours with the same index share it without
        // another push.
        if (it.clip != current) {
            if (current >= 0) r.PopClip();
            current = it.clip;
            if (current >= 0) r.PushClip(clips_[current]);
        }
        DrawContext ctx{r, *it.graphic->Owner(), it.matrix, it.rect, it.alpha, ps};
        it.graphic->Draw(ctx);
    }
    if (current >= 0) r.PopClip();
}

// Rebuilds the shared lists for this camera alone, with nothing marked hittable, so Render has to
// make its own list after the targets are done. Returns false without a renderer or a target.
bool DrawSystem::RenderCamera(Camera& cam) {
    if (!renderer_ || !cam.targetTexture) return false;
    inPreRender_ = false;  // the list is the camera's from here
    Renderer& r = *renderer_;
    r.SetRenderTarget(cam.targetTexture);
    if (cam.clearTarget) r.Clear(cam.backgroundColor);
    items_.clear();
    clips_.clear();
    CollectPasses();
    const Vec2 size{static_cast<float>(cam.targetTexture->width),
                    static_cast<float>(cam.targetTexture->height)};
    WalkCamera(cam, cam.WorldToView(size, logical_), false);
    DrawItems(r, 0, items_.size());
    r.SetRenderTarget(nullptr);
    return true;
}

// Index of the topmost item that covers the whole screen opaquely, or 0 if none does. With ten
// items and a cover at 6, items 0 to 5 need not be drawn.
size_t DrawSystem::FirstSeenItem(Renderer& r) {
    const Rect screen{-logical_.x * 0.5f, -logical_.y * 0.5f, logical_.x, logical_.y};
    for (size_t i = items_.size(); i-- > 0;) {
        const Item& it = items_[i];
        // Everything from the top down to the first cover is drawn: its textures may as well be
        // made now, so a picture decoded when first drawn can hide what lies under it at once.
        if (it.alpha > 0.001f) it.graphic->PrepareTextures(r);
        // A clipped cover counts only if its clip holds the whole screen; cutting the clip to the
        // screen then gives back the screen unchanged.
        if (it.clip >= 0 && Intersect(clips_[it.clip], screen) != screen) continue;
        if (it.graphic->CoversOpaque(it.matrix, it.rect, it.alpha, screen)) return i;
    }
    return 0;
}

void DrawSystem::Render() {
    if (!renderer_) return;
    Renderer& r = *renderer_;
    if (!preRenderHooks_.empty()) {
        // The hooks may ask what this frame hides (Hidden); what they draw or change is seen
        // by the list made again below.
        BuildList();
        hidden_ = FirstSeenItem(r);
        inPreRender_ = true;
        // By index: a hook may add or remove hooks.
        for (size_t i = 0; i < preRenderHooks_.size(); ++i) preRenderHooks_[i].second();
        inPreRender_ = false;
    }
    // Comes before the screen's own list, since RenderCamera overwrites items_ and clips_. It also
    // lets the screen show target pictures made this frame.
    RenderTargets();
    r.SetRenderTarget(nullptr);
    r.Clear(clearColor);
    BuildList();
    // Whatever lies under an opaque full-screen picture cannot be seen: it is not drawn.
    const size_t first = FirstSeenItem(r);
    hidden_ = first;
    const Rect screen{-logical_.x * 0.5f, -logical_.y * 0.5f, logical_.x, logical_.y};
    DrawItems(r, first, items_.size(), &screen);
}

// Answers only while the pre-render hooks run; at other times it is false. A hook may have caused
// a shorter items_ to be built, hence the second bound.
bool DrawSystem::Hidden(const Graphic& g) const {
    if (!inPreRender_) return false;
    for (size_t i = 0; i < hidden_ && i < items_.size(); ++i) {
        if (items_[i].graphic == &g) return true;
    }
    return false;
}

void DrawSystem::RenderTargets() {
    for (size_t i = 0; i < cameras_.size(); ++i) {
        Camera* c = cameras_[i].Get();
        if (c && c->IsActiveAndEnabled() && c->targetTexture) RenderCamera(*c);
    }
}

Pixels DrawSystem::Capture() {
    if (!renderer_) {
        log::Warn("Capture: no renderer");
        return {};
    }
    // Fits and lays out again first, so the picture shows changes made since the last Late phase.
    // Nothing is presented.
    FitCanvases();
    RunLayout();
    Render();
    return renderer_->ReadPixels();
}

// Returns false, leaving out untouched, when the object is not active in the scene, or when its
// canvas needs a camera and no active one draws it to the screen.
bool DrawSystem::ScreenMatrixOf(const SceneObject& obj, Mat2D& out) {
    if (!obj.InScene() || !obj.ActiveInHierarchy()) return false;
    const SceneObject* root = &obj;
    while (root->Parent() && root->Parent() != &engine_.Root()) root = root->Parent();
    Mat2D m = obj.WorldMatrix();
    auto* canvas = root->GetComponent<Canvas>();
    if (canvas && canvas->mode != CanvasMode::Overlay) {
        const Camera* cam = nullptr;
        if (canvas->mode == CanvasMode::Camera) {
            cam = canvas->worldCamera;
            if (!cam || !cam->IsActiveAndEnabled() || cam->targetTexture) return false;
        } else {
            // The topmost screen camera that sees the object's layer.
            for (auto& ref : cameras_) {
                const Camera* c = ref.Get();
                if (!c || !c->IsActiveAndEnabled() || c->targetTexture || !c->SeesLayer(obj.layer))
                    continue;
                if (!cam || c->depth >= cam->depth) cam = c;
            }
            if (!cam) return false;
            // A camera-mode canvas needs no such step: on the screen its scale is 1.
            m = cam->WorldToView(logical_, logical_) * m;
        }
    }
    out = m;
    return true;
}

bool DrawSystem::ScreenRectOf(const SceneObject& obj, Rect& out) {
    Mat2D m;
    if (!ScreenMatrixOf(obj, m)) return false;
    out = Bounds(m, obj.LocalRect());
    return true;
}

bool DrawSystem::ScreenToLocal(const SceneObject& obj, Vec2 screenLogical, Vec2& local) {
    Mat2D m;
    // An object scaled to nothing has no inverse, so no local point exists for it.
    if (!ScreenMatrixOf(obj, m) || std::fabs(m.Determinant()) < 1e-12f) return false;
    local = m.Inverse().Apply(screenLogical);
    return true;
}

void DrawSystem::RequestScreenshot(std::string path, std::function<void(bool)> done) {
    // Waits for the next Draw phase that has a renderer; a waiting request makes that frame render
    // even with drawEachFrame off.
    shots_.push_back({std::move(path), std::move(done)});
}

// Searches from the top down on a fresh list, so it sees the scene as it is now and not as last
// drawn. With all null it returns the first hit; otherwise it gathers the hits, topmost first, and
// returns null.
Graphic* DrawSystem::Hits(Vec2 p, std::vector<Graphic*>* all) {
    BuildList();
    for (size_t i = items_.size(); i-- > 0;) {
        const Item& it = items_[i];
        if (!it.hittable) continue;
        if (it.clip >= 0 && !clips_[it.clip].Contains(p)) continue;
        if (std::fabs(it.matrix.Determinant()) < 1e-9f) continue;
        Vec2 local = it.matrix.Inverse().Apply(p);
        if (!it.graphic->HitTestLocal(local, it.rect)) continue;
        if (!all) return it.graphic;
        all->push_back(it.graphic);
    }
    return nullptr;
}

void DrawSystem::RaycastAll(Vec2 p, std::vector<Graphic*>& out) {
    out.clear();
    Hits(p, &out);
}

Graphic* DrawSystem::Raycast(Vec2 p) {
    return Hits(p, nullptr);
}

}  // namespace eng
