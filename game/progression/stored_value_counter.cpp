/*
 * Shows a stored number on a label and keeps one counting routine at a time, whose handle also
 * tells whether a count is running.
 */
#include "game/progression/stored_value_counter.h"

#include <cstdlib>
#include <functional>
#include <string>

#include "game/progression/value_counter.h"

namespace pellavine {

void StoredValueCounter::Display(int value) {
    if (eng::Text* t = Label()) t->SetText(std::to_string(value));
}

void StoredValueCounter::ShowStored() {
    int value = 0;
    if (StoredValue(value)) Display(value);
}

void StoredValueCounter::StartCounting(float time, int currentValue, int endValue) {
    if (count_) StopRoutine(count_);
    count_ = {};
    // Widened to 64 bits so the difference cannot overflow; 100 to 109 jumps at once, 100 to 110
    // counts.
    if (std::llabs(static_cast<long long>(endValue) - currentValue) < 10) {
        ShowStored();
        return;
    }
    count_ = StartRoutine(Counting(time, currentValue, endValue));
}

eng::Routine StoredValueCounter::Counting(float time, int currentValue, int endValue) {
    std::function<void(int)> show = [this](int v) { Display(v); };
    std::function<void()> stored = [this] {
        ShowStored();
        // Clears the handle so IsCounting turns false once the stored value is up.
        count_ = {};
    };
    return pellavine::CountTowards(time, currentValue, endValue, std::move(show),
                                   std::move(stored));
}

}  // namespace pellavine
