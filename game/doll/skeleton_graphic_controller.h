#pragma once
// A skeletal character drawn inside the user interface (the light behind the doll, small
// characters on screens): skins by name, animations on tracks, deferred actions.
//
// Usage:
//   auto* c = obj->AddComponent<SkeletonGraphicController>();   // characterUI: found on obj
//   c->SetSkin("Normal 02");                                     // blanks removed: "Normal02"
//   c->PlayAnimationLooped("animation", 0);
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/skeleton/skeleton_animation.h"

namespace pellavine {

class SkeletonGraphicController : public eng::Component {
  public:
    eng::Ref<eng::SkeletonAnimation>
        characterUI;  // set by the builder; the one on this object if unset

    void Awake() override;

    // Blanks removed from the name; setup pose, the skin, setup pose again; the character shown.
    // A name the skeleton lacks keeps the current skin (logged). False when nothing was set.
    bool SetSkin(const std::string& skin_name);
    void PlayAnimationNoLoop(const std::string& animation_name, int layer);
    void PlayAnimationLooped(const std::string& animation_name, int layer);
    // After `time` seconds of real time / at the end of the `frame`-th frame (1 = this frame).
    void StartDelayAction(float time, std::function<void()> act);
    void StartDelayAction(int frame, std::function<void()> act);
    // Clears every track and puts the skeleton back in its setup pose.
    void ResetAnim();

  private:
    eng::SkeletonAnimation* Character();
    void Play(const std::string& name, int layer, bool loop);
};

}  // namespace pellavine
