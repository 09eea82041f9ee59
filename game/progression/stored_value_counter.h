#pragma once
// What the money and heart displays share: a label that shows a stored value, and a count from
// an old value to a new one in about ten steps that ends on the stored value. The value is always
// stored before the count runs: the count only animates the display.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

namespace pellavine {

class StoredValueCounter : public eng::Component {
  public:
    bool IsCounting() const { return static_cast<bool>(count_); }

  protected:
    virtual eng::Text* Label() const = 0;
    // The stored value, read afresh; false (and nothing shown) when there is no store manager.
    virtual bool StoredValue(int& value) const = 0;

    void ShowStored();
    // Over about `time` seconds of game time; a change of 9 or less shows the stored value.
    void StartCounting(float time, int currentValue, int endValue);
    eng::Routine Counting(float time, int currentValue, int endValue);

  private:
    void Display(int value);
    eng::RoutineHandle count_;
};

}  // namespace pellavine
