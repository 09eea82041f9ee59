/*
 * Shows one side's points, either set at once or counted up or down by a routine. SetPoint and
 * StartChangingPoint both stop the running count first, so two counts never write to the text in
 * turn. During a count `point` already holds the end value, while the text is still on its way
 * there.
 */
#include "game/battle/battle_point_ui_controller.h"

#include <cstdlib>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"
#include "game/core/guarded.h"

namespace pellavine {

void BattlePointUIController::SetPoint(int _point) {
    StopRoutine(count_);
    count_ = {};
    point = _point;
    Show();
}

void BattlePointUIController::Show() {
    if (eng::Text* t = pointTxt.Get()) t->SetText(std::to_string(point));
}

void BattlePointUIController::StartChangingPoint(bool _isPlayer, float time, int currentValue,
                                                 int endValue) {
    isPlayer = _isPlayer;
    point = endValue;
    StopRoutine(count_);
    count_ = {};
    // An inactive counter starts no count: `point` has the new value, but the text stays as it was
    // until Show runs.
    if (IsActiveAndEnabled()) count_ = StartRoutine(PointChanging(time, currentValue, endValue));
}

void BattlePointUIController::ScaleUpText() {
    eng::Text* t = pointTxt.Get();
    eng::SceneObject* o = t ? t->Owner() : nullptr;
    if (!o) return;
    eng::Tweens().KillTweensOf(o);
    eng::Ref<eng::SceneObject> ref = o;
    eng::Tweens().Scale(o, 2.0f, kPulseUp).OnComplete([ref] {
        if (eng::SceneObject* x = ref.Get()) eng::Tweens().Scale(x, 1.0f, kPulseDown);
    });
}

eng::Routine BattlePointUIController::PointChanging(float time, int currentValue, int endValue) {
    isChanging = true;
    const int k = std::abs(endValue - currentValue);
    if (k == 0) co_return;  // nothing to count; the flag stays as it is
    const int dir = endValue > currentValue ? 1 : -1;
    int current = currentValue;
    // Spreads the time over the distance: 0 to 60 in 3.25 s waits about 0.054 s a step. The loop
    // ends one short, so onStep last reports 59 and Show writes the 60 straight after.
    const float wait = time / static_cast<float>(k);
    while (std::abs(endValue - current) > 1) {
        co_await eng::WaitSeconds{wait};
        current += dir;
        if (eng::Text* t = pointTxt.Get()) t->SetText(std::to_string(current));
        if (onStep) Guarded("Points: a step", [&] { onStep(isPlayer, current); });
    }
    Show();
    isChanging = false;
    if (eng::Text* t = pointTxt.Get(); t && t->Owner()) {
        eng::Tweens().KillTweensOf(t->Owner());
        eng::Tweens().Scale(t->Owner(), 1.0f, kSettle);
    }
}

}  // namespace pellavine
