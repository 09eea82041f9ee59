// The result screen on the app shell (no stage): what is stored at once and in what order, the
// claim and the video, the routes of the bottom buttons.
#include <gtest/gtest.h>

#include <tuple>

#include "game/battle_result/pk_completed_screen.h"
#include "game/battle_result/reward_effect.h"
#include "game/data/data_base_manager.h"
#include "game/screens/shell_fixture.h"
#include "game/services/mediation_manager.h"

using namespace pellavine;

namespace shelltest {
namespace {

// Opens the result screen on the app shell and compares the stored rank, keys, hearts and money
// before and after each step. Home and leaderboard are probes, so a route is judged by which of
// them appears. A typical run opens the screen, waits 1.6 s for the reward panel, presses a
// button, then waits 8 s for the payout to finish before a bottom button is used. SetUp replaces
// the leaderboard with entries at 100, 300 and 600 hearts, and the choice between home and
// leaderboard depends on those steps.
class ResultTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterPKCompletedScreen(engine);
        Register(UIKind::HomeScreen);
        Register(UIKind::LeaderboardScreen);
        Frame();
        db = DataBaseManager::Instance();
        ASSERT_NE(db, nullptr);
        db->lstLeaderboard.clear();
        for (auto [id, heart] : {std::pair{1, 100}, {2, 300}, {3, 600}}) {
            LeaderboardData d;
            d.id = id;
            d.heart = heart;
            db->lstLeaderboard.push_back(d);
        }
    }
    // Runs only the two frames needed before the slot is read, so what is stored on opening can be
    // checked at once. Tests that press a button wait for the reward panel themselves.
    PKCompletedScreen* Open(bool win) {
        shell.ui->SpawnPKCompletedScreen(win);
        Frames(2);
        return shell.ui->SlotAs<PKCompletedScreen>(UIKind::PKCompletedScreen);
    }
    // True only when both buttons are on, so a false result means that at least one is locked.
    bool Interactable(PKCompletedScreen* s) {
        return s->claimBtn->interactable && s->adsBtn->interactable;
    }
    DataBaseManager* db = nullptr;
};

TEST_F(ResultTest, RankKeyAndGuideAreStoredAtOnceAndTheKeyOnlyOnAWin) {
    // The rank drops by a drawn amount whose upper limit is left out: a win takes 4000 to 4999
    // from 10000, leaving 5001 to 6000, and a loss takes 1000 to 1999, leaving 8001 to 9000.
    for (auto [win, rankLo, rankHi, keys] :
         {std::tuple{true, 5001, 6000, 3}, {false, 8001, 9000, 2}}) {
        // Set again on each pass, because the database keeps what the previous result stored.
        db->SetUserRank(10000);
        db->SetFurnitureKeys(2);
        db->SetGuideFurniture(0);
        const int hearts = db->GetUserHeart(), money = db->GetMoney();
        PKCompletedScreen* s = Open(win);
        ASSERT_NE(s, nullptr);
        EXPECT_GE(db->GetUserRank(), rankLo);
        EXPECT_LE(db->GetUserRank(), rankHi);
        EXPECT_EQ(db->GetFurnitureKeys(), keys);
        EXPECT_EQ(db->GetGuideFurniture(), win ? 1 : 0);
        EXPECT_EQ(s->rewardKey->Owner()->ActiveSelf(), win);
        // Nothing else is paid before the player picks.
        EXPECT_EQ(db->GetUserHeart(), hearts);
        EXPECT_EQ(db->GetMoney(), money);
    }
    // A win takes at least 4000, so 3000 would end at -1000 or lower without the floor.
    db->SetUserRank(3000);
    Open(true);
    EXPECT_EQ(db->GetUserRank(), 1);  // never below 1
}

