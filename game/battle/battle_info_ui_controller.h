#pragma once
// The battle's head-up display on the scoring screen: the two name panels slide in with their
// point counters, the versus emblem grows between them, a 3-second countdown runs, and when it
// ends the scoring screen is asked for the points (`calculatePoint`) while both dolls strike a
// pose and the opponent's doll grows in beside the player's.
//
//   info->calculatePoint = [screen] { screen->CalculatePoint(); };
//   info->Init();
//   info->StartChangingPlayerPoint(3.25f, 0, 60);
#include <functional>
#include <random>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Image;
class SceneObject;
class Text;
}  // namespace eng

namespace pellavine {

class BattlePointUIController;
class CountdownOpponent;
class DoubleVFXController;

class BattleInfoUIController : public eng::Component {
  public:
    using Action = std::function<void()>;
    static constexpr int kCountdownSeconds = 3;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kGlowSeconds = 0.35f;
    static constexpr float kPoseDelay = 0.25f;
    static constexpr float kOpponentGrow = 0.25f;
    static constexpr int kPoseCount = 3;  // poses 1 to 3

    eng::Ref<eng::SceneObject> leftRect, rightRect;      // each the size of the logical screen
    eng::Ref<eng::Text> playerNameTxt, opponentNameTxt;  // the opponent's on a plate (its parent)
    eng::Ref<BattlePointUIController> playerPoint, opponentPoint;
    eng::Ref<CountdownOpponent> countdown;
    eng::Ref<eng::Image> vsBG, lightImg;
    eng::Ref<DoubleVFXController> emergeVfx;
    // The scoring screen's point calculation, run when the countdown ends.
    Action calculatePoint;

    void Init();
    void MoveUIVer2();
    void Countdown(int time, Action completedAct);
    void StartChangingPlayerPoint(float time, int currentValue, int endValue);
    void StartChangingOpponentPoint(float time, int currentValue, int endValue);
    void ScaleUpPointText();

    void OnDestroy() override;  // the emblem and effect lent to the top layer go with it
    std::mt19937& PoseRandom() { return rng_; }

  private:
    void AfterCountdown();
    std::mt19937 rng_{std::random_device{}()};
};

// The display's objects (stretched over `parent`), for the scoring screen to build into.
BattleInfoUIController* BuildBattleInfoUI(eng::SceneObject* parent);

}  // namespace pellavine
