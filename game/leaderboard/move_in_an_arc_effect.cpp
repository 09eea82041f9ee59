/*
 * Flies a batch of coins from one object to another and reports back through two callbacks.
 * StartEffect turns both ends into local points, hands each coin its own delay and starts two
 * timed routines, one for the counter and one for the completion. The coins, callbacks and routine
 * handles are shared by successive flights, so a new start replaces whatever the previous one left
 * pending. The builder fills the coin list and the scratch rectangle that StartEffect relies on.
 */
#include "game/leaderboard/move_in_an_arc_effect.h"

#include <algorithm>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "game/core/guarded.h"
#include "game/core/ui_tree.h"
#include "game/leaderboard/move_in_an_arc_item.h"
#include "game/sound/sound_manager.h"

namespace pellavine {

eng::Vec2 MoveInAnArcEffect::LocalPoint(eng::SceneObject* o) {
    eng::SceneObject* temp = tempRect.Get();
    // A missing object yields the zero point instead of failing, so a flight then starts or ends
    // at the origin.
    if (!o || !temp || !Owner()) return {};
    // Through the scratch rectangle: parented to the object at its pivot, then brought home.
    temp->SetParent(o);
    temp->transform.anchorMin = temp->transform.anchorMax = {0.5f, 0.5f};
    temp->transform.anchoredPosition = {0, 0};
    const eng::Vec2 world = temp->WorldPosition();
    temp->SetParent(Owner());
    // The world position was read before the move back, because changing the parent changes what
    // the anchored position is measured from.
    temp->SetWorldPosition(world);
    return temp->transform.anchoredPosition;
}

void MoveInAnArcEffect::StartEffect(int currentValue, int targetValue,
                                    eng::SceneObject* sourceTrans, eng::SceneObject* targetTrans,
                                    int amount, CounterAct act, Action _completedAct) {
    myAct = std::move(act);
    completedAct = std::move(_completedAct);
    // Coins from an earlier flight may still be showing, and a smaller batch would not touch all
    // of them.
    for (const auto& it : lstItem)
        if (MoveInAnArcItem* item = it.Get(); item && item->Owner())
            item->Owner()->SetActive(false);
    if (Owner()) Owner()->SetActive(true);
    const eng::Vec2 source = LocalPoint(sourceTrans);
    const eng::Vec2 target = LocalPoint(targetTrans);
    // A zero or negative amount flies no coins, but the counter and the completion are still
    // scheduled.
    const int n = std::max(0, std::min(static_cast<int>(lstItem.size()), amount));
    const eng::Vec2 d = target - source;
    // Speed is constant, so time follows distance: 1500 units take 1.5 s. The coins' vertical lift
    // is not counted.
    const float duration = std::sqrt(d.x * d.x + d.y * d.y) / kUnitsPerSecond;
    for (int i = 0; i < n; ++i) {
        // Neighbouring coins turn in opposite directions, and coin i leaves i * 0.1 s after the
        // first.
        if (MoveInAnArcItem* item = lstItem[static_cast<size_t>(i)].Get())
            item->Init(source, target, duration, i % 2 == 1 ? 180.0f : -180.0f,
                       kGap * static_cast<float>(i));
    }
    // The time between the first and the last start: 15 coins give 14 * 0.1 = 1.4 s.
    const float spread = static_cast<float>(std::max(0, n - 1)) * kGap;
    // Timers of an earlier flight would otherwise fire with the callbacks just stored.
    if (act_) StopRoutine(act_);
    if (done_) StopRoutine(done_);
    act_ = StartRoutine(DelayMyAction(duration, spread, currentValue, targetValue));
    // For 15 coins and a 1.5 s flight this waits 1.4 + 0.7 * 1.5 = 2.45 s.
    done_ = StartRoutine(DelayCompletedAction(spread + kLastLanding * duration));
}

eng::Routine MoveInAnArcEffect::DelayMyAction(float delayTime, float time, int currentValue,
                                              int endValue) {
    co_await eng::WaitSeconds{delayTime};
    // The wait is over, so the handle is cleared and a later StartEffect has nothing stale to
    // stop.
    act_ = {};
    if (myAct) Guarded("Coin flight: the counter", [&] { myAct(time, currentValue, endValue); });
    Guarded("Coin flight: the sound", [] {
        if (SoundManager* s = SoundManager::Instance()) s->PlaySound("Collect");
    });
}

eng::Routine MoveInAnArcEffect::DelayCompletedAction(float time) {
    co_await eng::WaitSeconds{time};
    done_ = {};
    // Runs from a copy, since the callback may start another flight and so replace completedAct
    // while it is still executing.
    Action act = completedAct;
    if (act) Guarded("Coin flight: the completion", act);
}

MoveInAnArcEffect* BuildMoveInAnArcEffect(eng::SceneObject& parent, int coins) {
    eng::SceneObject* root = parent.CreateChild("RewardMoney");
    ui::Stretch(root);
    eng::Engine* e = eng::Engine::Current();
    auto* assets = e ? &e->GetService<eng::AssetStore>() : nullptr;
    const eng::Sprite* coinSp = assets ? assets->LoadSprite("Home/IconCoin") : nullptr;
    const eng::Sprite* trailSp = assets ? assets->LoadSprite("Leaderboard/CoinTrail") : nullptr;
    if (!coinSp) eng::log::Warn("Coin flight: no picture Home/IconCoin");
    auto* effect = root->AddComponent<MoveInAnArcEffect>();
    for (int i = 0; i < coins; ++i) {
        eng::SceneObject* coin = ui::Child(root, "Coin", {0, 0}, {84, 84});
        // The trail first: it is the coin's child 0 and draws behind the coin's face.
        eng::SceneObject* trail = ui::Child(coin, "Trail", {0, -46}, {60, 110});
        auto* trailImg = trail->AddComponent<eng::Image>();
        trailImg->SetSprite(trailSp);
        if (!trailSp) trailImg->color = eng::Color::FromBytes(255, 236, 150, 140);
        trailImg->raycastTarget = false;
        trail->SetActive(false);
        eng::SceneObject* face = ui::Child(coin, "Face", {0, 0}, {84, 84});
        auto* img = face->AddComponent<eng::Image>();
        img->SetSprite(coinSp);
        if (!coinSp) img->color = eng::Color::FromBytes(255, 205, 70);
        img->raycastTarget = false;
        auto* item = coin->AddComponent<MoveInAnArcItem>();
        item->myRect = coin;
        // The length of this list is the upper limit on coins per flight.
        effect->lstItem.push_back(item);
        coin->SetActive(false);
    }
    // Scratch object for LocalPoint, which moves it under other objects and back; without it every
    // point comes out as zero.
    eng::SceneObject* temp = ui::Child(root, "Temp", {0, 0}, {0, 0});
    effect->tempRect = temp;
    root->SetActive(false);
    return effect;
}

}  // namespace pellavine
