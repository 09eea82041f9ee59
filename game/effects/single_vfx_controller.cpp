/*
 * Runs one particle system as an effect: looping is set before the restart, and Stop also hides
 * the object.
 */
#include "game/effects/single_vfx_controller.h"

namespace pellavine {

void SingleVFXController::Play(eng::SceneObject* parent, bool isLoop1) {
    MoveUnder(parent);
    SetLoop(ps, isLoop1);
    ShowAndRestart({ps.Get()});
}

void SingleVFXController::Stop() {
    StopAndHide({ps.Get()});
}

}  // namespace pellavine
