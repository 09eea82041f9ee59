#pragma once
// The leaderboard progress screen: the ladder of characters as a recycling list with the highest
// step at the top, the player's hearts and money, and the coin flight of a claimed step. Opened
// right after a new step was reached, it plays that step's unlock in its cell and then the
// full-screen character reveal; the reached cell's top bar and coin glow wait for the reveal.
//
//   UIManager::Instance()->SpawnLeaderboardProgress(/*isShowNewCostumes=*/true);
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace eng {
class Engine;
}

namespace pellavine {

class LeaderboardEnhancedScroller;
class MoneyUIController;
class MoveInAnArcEffect;
class UnlockCharacterEffect;

class LeaderboardProgress : public eng::Component {
  public:
    using Action = std::function<void()>;
    static constexpr float kCoverSeconds = 0.75f;  // the curtain of back and try-on
    static constexpr float kRevealAfter = 2.6f;    // from the opening to the reveal
    static constexpr int kRippleFrames = 10;       // frames of the opening ripple
    static constexpr float kEntrySeconds = 0.5f;   // top bar sliding in
    static constexpr int kCoinsInFlight = 15;

    eng::Ref<eng::Text> heartTxt;
    eng::Ref<MoneyUIController> moneyUI;
    eng::Ref<eng::Button> backBtn;
    eng::Ref<eng::SceneObject> heartRect;
    eng::Ref<LeaderboardEnhancedScroller> scroller;
    eng::Ref<MoveInAnArcEffect> rewardMoney;
    eng::Ref<eng::SceneObject> moneyTrans;
    eng::Ref<eng::SceneObject> cover;
    eng::Ref<UnlockCharacterEffect> unlockEffect;
    bool isEffect = false;
    int leaderboardId = -1;
    bool isShowUnlockEffectCompleted = true;

    void Awake() override;
    void OnDestroy() override;

    void Show(bool isShowNewCostumes);
    void OnClickBackButton();
    void SnapToCurrent();
    void TransitionEffectUI();
    void ActiveCover();
    void InactiveCover();
    eng::Routine DelayShowUnlockEffect();
    // Pays `amount` coins (stored at once), flies them from `sourceTrans` to the money counter,
    // then runs `act`.
    void RewardCoin(int amount, eng::SceneObject* sourceTrans, Action act);

  private:
    void CoveredStep();
    eng::RoutineHandle reveal_;
    eng::EventToken backToken_ = 0;
    bool wired_ = false;
    int showToken_ = 0;
};

// The screen's objects under `parent` (the screen layer); the root is returned inactive.
eng::SceneObject* BuildLeaderboardProgress(eng::SceneObject& parent);
// Registers the screen as its kind, shown with whether new costumes were reached.
void RegisterLeaderboardProgress(eng::Engine& engine);

}  // namespace pellavine
