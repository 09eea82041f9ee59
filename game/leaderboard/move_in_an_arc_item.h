#pragma once
// One coin of the arc flight: it waits its turn, then turns half a circle while it flies to the
// target in in-expo easing, its trail appearing halfway, and hides on arrival.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace pellavine {

class MoveInAnArcItem : public eng::Component {
  public:
    static constexpr float kLift = 110;  // the coin starts below its source and lands above

    eng::Ref<eng::SceneObject> myRect;  // the coin (default: this object); child 0 its trail

    void Init(eng::Vec2 _start, eng::Vec2 _end, float duration, float angle, float delayTime);
    eng::Routine DelayShow(float time);

  private:
    eng::SceneObject* Coin() const { return myRect ? myRect.Get() : Owner(); }
    eng::SceneObject* Trail() const;
    eng::RoutineHandle trail_;
};

}  // namespace pellavine
