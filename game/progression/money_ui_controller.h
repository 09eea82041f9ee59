#pragma once
// The player's money on screen. Show() puts the stored value up at once; StartChangingMoney
// counts from an old value to a new one in about ten steps and ends on the stored value. The
// value is always stored before the count runs: the count only animates the display.
//
//   auto* c = obj->AddComponent<MoneyUIController>();  c->moneyTxt = label;
//   c->StartChangingMoney(1.0f, before, after);   // the (float, int, int) counter callback
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

class MoneyUIController : public eng::Component {
  public:
    eng::Ref<eng::Text> moneyTxt;

    void Show();  // the stored money
    // Over about `time` seconds of game time; a change of 9 or less shows the stored value.
    void StartChangingMoney(float time, int currentValue, int endValue);
    eng::Routine MoneyChanging(float time, int currentValue, int endValue);
    bool IsCounting() const { return static_cast<bool>(count_); }

  private:
    void Display(int value);
    eng::RoutineHandle count_;
};
