/*
 * Runs two particle systems as one effect: Play sets each one's looping before both restart, and
 * Stop ends both.
 */
#include "game/effects/double_vfx_controller.h"

namespace pellavine {

void DoubleVFXController::Play(eng::SceneObject* parent, bool isLoop1, bool isLoop2) {
    MoveUnder(parent);
    SetLoop(ps1, isLoop1);
    SetLoop(ps2, isLoop2);
    ShowAndRestart({ps1.Get(), ps2.Get()});
}

void DoubleVFXController::Stop() {
    StopAndHide({ps1.Get(), ps2.Get()});
}

}  // namespace pellavine
