/*
 * Runs one coin's flight: Init places the coin and starts two tweens together with a timer that
 * shows the trail. Init may be called again during a flight, so it first clears what the previous
 * call left running.
 */
#include "game/leaderboard/move_in_an_arc_item.h"

#include "engine/tween/tween_system.h"

namespace pellavine {

eng::SceneObject* MoveInAnArcItem::Trail() const {
    eng::SceneObject* coin = Coin();
    if (!coin || coin->Children().empty()) return nullptr;
    return coin->Children().front().get();
}

void MoveInAnArcItem::Init(eng::Vec2 _start, eng::Vec2 _end, float duration, float angle,
                           float delayTime) {
    eng::SceneObject* coin = Coin();
    if (!coin) return;
    auto& tw = eng::Tweens();
    // An old tween would keep pulling the coin, and its completion could hide it in mid-flight.
    tw.KillTweensOf(coin);
    coin->transform.anchoredPosition = {_start.x, _start.y - kLift};
    coin->transform.localEulerAngles = {0, 0, 0};
    if (eng::SceneObject* t = Trail()) t->SetActive(false);
    coin->SetActive(true);
    if (Owner() && Owner() != coin) Owner()->SetActive(true);

    // Captured as a Ref, so the completion can find the coin gone.
    eng::Ref<eng::SceneObject> ref = coin;
    tw.RotateZ(coin, angle, duration).SetDelay(delayTime).SetEase(eng::Ease::InExpo);
    tw.AnchorPos(coin, {_end.x, _end.y + kLift}, duration)
        .SetDelay(delayTime)
        .SetEase(eng::Ease::InExpo)
        .OnComplete([ref] {
            if (eng::SceneObject* c = ref.Get()) c->SetActive(false);
        });
    if (trail_) StopRoutine(trail_);
    // A delay of 0.2 s and a flight of 1.5 s show the trail after 0.95 s.
    trail_ = StartRoutine(DelayShow(delayTime + 0.5f * duration));
}

eng::Routine MoveInAnArcItem::DelayShow(float time) {
    co_await eng::WaitSeconds{time};
    trail_ = {};
    eng::SceneObject* coin = Coin();
    if (eng::SceneObject* t = Trail(); t && coin && coin->ActiveSelf()) t->SetActive(true);
}

}  // namespace pellavine
