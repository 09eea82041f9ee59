/*
 * Runs three particle systems as one effect: each gets its own looping flag, then all restart
 * together and later stop together.
 */
#include "game/effects/triple_vfx_controller.h"

namespace pellavine {

void TripleVFXController::Play(eng::SceneObject* parent, bool isLoop1, bool isLoop2, bool isLoop3) {
    MoveUnder(parent);
    SetLoop(ps1, isLoop1);
    SetLoop(ps2, isLoop2);
    SetLoop(ps3, isLoop3);
    ShowAndRestart({ps1.Get(), ps2.Get(), ps3.Get()});
}

void TripleVFXController::Stop() {
    StopAndHide({ps1.Get(), ps2.Get(), ps3.Get()});
}

}  // namespace pellavine
