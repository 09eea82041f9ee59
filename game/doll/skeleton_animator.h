#pragma once
// A small state machine over a skeleton: named states, each an animation on a track, played by
// name (what an engine animator does for the characters that the game drives by state).
//
// Usage:
//   auto* a = obj->AddComponent<SkeletonAnimator>();
//   a->states = {{"Paint", {"paint", true}}, {"Stop", {"idle", true}}};
//   a->Play("Paint");
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/skeleton/skeleton_animation.h"

namespace pellavine {

class SkeletonAnimator : public eng::Component {
  public:
    struct State {
        std::string animation;
        bool loop = true;
        int track = 0;
    };
    std::map<std::string, State> states;      // set by the builder
    eng::Ref<eng::SkeletonAnimation> target;  // the one on this object if unset

    // False (logged) for an unknown state or an animation the skeleton lacks.
    bool Play(const std::string& stateName);
    const std::string& CurrentState() const { return current_; }

  private:
    std::string current_;
};

}  // namespace pellavine
