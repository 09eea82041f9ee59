#include "engine/skeleton/skeleton_animation.h"

#include <algorithm>
#include <limits>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace eng {

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& o)
    : Graphic(o), scale(o.scale), freeze(o.freeze), useRealTime(o.useRealTime) {
    SetData(o.data_);
}

void SkeletonAnimation::SetData(const SkeletonData* data) {
    data_ = data;
    if (!data) {
        skeleton_.reset();
        state_.reset();
        return;
    }
    skeleton_ = std::make_unique<Skeleton>(*data);
    if (const Skin* d = data->DefaultSkin()) skeleton_->SetSkin(d);
    skeleton_->SetToSetupPose();
    skeleton_->UpdateWorldTransform();
    state_ = std::make_unique<AnimationState>(*data);
}

void SkeletonAnimation::Advance(float dt) {
    if (!skeleton_) return;
    state_->Update(dt);
    Refresh();
}

void SkeletonAnimation::Refresh() {
    if (!skeleton_) return;
    // Keyed bones pose from the setup values; unkeyed bones keep the setup pose.
    skeleton_->SetBonesToSetupPose();
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::Update() {
    if (!skeleton_ || freeze) return;
    Engine* e = Engine::Current();
    float dt = 0;
    if (e) dt = useRealTime ? e->GetTime().unscaledDeltaTime : e->GetTime().deltaTime;
    state_->Update(dt);  // time and completion events now; the pose in LateUpdate
}

void SkeletonAnimation::LateUpdate() {
    // Posed after every Update and routine of the frame, so an outfit rebuilt or an animation
    // set this frame is drawn with its keyed attachments already applied.
    Refresh();
}

void SkeletonAnimation::Draw(DrawContext& ctx) {
    if (!skeleton_) return;
    DrawWith(ctx.renderer, ctx.matrix * Mat2D::ScaleBy({scale, scale}), ctx.alpha * color.a);
}

void SkeletonAnimation::DrawWith(Renderer& renderer, const Mat2D& toPixels, float alpha) const {
    if (!skeleton_) return;
    const float ppu = data_->pixelsPerUnit;
    const Color base = skeleton_->color * Color(color.r, color.g, color.b, 1);
    const auto& bones = skeleton_->Bones();
    // Pictures from an atlas come when first drawn; the store also learns they are in use. The
    // whole outfit is asked for, not only what shows now, so that a hand an animation keys later
    // is there when it shows, and the outfit's pictures are read in one go.
    Engine* engine = Engine::Current();
    AssetStore* store = engine ? engine->FindService<AssetStore>() : nullptr;
    if (store && alpha * base.a > 0) {
        auto want = [store](const Skin::Entry& e) {
            if (e.attachment && e.attachment->sprite) store->Want(e.attachment->sprite);
        };
        if (const Skin* worn = skeleton_->GetSkin()) worn->ForEach(want);
        if (const Skin* d = data_->DefaultSkin()) d->ForEach(want);
        for (const Slot& slot : skeleton_->Slots()) {
            if (slot.attachment && slot.attachment->sprite) store->Want(slot.attachment->sprite);
        }
        store->RealizeWanted(renderer);
    }
    for (const Slot& slot : skeleton_->Slots()) {
        const Attachment* a = slot.attachment;
        if (!a) continue;
        Color c = base * slot.color * skeleton_->AttachmentColor(a);
        c.a *= alpha;
        if (c.a <= 0) continue;
        Quad q;
        q.local = a->LocalRect(ppu);
        if (q.local.w <= 0 || q.local.h <= 0) continue;
        if (!a->path.empty()) {
            // A missing picture (logged at load) or one whose texture cannot be made draws
            // nothing.
            if (!a->sprite) continue;
            const Sprite& pic = *a->sprite;
            q.texture = store ? store->DrawnTexture(&pic, renderer) : pic.texture;
            if (!q.texture) continue;
            q.source = pic.region;
        }
        q.transform = toPixels * bones[slot.data->boneIndex].world * a->ToBone();
        q.color = c;
        renderer.DrawQuad(q);
    }
}

bool SkeletonAnimation::DrawnArea(Rect& local) const {
    local = LocalBounds();
    return local.w > 0 && local.h > 0;
}

Rect SkeletonAnimation::LocalBounds() const {
    if (!skeleton_) return {};
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    bool any = false;
    const Mat2D s = Mat2D::ScaleBy({scale, scale});
    for (const Slot& slot : skeleton_->Slots()) {
        const Attachment* a = slot.attachment;
        if (!a) continue;
        Rect r = a->LocalRect(data_->pixelsPerUnit);
        if (r.w <= 0 || r.h <= 0) continue;
        Mat2D m = s * skeleton_->Bones()[slot.data->boneIndex].world * a->ToBone();
        for (Vec2 p : {r.Min(), r.Max(), Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y}}) {
            Vec2 w = m.Apply(p);
            minX = std::min(minX, w.x);
            minY = std::min(minY, w.y);
            maxX = std::max(maxX, w.x);
            maxY = std::max(maxY, w.y);
            any = true;
        }
    }
    if (!any) return {};
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace eng
