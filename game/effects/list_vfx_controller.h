#pragma once
// Plays a list of particle systems with one looping flag for all (confetti, coins).
#include <vector>

#include "game/effects/vfx_controller_base.h"

namespace pellavine {

class ListVFXController : public VFXControllerBase {
  public:
    std::vector<eng::Ref<eng::ParticleSystem>> ps;

    void Play(eng::SceneObject* parent = nullptr, bool isLoop = false);
    void Stop();

  private:
    std::vector<eng::ParticleSystem*> Systems() const;
};

}  // namespace pellavine
