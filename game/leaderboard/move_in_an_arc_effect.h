#pragma once
// The coin flight of a claimed reward: up to as many coins as the effect owns leave the source
// 0.1 s apart in spinning arcs; when the first lands the counter starts counting over the time
// the others still need, and the completion comes once the last has landed.
//
//   effect->StartEffect(before, after, source, moneyIcon, 15,
//       [money](float t, int from, int to) { money->StartChangingMoney(t, from, to); },
//       [] { done });
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace pellavine {

class MoveInAnArcItem;

class MoveInAnArcEffect : public eng::Component {
  public:
    using CounterAct = std::function<void(float time, int current, int target)>;
    using Action = std::function<void()>;
    static constexpr float kGap = 0.1f;  // between two coins leaving
    static constexpr float kUnitsPerSecond = 1000;
    static constexpr float kLastLanding = 0.7f;  // share of a flight after the last start

    eng::Ref<eng::SceneObject> tempRect;
    std::vector<eng::Ref<MoveInAnArcItem>> lstItem;
    CounterAct myAct;
    Action completedAct;

    void StartEffect(int currentValue, int targetValue, eng::SceneObject* sourceTrans,
                     eng::SceneObject* targetTrans, int amount, CounterAct act,
                     Action _completedAct);
    eng::Routine DelayMyAction(float delayTime, float time, int currentValue, int endValue);
    eng::Routine DelayCompletedAction(float time);

    // A scene object's pivot in this effect's anchored coordinates.
    eng::Vec2 LocalPoint(eng::SceneObject* o);

  private:
    eng::RoutineHandle act_, done_;
};

// The effect's objects: a full-screen layer under `parent` with `coins` coins (each with a
// trail), inactive. The coin picture is "Home/IconCoin".
MoveInAnArcEffect* BuildMoveInAnArcEffect(eng::SceneObject& parent, int coins);

}  // namespace pellavine
