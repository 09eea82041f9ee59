/*
 * Turns a callback into a routine on the owner that waits by frames or by real time, then runs it
 * through Guarded, so that an exception becomes a log line instead of reaching the scheduler.
 */
#include "game/core/delay_actions.h"

#include "game/core/guarded.h"

namespace pellavine {

namespace DelayActions {

eng::Routine DelayActionAfterXFrame(int frame, Action act) {
    for (int i = 0; i < frame; ++i) co_await eng::WaitForEndOfFrame{};
    Guarded("DelayActions: a deferred action", act);
}

eng::Routine DelayActionAfterXSeconds(float time, Action act) {
    co_await eng::WaitRealSeconds{time};
    Guarded("DelayActions: a deferred action", act);
}

void Start(eng::Component& owner, int frame, Action act) {
    // The routine holds the action as its own by-value parameter, so it outlives this call.
    owner.StartRoutine(DelayActionAfterXFrame(frame, std::move(act)));
}

void Start(eng::Component& owner, float time, Action act) {
    owner.StartRoutine(DelayActionAfterXSeconds(time, std::move(act)));
}

}  // namespace DelayActions

}  // namespace pellavine
