/*
 * Picks and starts the doll's animation. Resolve maps a request to an entry without side effects,
 * ChangeAnimation plays it and stores the return-to-idle flag, and the completion handler starts
 * idle when that flag is set, which clears it again.
 */
#include "game/doll/character_animation.h"

namespace pellavine {

std::vector<std::string> CharacterAnimation::DefaultTracks() {
    return {"Idle", "Pose1", "Pose2", "Pose3", "Pose1_Loop", "Pose2_Loop", "Pose3_Loop"};
}

CharacterAnimation::Choice CharacterAnimation::Resolve(int index, bool backToIdle,
                                                       bool isLoop) const {
    Choice c;
    // Index 2 with isLoop becomes 5, "Pose2_Loop"; index 0 has no second form and stays.
    if (index >= 1 && (backToIdle || isLoop)) index += 3;  // the pose's second form
    const int n = static_cast<int>(tracks.size());
    if (n == 0) return c;
    // An index outside tracks falls back to entry 0, which loops whatever isLoop says.
    c.entry = (index >= 0 && index < n) ? index : 0;
    c.name = tracks[c.entry];
    c.loop = c.entry == 0 || isLoop;
    return c;
}

bool CharacterAnimation::ChangeAnimation(eng::SkeletonAnimation* skeletonAnimation, int index,
                                         bool backToIdle, bool isLoop) {
    Choice c = Resolve(index, backToIdle, isLoop);
    bool played = false;
    if (!c.name.empty() && skeletonAnimation && skeletonAnimation->Valid()) {
        // An unknown name logs and leaves the track as it was.
        played = skeletonAnimation->GetAnimationState().SetAnimation(0, c.name, c.loop) != nullptr;
    }
    // Stored even when nothing was played, so the flag matches the latest request.
    _isBackIdle = backToIdle;
    return played;
}

void CharacterAnimation::OnSkeletonAnimationComplete(eng::SkeletonAnimation* skeletonAnimation,
                                                     const eng::TrackEntry& /*trackEntry*/) {
    if (_isBackIdle) ChangeAnimation(skeletonAnimation, 0, false, false);
}

}  // namespace pellavine
