#pragma once
// The fly-in of a payout: icons burst out of the reward panel on alternating near and far
// radii, pause, then fly into their counter; the counter counts while they land. And the
// furniture key of a win: it pops up, wiggles and flies into the key counter.
//
//   hearts->StartEffect(before, after, panel, heartIcon, 25,
//       [c](float t, int from, int to) { c->StartChangingHeart(t, from, to); }, [] { done });
#include <functional>
#include <random>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace pellavine {

// Where a scene object's pivot lies in `space`'s anchored coordinates, found through a scratch
// rectangle parented to the object and brought back under `space`.
eng::Vec2 AnchoredIn(eng::SceneObject* scratch, eng::SceneObject* space, eng::SceneObject* o);

class RewardEffectItem : public eng::Component {
  public:
    static constexpr float kPause = 0.35f;  // at the burst point, not part of the icon's time

    eng::Ref<eng::SceneObject> myRect;
    eng::Vec2 pos1, pos2;
    float delayTime = 0, time1 = 0, time2 = 0;
    eng::Vec3 size1{1, 1, 1}, size2{1, 1, 1};
    std::mt19937* rng = nullptr;

    void SetData(eng::Vec2 startPos, eng::Vec2 _pos1, eng::Vec2 _pos2);
    void StartMoving();
    float GetDelayTime() const { return delayTime; }
    float GetTime1() const { return time1; }
    float GetTime2() const { return time2; }
};

class RewardEffectController : public eng::Component {
  public:
    using CounterAct = std::function<void(float time, int current, int target)>;
    using Action = std::function<void()>;
    static constexpr float kRadiusMin = 100, kRadiusMax = 350, kRadiusGap = 120;

    std::vector<eng::Ref<RewardEffectItem>> lstItem;
    eng::Ref<eng::SceneObject> tempRect;
    CounterAct myAct;
    Action completedAct;
    float lastRValue = -1;
    bool isInf = true;
    int currentValue = 0, targetValue = 0;
    std::mt19937 rng{std::random_device{}()};
    std::vector<float> lastRadii;  // the radii of the last placement, in icon order

    void StartEffect(int _currentValue, int _targetValue, eng::SceneObject* startTrans,
                     eng::SceneObject* finishTrans, int amountItem, CounterAct act,
                     Action _completedAct);
    void RandomItemPos(eng::Vec2 startPos, eng::Vec2 targetPos, int amountItem);
    void StartDelayAction(float time, Action act);
    void StartDelayAction(int frame, Action act);
    void Hide();
};

class RewardKeyController : public eng::Component {
  public:
    using Action = std::function<void()>;
    static constexpr eng::Vec2 kOut{140, -200}, kIn{-113, -200};

    eng::Ref<eng::Text> keyTxt;
    eng::Ref<eng::SceneObject> keyRect, keyEff, fakeRect, tempRect;

    void SetDefault();
    void ShowKeys();
    void ShowEffect(Action completedAct);
    void Moving(Action completedAct);
    void MovingIn();
    void Hide();
};

}  // namespace pellavine
