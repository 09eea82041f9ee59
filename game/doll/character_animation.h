#pragma once
// Which animation of the doll plays: `tracks` entry 0 is the idle loop, entries 1 to 3 are poses
// played once, entries 4 to 6 the same poses in their second form (looping, or followed by a
// return to idle). CharacterController owns one and forwards ChangeAnimation and the skeleton's
// completion event to it.
//
// Usage:
//   CharacterAnimation animation_;   // tracks = CharacterAnimation::DefaultTracks()
//   animation_.ChangeAnimation(_skeletonAnimation, 0, false, false);   // idle, looping
//   state.onComplete.Add([this](const eng::TrackEntry& e) {
//       animation_.OnSkeletonAnimationComplete(_skeletonAnimation, e);
//   });
#include <string>
#include <vector>

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"

namespace pellavine {

class CharacterAnimation {
  public:
    // Names of the rig's animations in `tracks` order.
    static std::vector<std::string> DefaultTracks();

    struct Choice {
        int entry = -1;    // index in tracks; -1 when tracks is empty
        std::string name;  // empty when tracks is empty
        bool loop = false;
    };
    // The entry, name and looping that ChangeAnimation would use.
    Choice Resolve(int index, bool backToIdle, bool isLoop) const;

    // Plays the chosen animation on track 0 (when there is a name and a built skeleton) and sets
    // the return-to-idle flag. Returns whether an animation was set.
    bool ChangeAnimation(eng::SkeletonAnimation* skeletonAnimation, int index, bool backToIdle,
                         bool isLoop);
    // Completion handler: back to idle (looping) when the flag is set.
    void OnSkeletonAnimationComplete(eng::SkeletonAnimation* skeletonAnimation,
                                     const eng::TrackEntry& trackEntry);

    std::vector<std::string> tracks = DefaultTracks();
    bool _isBackIdle = false;
};

}  // namespace pellavine
