#pragma once
// The head-up display of the scoring screen: the two name panels with their point counters, the
// 3-second countdown that precedes the judging, and the column of fan comments. It lives inside
// the scoring screen and is reset by each Init().
//
//   hud->scoring = screen;   hud->Init();   // panels slide in, countdown, then CalculatePoint
#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace pellavine {

class DoubleVFXController;
class ScoringScreen;

// One side's points. A count writes the scoring screen's field of its side on every step.
class BattlePointUIController : public eng::Component {
  public:
    eng::Ref<eng::Text> pointTxt;
    eng::Ref<ScoringScreen> scoring;
    int point = 0;  // the value the counter is heading for
    bool isPlayer = false;
    bool isChanging = false;

    void SetPoint(int _point);  // stops any count and shows the value
    void Show();
    void StartChangingPoint(bool _isPlayer, float time, int currentValue, int endValue);
    void ScaleUpText();
    eng::Routine PointChanging(float time, int currentValue, int endValue);

  private:
    eng::RoutineHandle count_;
};

class CountdownOpponent : public eng::Component {
  public:
    using Action = std::function<void()>;
    eng::Ref<eng::Text> timeTxt;

    void Countdown(int time, Action completedAct);
    eng::Routine CountdownCorou(int time, Action completedAct);

  private:
    eng::RoutineHandle tick_;
};

// A comment row: the text, its reaction icons and a reaction count.
class CommentItem : public eng::Component {
  public:
    eng::Ref<eng::Text> commentTxt, reactTxt;
    std::vector<eng::Ref<eng::Image>> icons;
    std::mt19937* rng = nullptr;  // the controller's

    void Show(const std::string& value, const std::vector<const eng::Sprite*>& sprites);
};

class BattleCommentsController : public eng::Component {
  public:
    static constexpr float kScrollSeconds = 30;
    static constexpr eng::Vec2 kStart{0, -460}, kEnd{0, 5300};
    static inline const std::array<const char*, 5> comments = {
        "You are gorgeous!", "Absolute angel on earth", "You look perfect without\nany makeup",
        "You are so radiant", "Teach me how to be like you"};

    eng::Ref<eng::SceneObject> layout;  // the scrolling column
    std::vector<eng::Ref<CommentItem>> items;
    std::vector<const eng::Sprite*> lstSp;  // reaction icons
    std::mt19937 rng{std::random_device{}()};

    void Show();
    void RandomComments();
};

class BattleInfoUIController : public eng::Component {
  public:
    using Action = std::function<void()>;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kEmblemSeconds = 0.35f;
    static constexpr int kCountdownSeconds = 3;
    static constexpr float kOpponentY = -0.09f;  // world units, as the player stands

    eng::Ref<eng::SceneObject> leftRect, rightRect;
    eng::Ref<eng::Text> playerNameTxt, opponentNameTxt;
    eng::Ref<BattlePointUIController> playerPoint, opponentPoint;
    eng::Ref<CountdownOpponent> countdown;
    eng::Ref<eng::Image> vsBG, lightImg;
    eng::Ref<DoubleVFXController> emergeVfx;
    eng::Ref<ScoringScreen> scoring;
    std::mt19937* rng = nullptr;  // the scoring screen's, for the poses

    void Init();
    void MoveUIVer2();
    void Countdown(int time, Action completedAct);
    void StartChangingPlayerPoint(float time, int currentValue, int endValue);
    void StartChangingOpponentPoint(float time, int currentValue, int endValue);
    void ScaleUpPointText();
    // The emblem was lifted to the topmost layer; it goes back under the display.
    void PutBackEmblem();
    void OnDestroy() override;  // pieces still lifted go with the display

  private:
    void CountdownEnded();
    void PutBack(eng::SceneObject* o);
    eng::Ref<eng::SceneObject> home_;  // the display's own object, where lifted pieces return
};

}  // namespace pellavine
