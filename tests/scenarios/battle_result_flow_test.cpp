// A battle's judging and result through the real start-up: the battle context is set on the
// screen manager as the versus screen leaves it, the scoring screen is opened with the look's
// bonus, runs to its verdict and the result screen, the hearts are claimed and the player goes
// home; the store holds what was paid. With PV_SHOTS_DIR set, each stage is saved as a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/ui/text.h"
#include "game/battle/battle_info_ui_controller.h"
#include "game/battle/battle_point_ui_controller.h"
#include "game/battle_result/pk_completed_screen.h"
#include "game/battle_result/reward_effect.h"
#include "game/battle_result/scoring_screen.h"
#include "game/effects/single_vfx_controller.h"
#include "game/stage/stage.h"
#include "scenarios/home_fixture.h"

using namespace pellavine;

namespace hometest {
namespace {

class BattleResultFlowTest : public HomeTest {
  protected:
    bool ReachHomeWith(const std::function<void(DataBaseManager&)>& seed) {
        if (!Boot(540, 960)) return false;
        if (DataBaseManager::Instance()) seed(*DataBaseManager::Instance());
        UI()->EndFirstLoading(false);
        return StepUntil(
                   [&] { return UI()->IsShowing(UIKind::HomeScreen) && !Curtain()->IsLoading(); },
                   400) > 0;
    }
    // What the versus screen leaves behind: the battle context, home put away.
    void EnterBattle() {
        UI()->themeId = 3;
        UI()->opponentName = "Mirabel";
        UI()->opponentAvatar = 2;
        UI()->dropHeartValue = 0;
        Home()->Owner()->SetActive(false);
        if (Stage* s = Stage::Instance()) s->HideSnow();
    }
    ScoringScreen* Scoring() const { return UI()->SlotAs<ScoringScreen>(UIKind::ScoringScreen); }
    PKCompletedScreen* Result() const {
        return UI()->SlotAs<PKCompletedScreen>(UIKind::PKCompletedScreen);
    }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("PV_SHOTS_DIR")) {
            EXPECT_TRUE(app->SaveScreenshot(std::string(dir) + "/" + name + ".png"));
        }
    }
};

TEST_F(BattleResultFlowTest, ScoringToVerdictToClaimAndHome) {
    ASSERT_TRUE(ReachHomeWith([](DataBaseManager& db) {
        db.SetUserHeart(0);
        db.SetMoney(100);
        db.SetUserRank(20000);
        db.SetFurnitureKeys(0);
    }));
    DataBaseManager& db = Db();
    const int stepBefore = db.GetLeaderboardUserIndex();
    EnterBattle();
    // 30 points of bonus: the player wins whatever is drawn.
    UI()->bonusBreakdown = {
        {"Ribbon Hat", 10}, {"Star Boots", 10}, {"Lace Gloves", 5}, {"Pearl Bag", 5}};
    UI()->SpawnScoringScreen(30);
    ASSERT_GT(StepUntil([&] { return UI()->IsShowing(UIKind::ScoringScreen); }, 60), 0);
    ScoringScreen* s = Scoring();
    ASSERT_GT(StepUntil([&] { return s->emojiVfx->Owner()->ActiveSelf(); }, 6 * 60), 0);
    EXPECT_TRUE(UI()->IsAlive(UIKind::Opponent));  // the opponent's doll came in
    driver->Advance(4.6);                          // mid-count, the card up
    Shot("scoring_count");
    const auto lines = s->judgeCard->Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "+10 Ribbon Hat");
    EXPECT_EQ(lines[4], "+5 Pearl Bag");

    ASSERT_GT(StepUntil([&] { return UI()->IsShowing(UIKind::PKCompletedScreen); }, 6 * 60), 0);
    PKCompletedScreen* r = Result();
    ASSERT_TRUE(r->isWin);
    EXPECT_EQ(Scoring(), nullptr);  // the result screen released the battle's screens
    EXPECT_GE(db.GetUserRank(), 20000 - 4999);
    EXPECT_LE(db.GetUserRank(), 20000 - 4000);
    EXPECT_EQ(db.GetFurnitureKeys(), 1);
    driver->Advance(0.5);
    Shot("result_verdict_win");
    driver->Advance(2.5);
    Shot("result_win");
    r->claimBtn->Click();
    EXPECT_EQ(db.GetUserHeart(), 100);
    driver->Advance(2.2);
    Shot("result_win_hearts_flying");
    driver->Advance(6.0);
    EXPECT_EQ(db.GetMoney(), 600);
    EXPECT_FLOAT_EQ(r->bottomRect->transform.anchoredPosition.y, 175);
    Shot("result_win_buttons");

    r->homeBtn->Click();
    const bool newStep = db.GetLeaderboardUserIndex() > stepBefore;
    const UIKind next = newStep ? UIKind::LeaderboardScreen : UIKind::HomeScreen;
    ASSERT_GT(StepUntil([&] { return UI()->IsShowing(next) && !Curtain()->IsLoading(); }, 300), 0);
    EXPECT_FALSE(UI()->IsShowing(UIKind::PKCompletedScreen));
    // What the store holds after the whole loop.
    EXPECT_EQ(db.GetUserHeart(), 100);
    EXPECT_EQ(db.GetMoney(), 600);
    EXPECT_EQ(db.GetFurnitureKeys(), 1);
    EXPECT_LE(db.GetUserRank(), 16000);
    EXPECT_EQ(db.GetCountCompletedProcess(), 1);
}

TEST_F(BattleResultFlowTest, ALossPaysLessAndNoKey) {
    ASSERT_TRUE(ReachHomeWith([](DataBaseManager& db) {
        db.SetUserHeart(0);
        db.SetMoney(0);
        db.SetFurnitureKeys(2);
    }));
    EnterBattle();
    UI()->dropHeartValue = 15;
    UI()->SpawnPKCompletedScreen(false);
    ASSERT_GT(StepUntil([&] { return UI()->IsShowing(UIKind::PKCompletedScreen); }, 60), 0);
    driver->Advance(3.0);
    Shot("result_loss");
    PKCompletedScreen* r = Result();
    EXPECT_EQ(r->claimHeartTxt->GetText(), "35");
    EXPECT_EQ(r->adsHeartTxt->GetText(), "75");
    EXPECT_FALSE(r->rewardKey->Owner()->ActiveSelf());
    r->claimBtn->Click();
    driver->Advance(8.0);
    EXPECT_EQ(Db().GetUserHeart(), 35);
    EXPECT_EQ(Db().GetMoney(), 250);
    EXPECT_EQ(Db().GetFurnitureKeys(), 2);
    // Play again without the theme draw registered: the button says so and stays.
    if (!app->GetEngine().GetService<UIKindRegistry>().Registered(UIKind::RandomThemeScreen)) {
        eng::Text* notice = Stage::Instance()->notiTxt.Get();
        notice->Owner()->SetActive(false);
        r->undoBtn->Click();
        driver->Step(2);
        EXPECT_EQ(notice->GetText(), "Coming soon");
        EXPECT_TRUE(UI()->IsShowing(UIKind::PKCompletedScreen));
    }
}

}  // namespace
}  // namespace hometest
