#include "game/core/delay_actions.h"

namespace pellavine {

namespace DelayActions {

namespace {
void CallSwallowing(const Action& act) {
    if (!act) return;
    try {
        act();
    } catch (...) {
        // dropped on purpose: a failing deferred action must not stop the game
    }
}
}  // namespace

eng::Routine DelayActionAfterXFrame(int frame, Action act) {
    for (int i = 0; i < frame; ++i) co_await eng::WaitForEndOfFrame{};
    CallSwallowing(act);
}

eng::Routine DelayActionAfterXSeconds(float time, Action act) {
    co_await eng::WaitRealSeconds{time};
    CallSwallowing(act);
}

void Start(eng::Component& owner, int frame, Action act) {
    owner.StartRoutine(DelayActionAfterXFrame(frame, std::move(act)));
}

void Start(eng::Component& owner, float time, Action act) {
    owner.StartRoutine(DelayActionAfterXSeconds(time, std::move(act)));
}

}  // namespace DelayActions

}  // namespace pellavine
