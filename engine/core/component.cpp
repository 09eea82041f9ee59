/*
 * Switches components on and off at run time and passes routine and destroy requests to the
 * current engine. The live flag ties it together: SetEnabled moves it along with the engine's live
 * list, and StartRoutine refuses work without it.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/guarded_hook.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace eng {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || destroyed_) return;
    if (!(owner_->InScene() && owner_->ActiveInHierarchy())) return;
    Engine* e = Engine::Current();
    if (!e) return;
    if (enabled && !live_) {
        if (!awoken_) {
            awoken_ = true;
            GuardedHook("Awake", this, [&] { Awake(); });
        }
        // Awake may itself have disabled the component, or disabled and enabled it again, so the
        // state is read afresh.
        if (enabled_ && !live_ && !destroyed_) {
            live_ = true;
            e->OnComponentLive(this);
            GuardedHook("OnEnable", this, [&] { OnEnable(); });
        }
    } else if (!enabled && live_) {
        // Cleared before the hook runs, so OnDisable cannot start a routine on a component that is
        // going down.
        live_ = false;
        e->OnComponentUnlive(this);
        GuardedHook("OnDisable", this, [&] { OnDisable(); });
        if (hasRoutines_) StopAllRoutines();
    }
}

RoutineHandle Component::StartRoutine(Routine r) {
    if (!live_) {
        log::Warn("routine not started: component of '" +
                  (owner_ ? owner_->Name() : std::string("?")) + "' is inactive");
        return {};
    }
    Engine* e = Engine::Current();
    if (!e) return {};
    hasRoutines_ = true;
    return e->Routines().Start(Id(), std::move(r));
}

void Component::StopRoutine(RoutineHandle h) {
    if (Engine* e = Engine::Current()) e->Routines().Stop(h);
}

void Component::StopAllRoutines() {
    if (Engine* e = Engine::Current()) e->Routines().StopAll(Id());
}

void Component::Destroy() {
    if (destroyRequested_) return;
    // Makes repeated calls queue the component only once.
    destroyRequested_ = true;
    if (Engine* e = Engine::Current()) e->QueueDestroy(this);
}

}  // namespace eng
