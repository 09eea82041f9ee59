#pragma once
// A skeletal character driven by states (the painting brush of the furniture rooms): "Paint"
// and "Stop" states, and skins "Normal_" + id, "Glow_" + id and "default".
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/skeleton/skeleton_animation.h"
#include "game/doll/skeleton_animator.h"

namespace pellavine {

class SkeletonStateController : public eng::Component {
  public:
    eng::Ref<SkeletonAnimator> myAnim;  // set by the builder; the one on this object if unset
    eng::Ref<eng::SkeletonAnimation>
        stateAnimation;  // set by the builder; the one on this object if unset

    void Awake() override;

    void PaintAnim();  // when active: state "Paint"
    void StopAnim();   // when active: state "Stop"
    // Skin "Normal_" + id. Before the skeleton is built, an active character waits for it.
    void SetNormalColorSkin(int id);
    void SetGlowColorSkin(int id);      // skin "Glow_" + id
    void SetDefaultStencilBrushSkin();  // skin "default"

  private:
    bool ApplySkin(const std::string& name);
    eng::Routine SetSkinWhenBuilt(std::string name);
    eng::RoutineHandle waiting_;
};

}  // namespace pellavine
