#pragma once
// What the particle-effect players share: move under a parent, set looping, show and restart
// (stop, then play) their systems; stop and hide.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/particles/particle_system.h"

namespace pellavine {

class VFXControllerBase : public eng::Component {
  protected:
    // With a parent: under it, scale 1, anchored position (0, 0). Without: stays where it is.
    void MoveUnder(eng::SceneObject* parent);
    static void SetLoop(const eng::Ref<eng::ParticleSystem>& ps, bool loop);
    // Shows the player, then stops and plays each system (a running effect starts over).
    void ShowAndRestart(const std::vector<eng::ParticleSystem*>& systems);
    void StopAndHide(const std::vector<eng::ParticleSystem*>& systems);
};

}  // namespace pellavine
