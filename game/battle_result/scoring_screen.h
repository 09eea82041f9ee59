#pragma once
// The scoring screen judges a battle: both dolls side by side under the battle display, the fan
// comments, the grading marks flying to the two point displays, both counts and the comparison
// bar, then the result screen with the verdict. Beside the player's score, a judge's card lists
// where the player's points came from while the counts run.
//
//   UIManager::Instance()->SpawnScoringScreen(bonus);   // the dress-up screen, on submit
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

namespace eng {
class Engine;
}

namespace pellavine {

class BattleCommentsController;
class BattleInfoUIController;
class DoubleVFXController;
class SingleVFXController;

// One flying grading mark and its trail.
class GradingVFXMovement : public eng::Component {
  public:
    using Action = std::function<void()>;
    static constexpr float kLift = 125;       // starts below its spot, lands above its target
    static constexpr float kWaitBase = 1.5f;  // before the first mark leaves
    static constexpr float kHideAfter = 0.1f;
    static constexpr float kActEarly = 0.15f;  // the action comes just before arrival

    eng::Ref<eng::SceneObject> myRect;
    eng::Ref<SingleVFXController> myVfx;

    void Init(eng::Vec2 _start, eng::Vec2 _end, float duration, float angle, float bonusDelay,
              Action act);
    void DelayToHide();
    void Hide();

  private:
    eng::Routine Fly(eng::Vec2 end, float duration, float angle, float delay);
    eng::Routine Call(float delay, Action act);
    eng::RoutineHandle fly_, act_;
};

// The judge's card: the base score and each worn item that earned points.
class JudgeCard : public eng::Component {
  public:
    static constexpr int kMaxLines = 4;
    eng::Ref<eng::Text> baseTxt;
    std::vector<eng::Ref<eng::Text>> lines;  // "+10 Ribbon Hat", "+5 Star Boots", ...
    eng::Ref<eng::SceneObject> panel;

    // The card's lines for a player score of `userPoint` with `bonus` from the look; items of
    // the breakdown first, whatever they leave unexplained as one "look bonus" line.
    void Fill(int userPoint, int bonus);
    void Hide();
    std::vector<std::string> Lines() const;  // the texts shown, base first
};

class ScoringScreen : public eng::Component {
  public:
    static constexpr float kBarHeight = 78;
    static constexpr float kPanelSlide = 0.5f;
    static constexpr float kGradingAt = 0.51f;  // after the countdown's end
    static constexpr float kCountAt = 3.0f;
    static constexpr float kCountSeconds = 3.25f;
    static constexpr float kVerdictAt = 9.0f;

    eng::Ref<BattleInfoUIController> battleInfo;
    eng::Ref<BattleCommentsController> comments;
    eng::Ref<eng::SceneObject> playerPointRect, commentsRect, tempRect, effectsRect;
    eng::Ref<SingleVFXController> emojiVfx;
    std::vector<eng::Ref<GradingVFXMovement>> leftGrading, rightGrading;
    std::vector<eng::Ref<eng::SceneObject>> leftGradingParent, rightGradingParent;
    eng::Ref<eng::SceneObject> leftPointRect, rightPointRect;
    eng::Ref<DoubleVFXController> leftGradingVFX, rightGradingVFX;
    eng::Ref<JudgeCard> judgeCard;
    int bonusPlayerPoint = 0;
    float maxBarWid = 962;
    int playerPoint = 0, opponentPoint = 0;  // what the counters show (written by them)
    float commectsHei = 0;
    std::mt19937 rng{std::random_device{}()};  // the draws; tests seed it

    void Show(int bonusPoint);
    void OnDestroy() override;  // the marks' layer goes too when it is still lifted
    void CalculatePoint();
    int RandomOpponentPoint();
    void GradingEffect(float duration);
    void PlayGradingVFX();
    void UpdatePlayerPointRect();
    void PlayerWin();
    void OpponentWin();

    int gradingBursts = 0;  // bursts played since Show (one per left mark)

  private:
    eng::Vec2 InEffects(eng::SceneObject* spot);
    eng::Routine Judge(int userPoint, int opPoint);
    void Verdict(bool win);
    eng::RoutineHandle judge_;
};

// The screen's objects under `parent` (the screen layer); the root is returned inactive.
eng::SceneObject* BuildScoringScreen(eng::SceneObject& parent);
// Registers the scoring screen, shown with the bonus points of the look.
void RegisterScoringScreen(eng::Engine& engine);

}  // namespace pellavine
