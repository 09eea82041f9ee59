#pragma once
// Plays one particle system (tap sparkle, snow, a flash).
#include "game/effects/vfx_controller_base.h"

namespace pellavine {

class SingleVFXController : public VFXControllerBase {
  public:
    eng::Ref<eng::ParticleSystem> ps;

    void Play(eng::SceneObject* parent = nullptr, bool isLoop1 = false);
    void Stop();
};

}  // namespace pellavine
