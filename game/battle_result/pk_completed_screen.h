#pragma once
// The result screen closes a battle: the verdict, the rank raised at once, a furniture key on a
// win, then the heart reward offered plainly or tripled by a rewarded video. Paying out is a
// choreography: hearts fly into the heart counter, then coins into the money counter, then the
// bottom buttons come up (take a photo, home or the leaderboard, play again). Every value is
// stored the moment its payout starts, so leaving mid-animation loses nothing.
//
//   UIManager::Instance()->SpawnPKCompletedScreen(isWin);   // the scoring screen's verdict
#include <vector>
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include "engine/core/signal.h"

namespace eng {
class Engine;
}

namespace pellavine {

class DoubleVFXController;
class HeartUIController;
class MoneyUIController;
class RewardEffectController;
class RewardKeyController;

class PKCompletedScreen : public eng::Component {
  public:
    static constexpr int kIcons = 25;
    static constexpr float kCoverSeconds = 0.75f;
    static constexpr eng::Vec2 kCounterOut{190, -105}, kCounterIn{-150, -105};

    eng::Ref<HeartUIController> heartUI;
    eng::Ref<MoneyUIController> moneyUI;
    eng::Ref<eng::Image> labelImg, rewardLabel, rewardBg, rewardTopImg, rewardBotImg;
    eng::Ref<eng::Text> labelTxt, rewardLabelTxt;  // the texts on the two banners
    eng::Ref<eng::SceneObject> rewardGO, giftArea, rewardBottomRect, bottomRect;
    eng::Ref<eng::Button> claimBtn, adsBtn, takeashotBtn, homeBtn, undoBtn;
    eng::Ref<eng::Text> claimHeartTxt, adsHeartTxt;
    eng::Ref<RewardEffectController> rewardHeart, rewardMoney;
    eng::Ref<eng::SceneObject> heartTrans, moneyTrans, light1, light2, light3;
    eng::Ref<DoubleVFXController> confettiVFX;
    eng::Ref<RewardKeyController> rewardKey;
    const eng::Sprite *winLbl = nullptr, *loseLbl = nullptr, *winReward = nullptr,
                      *loseReward = nullptr;
    bool isWin = false;
    int claimHeartValue = 0, claimMoneyValue = 0;
    bool isShowingMrec = false;
    int confettiPlays = 0;  // since Show

    void Awake() override;
    void OnDestroy() override;

    void Show(bool _isWin);
    void ShowReward();
    void OnClickClaimButton();
    void OnClickAdsButton();
    void OnClickTakeAShotBtnVer2();
    void OnClickHomeBtn();
    void OnClickUndoBtn();
    void OnRewardHeart(int amount);
    void OnRewardMoney(int amount);

  private:
    void Wire(eng::Button* b, void (PKCompletedScreen::*handler)());
    void SetRewardButtons(bool interactable);
    void PlayConfetti();
    struct Wiring {
        eng::Ref<eng::Button> button;
        eng::EventToken token = 0;
    };
    std::vector<Wiring> wired_;
    bool wiredOnce_ = false;
    bool paid_ = false;  // the hearts of this result went out (claim or video)
};

eng::SceneObject* BuildPKCompletedScreen(eng::SceneObject& parent);
// Registers the result screen, shown with the verdict.
void RegisterPKCompletedScreen(eng::Engine& engine);

}  // namespace pellavine
