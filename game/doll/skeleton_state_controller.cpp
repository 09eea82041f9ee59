/*
 * Drives a character through its Paint and Stop states and its skins. Skin setters share waiting_,
 * the handle of at most one pending routine, and cancel it before they apply their own skin. Only
 * a normal skin is retried once the skeleton becomes valid; the other two are lost if set too
 * early.
 */
#include "game/doll/skeleton_state_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace pellavine {

void SkeletonStateController::Awake() {
    if (!myAnim) myAnim = GetComponent<SkeletonAnimator>();
    if (!stateAnimation) stateAnimation = GetComponent<eng::SkeletonAnimation>();
}

void SkeletonStateController::PaintAnim() {
    if (!Owner() || !Owner()->ActiveInHierarchy()) return;
    if (auto* a = myAnim.Get()) a->Play("Paint");
}

void SkeletonStateController::StopAnim() {
    if (!Owner() || !Owner()->ActiveInHierarchy()) return;
    if (auto* a = myAnim.Get()) a->Play("Stop");
}

// Returns whether the skeleton was ready, not whether the skin exists: an unknown skin is logged
// and still gives true, which keeps SetNormalColorSkin from starting a wait over it.
bool SkeletonStateController::ApplySkin(const std::string& name) {
    eng::SkeletonAnimation* m = stateAnimation.Get();
    if (!m || !m->Valid()) return false;
    if (!m->GetSkeleton().SetSkin(name)) {
        eng::log::Warn("SkeletonStateController: no skin \"" + name + "\"");
        return true;  // built, but nothing to wait for
    }
    m->GetSkeleton().SetSlotsToSetupPose();
    m->Refresh();
    return true;
}

// Holds its own copy of the name, as the caller's string is gone by the time the wait ends. A
// skeleton that disappears ends the wait too.
eng::Routine SkeletonStateController::SetSkinWhenBuilt(std::string name) {
    co_await eng::WaitUntil{[this] {
        eng::SkeletonAnimation* m = stateAnimation.Get();
        return !m || m->Valid();
    }};
    // Cleared before applying, so a later setter does not try to stop a routine whose wait is
    // over.
    waiting_ = {};
    ApplySkin(name);
}

void SkeletonStateController::SetNormalColorSkin(int id) {
    const std::string name = "Normal_" + std::to_string(id);
    if (waiting_) {
        StopRoutine(waiting_);
        waiting_ = {};
    }
    if (ApplySkin(name)) return;
    if (stateAnimation && IsActiveAndEnabled()) waiting_ = StartRoutine(SetSkinWhenBuilt(name));
}

// A skin set now wins over a normal skin still waiting for the skeleton.
void SkeletonStateController::SetGlowColorSkin(int id) {
    if (waiting_) StopRoutine(waiting_), waiting_ = {};
    ApplySkin("Glow_" + std::to_string(id));
}

void SkeletonStateController::SetDefaultStencilBrushSkin() {
    if (waiting_) StopRoutine(waiting_), waiting_ = {};
    ApplySkin("default");
}

}  // namespace pellavine
