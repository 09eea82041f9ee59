/*
 * Walks a displayed number towards its target in even timed steps, then leaves the last word to
 * the stored value.
 */
#include "game/progression/value_counter.h"

#include <cstdlib>

namespace pellavine {

int CountStep(int currentValue, int endValue) {
    const long long k = std::llabs(static_cast<long long>(endValue) - currentValue);
    return k < 10 ? 1 : static_cast<int>(k / 10);
}

eng::Routine CountTowards(float time, int currentValue, int endValue, std::function<void(int)> show,
                          std::function<void()> showStored) {
    long long current = currentValue;
    show(currentValue);
    const long long k = std::llabs(static_cast<long long>(endValue) - currentValue);
    const long long step = CountStep(currentValue, endValue);
    // Shares the time by distance: 0 to 100 in 1 second gives steps of 10 and waits of 0.1 second.
    const float wait = k > 0 ? time / static_cast<float>(k) * static_cast<float>(step) : 0;
    auto left = [&] { return std::llabs(endValue - current); };
    if (current < endValue) {
        // Stops a step or less short, so it never overshoots: 0 to 100 counts up to 90, and
        // showStored fills in the rest.
        while (step < left() && current < endValue) {
            co_await eng::WaitSeconds{wait};
            current += step;
            show(static_cast<int>(current));
        }
    } else {
        while (step < left() && current > endValue) {
            co_await eng::WaitSeconds{wait};
            current -= step;
            show(static_cast<int>(current));
        }
    }
    showStored();
}

}  // namespace pellavine
