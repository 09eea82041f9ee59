/*
 * Plays the Paint and Stop states and switches skins on one skeleton. A normal skin asked for
 * before the skeleton is valid is held by a routine that applies it later, while glow and default
 * skins are tried once and dropped if it is too early. Each skin setter first cancels the pending
 * routine, so the latest request wins.
 */
#include "game/doll/skeleton_mecanim_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace pellavine {

void SkeletonMecanimController::Awake() {
    if (!myAnim) myAnim = GetComponent<SkeletonAnimator>();
    if (!mecanim) mecanim = GetComponent<eng::SkeletonAnimation>();
}

void SkeletonMecanimController::PaintAnim() {
    if (!Owner() || !Owner()->ActiveInHierarchy()) return;
    if (auto* a = myAnim.Get()) a->Play("Paint");
}

void SkeletonMecanimController::StopAnim() {
    if (!Owner() || !Owner()->ActiveInHierarchy()) return;
    if (auto* a = myAnim.Get()) a->Play("Stop");
}

// True means that the skeleton was valid, not that the skin changed. SetNormalColorSkin relies on
// this to wait only for a skeleton that is not built yet.
bool SkeletonMecanimController::ApplySkin(const std::string& name) {
    eng::SkeletonAnimation* m = mecanim.Get();
    if (!m || !m->Valid()) return false;
    if (!m->GetSkeleton().SetSkin(name)) {
        eng::log::Warn("SkeletonMecanimController: no skin \"" + name + "\"");
        return true;  // built, but nothing to wait for
    }
    m->GetSkeleton().SetSlotsToSetupPose();
    m->Refresh();
    return true;
}

// The name is taken by value because the coroutine outlives the caller's string. The wait also
// ends if the skeleton is gone, and ApplySkin then does nothing.
eng::Routine SkeletonMecanimController::SetSkinWhenBuilt(std::string name) {
    co_await eng::WaitUntil{[this] {
        eng::SkeletonAnimation* m = mecanim.Get();
        return !m || m->Valid();
    }};
    _waiting = {};
    ApplySkin(name);
}

void SkeletonMecanimController::SetNormalColorSkin(int id) {
    const std::string name = "Normal_" + std::to_string(id);
    if (_waiting) {
        StopRoutine(_waiting);
        _waiting = {};
    }
    if (ApplySkin(name)) return;
    // An inactive or disabled component starts no wait, so its request is dropped.
    if (mecanim && IsActiveAndEnabled()) _waiting = StartRoutine(SetSkinWhenBuilt(name));
}

// A skin set now wins over a normal skin still waiting for the skeleton.
void SkeletonMecanimController::SetGlowColorSkin(int id) {
    if (_waiting) StopRoutine(_waiting), _waiting = {};
    ApplySkin("Glow_" + std::to_string(id));
}

void SkeletonMecanimController::SetDefaultStencilBrushSkin() {
    if (_waiting) StopRoutine(_waiting), _waiting = {};
    ApplySkin("default");
}

}  // namespace pellavine
