#pragma once
// Plays three particle systems, each with its own looping.
#include "game/effects/vfx_controller_base.h"

namespace pellavine {

class TripleVFXController : public VFXControllerBase {
  public:
    eng::Ref<eng::ParticleSystem> ps1, ps2, ps3;

    void Play(eng::SceneObject* parent = nullptr, bool isLoop1 = false, bool isLoop2 = false,
              bool isLoop3 = false);
    void Stop();
};

}  // namespace pellavine
