/*
 * Animates rewards travelling to their counters. For hearts and coins, StartEffect converts both
 * ends of the flight into the controller's own space, and RandomItemPos sends the pooled icons out
 * to scattered points and on to the counter. Two deferrals then report back: one starts the
 * counting, the other runs the completion and hides the effect. The furniture key has its own
 * chain of tweens, from ShowEffect through a wiggle to Moving. Both controllers rely on their
 * owner being active and on AnchoredIn to find the target.
 */
#include "game/battle_result/reward_effect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/tween/tween_system.h"
#include "game/core/delay_actions.h"
#include "game/core/guarded.h"
#include "game/data/data_base_manager.h"
#include "game/sound/sound_manager.h"

namespace pellavine {

namespace {

float Uniform(std::mt19937& rng, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}

float Length(eng::Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

void Sound(const char* name, bool stop) {
    Guarded("Reward: a sound", [name, stop] {
        SoundManager* s = SoundManager::Instance();
        if (!s) return;
        if (stop)
            s->StopSound(name);
        else
            s->PlaySound(name);
    });
}

}  // namespace

// Finds where the centre of `o` lies in `space` by moving a scratch object: it is centred on `o`,
// its world position is read, and it is put back at that point under `space`. The anchors must be
// centred, since the result is measured from them. A null argument gives {0, 0}, and the scratch
// object stays a child of `space`.
eng::Vec2 AnchoredIn(eng::SceneObject* scratch, eng::SceneObject* space, eng::SceneObject* o) {
    if (!scratch || !space || !o) return {};
    scratch->SetParent(o);
    scratch->transform.anchorMin = scratch->transform.anchorMax = {0.5f, 0.5f};
    scratch->transform.anchoredPosition = {0, 0};
    const eng::Vec2 world = scratch->WorldPosition();
    scratch->SetParent(space);
    scratch->SetWorldPosition(world);
    return scratch->transform.anchoredPosition;
}

// --- one icon ---

void RewardEffectItem::SetData(eng::Vec2 startPos, eng::Vec2 _pos1, eng::Vec2 _pos2) {
    eng::SceneObject* r = myRect.Get();
    if (!r) return;
    // The icons are reused, so tweens from an earlier flight must end before the new start
    // position is set.
    eng::Tweens().KillTweensOf(r);
    r->transform.anchoredPosition = startPos;
    r->transform.localScale = {0, 0, 0};
    pos1 = _pos1;
    pos2 = _pos2;
    // Serves items that were given no generator; those started by RandomItemPos use the
    // controller's.
    static std::mt19937 fallback{std::random_device{}()};
    delayTime = Uniform(rng ? *rng : fallback, 0.05f, 0.12f);
    // Durations grow with distance, and the first leg is much slower per pixel than the second:
    // 200 pixels out take 0.5 seconds, 800 pixels to the counter 0.36.
    time1 = Length(startPos - pos1) * 2.5f / 1000;
    time2 = Length(pos2 - pos1) * 0.45f / 1000;
    size1 = {1, 1, 1};
    r->SetActive(true);
    if (Owner() != r && Owner()) Owner()->SetActive(true);
}

void RewardEffectItem::StartMoving() {
    eng::SceneObject* r = myRect.Get();
    if (!r) return;
    auto& tw = eng::Tweens();
    eng::Ref<eng::SceneObject> ref = r;
    // The second leg's values are copied, so the completion needs just the moving object and not
    // this item.
    const eng::Vec2 p2 = pos2;
    const eng::Vec3 s2 = size2;
    const float t2 = time2;
    // Scale and movement share delay and duration, so the icon reaches full size as it arrives at
    // the first point.
    tw.Scale(r, size1, time1).SetDelay(delayTime);
    tw.AnchorPos(r, pos1, time1).SetDelay(delayTime).OnComplete([ref, p2, s2, t2] {
        eng::SceneObject* o = ref.Get();
        if (!o) return;
        eng::Tweens().Scale(o, s2, t2).SetDelay(kPause);
        eng::Tweens().AnchorPos(o, p2, t2).SetDelay(kPause).OnComplete([ref] {
            if (eng::SceneObject* x = ref.Get()) x->SetActive(false);
        });
    });
}

// --- the fly-in ---

void RewardEffectController::StartDelayAction(float time, Action act) {
    DelayActions::Start(*this, time, std::move(act));
}

// The argument's type picks the overload: an int counts frames, a float is a time. A literal
// without the f changes the meaning of the delay.
void RewardEffectController::StartDelayAction(int frame, Action act) {
    DelayActions::Start(*this, frame, std::move(act));
}

void RewardEffectController::Hide() {
    if (Owner()) Owner()->SetActive(false);
}

void RewardEffectController::StartEffect(int _currentValue, int _targetValue,
                                         eng::SceneObject* startTrans,
                                         eng::SceneObject* finishTrans, int amountItem,
                                         CounterAct act, Action _completedAct) {
    // A total that does not grow is not animated, and neither callback is called.
    if (_currentValue >= _targetValue) {
        Hide();
        return;
    }
    currentValue = _currentValue;
    targetValue = _targetValue;
    const eng::Vec2 start = AnchoredIn(tempRect.Get(), Owner(), startTrans);
    const eng::Vec2 finish = AnchoredIn(tempRect.Get(), Owner(), finishTrans);
    myAct = std::move(act);
    completedAct = std::move(_completedAct);
    // Activated before RandomItemPos starts its deferrals, because they run on this component and
    // end when its object is hidden.
    if (Owner()) Owner()->SetActive(true);
    RandomItemPos(start, finish, amountItem);
}

// Spreads the icons around the controller's centre. Each radius keeps at least kRadiusGap from the
// one before, so neighbours do not form an even ring. If the last radius were 200 and the gap 50,
// the next would lie below 150 or above 250, within the bounds.
void RewardEffectController::RandomItemPos(eng::Vec2 startPos, eng::Vec2 targetPos,
                                           int amountItem) {
    float maxT = 0, minT = 9999;
    lastRValue = -1;
    isInf = true;
    lastRadii.clear();
    float theta = static_cast<float>(std::uniform_int_distribution<int>(0, 179)(rng));
    for (size_t i = 0; i < lstItem.size(); ++i) {
        RewardEffectItem* item = lstItem[i].Get();
        if (!item) continue;
        if (static_cast<int>(i) >= amountItem) {
            if (eng::SceneObject* r = item->myRect.Get()) r->SetActive(false);
            continue;
        }
        float r = 0;
        if (lastRValue < 0) {
            r = Uniform(rng, kRadiusMin, kRadiusMax);
        } else {
            const bool hasLow = lastRValue - kRadiusGap > kRadiusMin;
            const bool hasHigh = lastRValue + kRadiusGap < kRadiusMax;
            const float low = hasLow ? Uniform(rng, kRadiusMin, lastRValue - kRadiusGap) : 0;
            const float high = hasHigh ? Uniform(rng, lastRValue + kRadiusGap, kRadiusMax) : 0;
            if (hasLow && hasHigh) {
                // With room on both sides, isInf chooses the side and is flipped, so successive
                // two-sided choices alternate. It starts as true, which makes the first of them go
                // inward.
                if (!isInf) {
                    r = high;
                    isInf = true;
                } else {
                    r = low;
                    isInf = false;
                }
            } else if (hasLow) {
                r = low;
                isInf = true;
            } else if (hasHigh) {
                r = high;
                isInf = false;
            } else {
                r = Uniform(rng, kRadiusMin, kRadiusMax);  // cannot happen with these bounds
            }
        }
        const float rad = theta * std::numbers::pi_v<float> / 180;
        item->rng = &rng;
        item->SetData(startPos, {std::cos(rad) * r, std::sin(rad) * r}, targetPos);
        item->StartMoving();
        const float t = item->GetDelayTime() + item->GetTime1() + item->GetTime2();
        maxT = std::max(maxT, t);
        minT = std::min(minT, t);
        // Steps of 20 to 28 degrees take 25 icons through 480 to 672 degrees, more than one full
        // turn, so the whole circle is covered from whichever angle came first.
        theta += Uniform(rng, 20, 28);
        lastRValue = r;
        lastRadii.push_back(r);
    }
    // With no icon placed, minT is still 9999 and maxT 0. Lowering minT makes both deferrals due
    // at once instead of leaving the counter waiting.
    if (minT > maxT) minT = maxT;  // no icon
    eng::Ref<RewardEffectController> self = this;
    // The counter gets the gap between the shortest and the longest flight as its duration. With
    // 0.6 and 1.0 seconds it starts at 0.6 and counts for 0.4.
    StartDelayAction(minT, [self, span = maxT - minT] {
        RewardEffectController* s = self.Get();
        if (!s) return;
        if (s->myAct)
            Guarded("Reward: the counter",
                    [&] { s->myAct(span, s->currentValue, s->targetValue); });
        Sound("Collect", true);
        Sound("Collect", false);
    });
    StartDelayAction(maxT, [self] {
        RewardEffectController* s = self.Get();
        if (!s) return;
        Sound("Collect", true);
        // Copied out of the member because the completion may start another effect, which would
        // replace completedAct while it is running. The Ref is checked again afterwards in case
        // the controller is gone.
        Action done = s->completedAct;
        // The completion first: hiding ends the deferral this runs in.
        Guarded("Reward: the completion", done);
        if (RewardEffectController* again = self.Get()) again->Hide();
    });
}

// --- the key ---

void RewardKeyController::ShowKeys() {
    DataBaseManager* db = DataBaseManager::Instance();
    if (eng::Text* t = keyTxt.Get()) t->SetText(std::to_string(db ? db->GetFurnitureKeys() : 0));
}

void RewardKeyController::SetDefault() {
    ShowKeys();
    if (eng::SceneObject* e = keyEff.Get()) e->transform.localScale = {0, 0, 0};
    if (eng::SceneObject* r = keyRect.Get()) r->transform.anchoredPosition = kOut;
    if (Owner()) Owner()->SetActive(true);
}

void RewardKeyController::Hide() {
    if (Owner()) Owner()->SetActive(false);
}

void RewardKeyController::MovingIn() {
    if (eng::SceneObject* r = keyRect.Get()) eng::Tweens().AnchorPos(r, kIn, 0.5f);
}

// Plays the key's entrance: it grows to 2.35 in 0.5 seconds, settles to 2.0, and starts to wiggle
// 0.5 seconds after the growth ends. The three turns take 0.33 seconds, so Moving begins about
// 1.33 seconds after the call.
void RewardKeyController::ShowEffect(Action completedAct) {
    eng::SceneObject* e = keyEff.Get();
    if (!e) return;
    auto& tw = eng::Tweens();
    eng::Image* img = e->GetComponent<eng::Image>();
    tw.KillTweensOf(e);
    // The fade belongs to the image and the movement to the object, so each has its own tweens to
    // kill.
    if (img) tw.KillTweensOf(img);
    e->transform.anchoredPosition = {0, 0};
    e->transform.localScale = {0, 0, 0};
    e->transform.localEulerAngles = {0, 0, 0};
    e->SetActive(true);
    if (img) {
        img->color.a = 0;
        eng::Ref<eng::Image> ref = img;
        tw.Alpha(
            img, [ref] { return ref ? ref->color.a : 1.0f; },
            [ref](float a) {
                if (eng::Image* i = ref.Get()) i->color.a = a;
            },
            1.0f, 0.5f);
    }
    if (eng::SceneObject* r = keyRect.Get()) tw.AnchorPos(r, kIn, 0.5f);
    eng::Ref<eng::SceneObject> ref = e;
    eng::Ref<RewardKeyController> self = this;
    tw.Scale(e, 2.35f, 0.5f).OnComplete([ref, self, completedAct] {
        eng::SceneObject* o = ref.Get();
        if (!o) return;
        eng::Tweens().Scale(o, 2.0f, 0.3f);
        // The wiggle, after half a second.
        eng::Tweens().DelayedCall(o, 0.5f, [ref, self, completedAct] {
            eng::SceneObject* k = ref.Get();
            if (!k) return;
            eng::Tweens().RotateZ(k, 15, 0.1f).OnComplete([ref, self, completedAct] {
                eng::SceneObject* k2 = ref.Get();
                if (!k2) return;
                eng::Tweens().RotateZ(k2, -15, 0.15f).OnComplete([ref, self, completedAct] {
                    eng::SceneObject* k3 = ref.Get();
                    if (!k3) return;
                    eng::Tweens().RotateZ(k3, 0, 0.08f).OnComplete([self, completedAct] {
                        if (RewardKeyController* s = self.Get()) s->Moving(completedAct);
                    });
                });
            });
        });
    });
}

void RewardKeyController::Moving(Action completedAct) {
    eng::SceneObject* e = keyEff.Get();
    if (!e) return;
    // Measured now and not in ShowEffect: the counter needed 0.5 seconds to slide in, and a target
    // taken earlier would point at where its icon was before.
    const eng::Vec2 target = AnchoredIn(tempRect.Get(), Owner(), fakeRect.Get());
    auto& tw = eng::Tweens();
    tw.Scale(e, 1.0f, 0.75f);
    eng::Ref<RewardKeyController> self = this;
    tw.AnchorPos(e, target, 0.75f).OnComplete([self, completedAct] {
        RewardKeyController* s = self.Get();
        if (!s) return;
        if (eng::SceneObject* k = s->keyEff.Get()) k->SetActive(false);
        // Read again as the key lands, so the number changes at the moment of contact.
        s->ShowKeys();
        eng::SceneObject* fake = s->fakeRect.Get();
        if (!fake) return;
        eng::Ref<eng::SceneObject> f = fake;
        // The icon pulses to 1.25 and back before the counter leaves. The completion is called as
        // the counter starts to slide out, not after it has gone.
        eng::Tweens().Scale(fake, 1.25f, 0.5f).OnComplete([f, self, completedAct] {
            eng::SceneObject* x = f.Get();
            if (!x) return;
            eng::Tweens().Scale(x, 1.0f, 0.3f).OnComplete([self, completedAct] {
                RewardKeyController* s2 = self.Get();
                if (!s2) return;
                if (eng::SceneObject* r = s2->keyRect.Get())
                    eng::Tweens().AnchorPos(r, kOut, 0.35f);
                Guarded("Reward: the key's completion", completedAct);
            });
        });
    });
}

}  // namespace pellavine
