#pragma once
// The player's hearts on screen. Show() puts the stored value up at once; StartChangingHeart
// counts from an old value to a new one in about ten steps and ends on the stored value. The
// value is always stored before the count runs: the count only animates the display.
//
//   auto* c = obj->AddComponent<HeartUIController>();  c->heartTxt = label;
//   c->StartChangingHeart(1.0f, before, after);   // the (float, int, int) counter callback
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "game/progression/stored_value_counter.h"

namespace pellavine {

class HeartUIController : public StoredValueCounter {
  public:
    eng::Ref<eng::Text> heartTxt;

    void Show() { ShowStored(); }  // the stored value
    // Over about `time` seconds of game time; a change of 9 or less shows the stored value.
    void StartChangingHeart(float time, int currentValue, int endValue) {
        StartCounting(time, currentValue, endValue);
    }
    eng::Routine HeartChanging(float time, int currentValue, int endValue) {
        return Counting(time, currentValue, endValue);
    }

  protected:
    eng::Text* Label() const override { return heartTxt.Get(); }
    bool StoredValue(int& value) const override;
};

}  // namespace pellavine
