#pragma once
// Deferred actions run by a component's routines; they end, uncalled, with the owner.
//
//   DelayActions::Start(*this, 2, [] { ... });      // at the end of the next frame
//   DelayActions::Start(*this, 0.5f, [] { ... });   // after 0.5 s of real time
//
// A failure the action raises is logged once; later actions go on.
#include <functional>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace pellavine {

namespace DelayActions {

using Action = std::function<void()>;

// frame <= 0 runs `act` before returning; frame = 1 at the end of this frame (after drawing);
// frame = n at the end of the (n-1)th frame after this one.
void Start(eng::Component& owner, int frame, Action act);
// Real (wall-clock) seconds: ignores the time scale.
void Start(eng::Component& owner, float time, Action act);
// A double literal (0.5) means seconds too, rather than an ambiguous call.
inline void Start(eng::Component& owner, double time, Action act) {
    Start(owner, static_cast<float>(time), std::move(act));
}

eng::Routine DelayActionAfterXFrame(int frame, Action act);
eng::Routine DelayActionAfterXSeconds(float time, Action act);

}  // namespace DelayActions

}  // namespace pellavine
