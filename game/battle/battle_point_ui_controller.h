#pragma once
// One side's point counter on the battle display: shows a value, or counts towards one a point
// at a time, telling the scoring screen each step (`onStep`) so it can move its bar.
//
//   counter->SetPoint(0);
//   counter->StartChangingPoint(true, 3.25f, 0, 60);   // the text ends at 60
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {
class Text;
}

namespace pellavine {

class BattlePointUIController : public eng::Component {
  public:
    static constexpr float kPulseUp = 0.25f, kPulseDown = 0.2f, kSettle = 0.15f;

    eng::Ref<eng::Text> pointTxt;
    int point = 0;  // the value the counter is heading for
    bool isPlayer = false;
    bool isChanging = false;
    // Each step of a count: which side, and the value it reached (the scoring screen keeps it
    // and resizes its bar).
    std::function<void(bool isPlayer, int value)> onStep;

    void SetPoint(int _point);  // stops a running count and shows the value
    void Show();                // text = point
    void StartChangingPoint(bool _isPlayer, float time, int currentValue, int endValue);
    void ScaleUpText();  // to 2, then back to 1
    eng::Routine PointChanging(float time, int currentValue, int endValue);

  private:
    eng::RoutineHandle count_;
};

}  // namespace pellavine
