#pragma once
// What the particle-effect players share: move under a parent, set looping, show and restart
// (stop, then play) their systems; stop and hide.
#include <initializer_list>
#include <span>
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
    // (A span: the one- and two-system players pass their systems without making a list.)
    void ShowAndRestart(std::span<eng::ParticleSystem* const> systems);
    void StopAndHide(std::span<eng::ParticleSystem* const> systems);
    void ShowAndRestart(std::initializer_list<eng::ParticleSystem*> systems) {
        ShowAndRestart(std::span(systems.begin(), systems.size()));
    }
    void StopAndHide(std::initializer_list<eng::ParticleSystem*> systems) {
        StopAndHide(std::span(systems.begin(), systems.size()));
    }
};

}  // namespace pellavine
