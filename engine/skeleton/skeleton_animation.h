#pragma once
// The component that shows a skeleton on a scene object: one Skeleton and one AnimationState
// per object over shared SkeletonData. Each frame it advances the animation state by scaled game
// time (Update: completion events fire here), then poses the skeleton and updates the bones
// (LateUpdate); Draw sends one quad per visible
// slot through the renderer, back to front, with skeleton colour x slot colour x attachment
// colour multiplied into the picture.
//
// Units: skeleton units times `scale` give the object's local units. Under the stage (world
// units, 1 unit = 100 logical px) leave scale at 1; inside the UI (logical pixels) use 100.
// The skeleton's origin (the doll: between the feet) sits at the object's pivot.
//
// Usage:
//   auto* anim = obj->AddComponent<eng::SkeletonAnimation>();
//   anim->SetData(data);                 // shared, must outlive the component
//   anim->GetAnimationState().SetAnimation(0, "Idle", true);
#include <memory>

#include "engine/render/graphic.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"

namespace eng {

class SkeletonAnimation : public Graphic {
  public:
    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation& o);  // same data, fresh instance in setup pose
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<SkeletonAnimation>(*this);
    }

    // Builds a fresh skeleton and animation state for `data` (nullptr clears). Setup pose, the
    // data's "default" skin, no animation. Handlers on the old state are dropped.
    void SetData(const SkeletonData* data);
    const SkeletonData* Data() const { return data_; }
    bool Valid() const { return skeleton_ != nullptr; }  // built: has data

    // Only valid when Valid(); check first.
    Skeleton& GetSkeleton() { return *skeleton_; }
    AnimationState& GetAnimationState() { return *state_; }
    Skeleton* SkeletonPtr() { return skeleton_.get(); }
    AnimationState* StatePtr() { return state_.get(); }

    // Advances by dt seconds, applies the tracks and updates the bones (what Update does).
    void Advance(float dt);
    // Re-applies the current tracks at their current time and updates the bones (no time passes).
    void Refresh();

    void Update() override;
    void LateUpdate() override;
    void Draw(DrawContext& ctx) override;
    bool DrawnArea(Rect& local) const override;
    // Bounds of what is drawn now, in the object's local units (empty rect when nothing shows).
    Rect LocalBounds() const;
    // Draws with an explicit matrix (skeleton units already scaled) into any renderer.
    void DrawWith(Renderer& renderer, const Mat2D& toPixels, float alpha = 1) const;

    float scale = 1;           // skeleton units -> object local units
    bool freeze = false;       // true: Update does not advance time
    bool useRealTime = false;  // advance by unscaled time

  private:
    const SkeletonData* data_ = nullptr;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
};

}  // namespace eng