TEST_F(ResultTest, ClaimPaysHeartsAtOnceThenMoneyAfterTheHeartsHaveFlown) {
    shell.ui->dropHeartValue = 15;
    db->SetUserHeart(400);
    db->SetMoney(1000);
    PKCompletedScreen* s = Open(true);
    // The base of a win is 100 and the drops add 15. The video triples only the base, which gives
    // 300 + 15 = 315.
    EXPECT_EQ(s->claimHeartTxt->GetText(), "115");
    EXPECT_EQ(s->adsHeartTxt->GetText(), "315");
    Seconds(1.6);
    EXPECT_TRUE(s->rewardGO->ActiveSelf());
    s->claimBtn->Click();
    EXPECT_EQ(db->GetUserHeart(), 515);
    EXPECT_FALSE(Interactable(s));
    EXPECT_EQ(db->GetMoney(), 1000);
    // Switching the button back on by hand lets the second click through, so this tests the
    // screen's own guard against paying twice and not just the locked button.
    s->claimBtn->interactable = true;
    s->claimBtn->Click();  // a second tap pays nothing more
    EXPECT_EQ(db->GetUserHeart(), 515);
    Seconds(8);
    EXPECT_EQ(db->GetMoney(), 1500);
    EXPECT_EQ(db->GetCountCompletedProcess(), 1);
    EXPECT_FLOAT_EQ(s->bottomRect->transform.anchoredPosition.y, 175);
    EXPECT_EQ(s->confettiPlays, 1);
}

TEST_F(ResultTest, WithoutTheAdNetworkTheVideoButtonPaysNothingAndComesBack) {
    shell.ui->dropHeartValue = 15;
    db->SetUserHeart(0);
    PKCompletedScreen* s = Open(false);
    Seconds(1.6);
    s->adsBtn->Click();
    // No frame runs between the click and these checks, so the refusal has to unlock the buttons
    // and show the notice within the click itself.
    EXPECT_EQ(db->GetUserHeart(), 0);
    EXPECT_TRUE(Interactable(s));
    EXPECT_TRUE(shell.ui->noAdsNotice->ActiveSelf());
    Seconds(3);
    EXPECT_EQ(db->GetMoney(), 0);  // no payout started behind the player's back
}

TEST_F(ResultTest, HomeGoesToTheLeaderboardWhenTheHeartsReachedANewStep) {
    // A win adds 100 hearts. From 50 the total becomes 150 and passes the entry at 100, a new
    // step; from 150 it becomes 250, still between 100 and 300, so the button leads home.
    for (auto [hearts, ladder] : {std::pair{50, true}, {150, false}}) {
        db->SetUserHeart(hearts);
        PKCompletedScreen* s = Open(true);
        ASSERT_NE(s, nullptr);
        Seconds(1.6);
        s->claimBtn->Click();
        Seconds(8);
        s->homeBtn->Click();
        Seconds(2);
        ProbeView* board = Probe(UIKind::LeaderboardScreen);
        ProbeView* home = Probe(UIKind::HomeScreen);
        EXPECT_EQ(board != nullptr, ladder) << hearts;
        EXPECT_EQ(home != nullptr, !ladder) << hearts;
        if (ladder) {
            ASSERT_NE(board, nullptr);
            EXPECT_TRUE(board->Last<bool>());  // showing the new costumes
            EXPECT_EQ(shell.ui->lastLeaderboardUserIndex, db->GetLeaderboardUserIndex());
        }
    }
}

TEST_F(ResultTest, PlayAgainAsksForANewDrawOnlyWhenTheDrawIsInTheGame) {
    PKCompletedScreen* s = Open(true);
    Seconds(1.6);
    s->claimBtn->Click();
    Seconds(8);
    s->undoBtn->Click();  // the draw is not registered: nothing is spawned
    Frames(3);
    EXPECT_EQ(Probe(UIKind::RandomThemeScreen), nullptr);
    EXPECT_TRUE(shell.ui->IsShowing(UIKind::PKCompletedScreen));
    // Registering the draw after a press that did nothing shows that the check is made at each
    // press and that the first one did not use up the button.
    Register(UIKind::RandomThemeScreen);
    s->undoBtn->Click();
    Frames(3);
    ProbeView* draw = Probe(UIKind::RandomThemeScreen);
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->shows, 1);
}

}  // namespace
}  // namespace shelltest
