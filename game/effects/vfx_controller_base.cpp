/*
 * Common steps of the particle players, which hand in their systems on each call. Missing systems
 * and a missing owner are tolerated.
 */
#include "game/effects/vfx_controller_base.h"

namespace pellavine {

void VFXControllerBase::MoveUnder(eng::SceneObject* parent) {
    eng::SceneObject* self = Owner();
    // An object cannot become its own parent, so that case counts as no parent.
    if (!parent || !self || parent == self) return;
    self->SetParent(parent);
    self->transform.localScale = {1, 1, 1};
    self->transform.anchoredPosition = {0, 0};
}

void VFXControllerBase::SetLoop(const eng::Ref<eng::ParticleSystem>& ps, bool loop) {
    if (auto* p = ps.Get()) p->looping = loop;
}

void VFXControllerBase::ShowAndRestart(std::span<eng::ParticleSystem* const> systems) {
    if (Owner()) Owner()->SetActive(true);
    for (auto* ps : systems) {
        if (!ps) continue;
        // Stopping first makes a system that is still running begin again.
        ps->Stop(true);
        ps->Play();
    }
}

void VFXControllerBase::StopAndHide(std::span<eng::ParticleSystem* const> systems) {
    for (auto* ps : systems)
        if (ps) ps->Stop();
    if (Owner()) Owner()->SetActive(false);
}

}  // namespace pellavine
