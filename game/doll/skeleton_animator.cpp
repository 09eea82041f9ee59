/*
 * Looks a state name up in the table and starts its animation on its track, remembering the name
 * only when that succeeds.
 */
#include "game/doll/skeleton_animator.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace pellavine {

bool SkeletonAnimator::Play(const std::string& stateName) {
    auto it = states.find(stateName);
    if (it == states.end()) {
        eng::log::Warn("SkeletonAnimator: no state \"" + stateName + "\"");
        return false;
    }
    // Looked up on first use and then kept, so the skeleton may be added after this component.
    if (!target) target = GetComponent<eng::SkeletonAnimation>();
    eng::SkeletonAnimation* t = target.Get();
    if (!t || !t->Valid()) return false;
    if (!t->GetAnimationState().SetAnimation(it->second.track, it->second.animation,
                                             it->second.loop))
        return false;
    current_ = stateName;
    return true;
}

}  // namespace pellavine
