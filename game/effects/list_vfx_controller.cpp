/*
 * Runs any number of particle systems as one effect, passing them to the base class as plain
 * pointers.
 */
#include "game/effects/list_vfx_controller.h"

namespace pellavine {

std::vector<eng::ParticleSystem*> ListVFXController::Systems() const {
    std::vector<eng::ParticleSystem*> out;
    out.reserve(ps.size());
    // An empty reference goes in as null; the base class skips it.
    for (auto& p : ps) out.push_back(p.Get());
    return out;
}

void ListVFXController::Play(eng::SceneObject* parent, bool isLoop) {
    MoveUnder(parent);
    for (auto& p : ps) SetLoop(p, isLoop);
    ShowAndRestart(Systems());
}

void ListVFXController::Stop() {
    StopAndHide(Systems());
}

}  // namespace pellavine
