#pragma once
// The player's money on screen. Show() puts the stored value up at once; StartChangingMoney
// counts from an old value to a new one in about ten steps and ends on the stored value. The
// value is always stored before the count runs: the count only animates the display.
//
//   auto* c = obj->AddComponent<MoneyUIController>();  c->moneyTxt = label;
//   c->StartChangingMoney(1.0f, before, after);   // the (float, int, int) counter callback
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "game/progression/stored_value_counter.h"

namespace pellavine {

class MoneyUIController : public StoredValueCounter {
  public:
    eng::Ref<eng::Text> moneyTxt;

    void Show() { ShowStored(); }  // the stored value
    // Over about `time` seconds of game time; a change of 9 or less shows the stored value.
    void StartChangingMoney(float time, int currentValue, int endValue) {
        StartCounting(time, currentValue, endValue);
    }
    eng::Routine MoneyChanging(float time, int currentValue, int endValue) {
        return Counting(time, currentValue, endValue);
    }

  protected:
    eng::Text* Label() const override { return moneyTxt.Get(); }
    bool StoredValue(int& value) const override;
};

}  // namespace pellavine
