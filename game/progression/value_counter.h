#pragma once
// The counting shared by the money and heart displays: from one value towards another in about
// ten visible steps, then the stored value (which may differ from `endValue` if it changed
// meanwhile). Waits are scaled game time.
#include <functional>

#include "engine/core/routine.h"

namespace pellavine {

// Step size of a count of |endValue - currentValue| = k: k / 10, and 1 below 10.
int CountStep(int currentValue, int endValue);

// show(v) displays v; showStored() displays the stored value. Counts only when the change is 10
// or more (the caller shows the stored value at once otherwise).
eng::Routine CountTowards(float time, int currentValue, int endValue, std::function<void(int)> show,
                          std::function<void()> showStored);

}  // namespace pellavine
