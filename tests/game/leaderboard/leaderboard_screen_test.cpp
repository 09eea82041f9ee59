// The ladder screen, the reveal and the coin flight on the app shell (no stage), on a small
// table: claiming, the reveal's timings and close, the sound switch, the coins' schedule.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/ui/recycling_list.h"
#include "game/data/data_base_manager.h"
#include "game/leaderboard/leaderboard_enhanced_scroller.h"
#include "game/leaderboard/leaderboard_item.h"
#include "game/leaderboard/leaderboard_progress.h"
#include "game/leaderboard/move_in_an_arc_effect.h"
#include "game/leaderboard/move_in_an_arc_item.h"
#include "game/leaderboard/ranking_player_item.h"
#include "game/leaderboard/ranking_popup_controller.h"
#include "game/leaderboard/unlock_character_effect.h"
#include "game/screens/shell_fixture.h"

using namespace pellavine;

namespace shelltest {
namespace {

// Opens the ladder screen and its popups through the shell's UI manager and steps them frame by
// frame, comparing what the components show with what the database holds. The fixture swaps the
// database's ladder for three steps, so hearts, coins and cell positions in the tests can be
// worked out by hand. Hearts and sound must be stored before Open, since the tests expect the
// screen to come up with them. The coin flight is tested alone, on an object of its own.
class LadderTest : public ShellTest {
  protected:
    void SetUp() override {
        // The base comes first: it sets the preference store and builds the shell that the rest
        // relies on.
        ShellTest::SetUp();
        RegisterLeaderboardProgress(engine);
        Frame();
        db = DataBaseManager::Instance();
        ASSERT_NE(db, nullptr);
        db->lstLeaderboard.clear();
        for (auto [id, heart, coin] : {std::tuple{1, 100, 300}, {2, 300, 500}, {3, 600, 700}}) {
            LeaderboardData d;
            d.id = id;
            d.heart = heart;
            d.coin = coin;
            db->lstLeaderboard.push_back(d);
        }
    }
    // Can return null when the slot holds no such screen, so callers assert on it before use.
    LeaderboardProgress* Open(bool newCostumes) {
        shell.ui->SpawnLeaderboardProgress(newCostumes);
        Frames(2);
        return shell.ui->SlotAs<LeaderboardProgress>(UIKind::LeaderboardScreen);
    }
    // Rows run from the highest step down: with three steps, step 0 is row 3 - 1 - 0 = 2. The
    // result is null when the scroller has no view for that row.
    LeaderboardItem* Cell(LeaderboardProgress* l, int step) {
        const int count = l->scroller->GetNumberOfCells();
        eng::SceneObject* v = l->scroller->scroller->ViewAt(count - 1 - step);
        return v ? v->GetComponent<LeaderboardItem>() : nullptr;
    }
    // Seconds until `done` holds (checked every frame), or -1 within `limit` seconds.
    template <class Fn>
    double SecondsUntil(Fn done, double limit) {
        // A frame runs before the first check, so a condition that already holds gives 1/60 and
        // not 0. That is why callers can take anything above 0 as success.
        for (int i = 1; i <= static_cast<int>(limit * 60); ++i) {
            Frame();
            if (done()) return i / 60.0;
        }
        return -1;
    }
    DataBaseManager* db = nullptr;
};

TEST_F(LadderTest, AStepsCoinsCanBeClaimedOnlyOnce) {
    db->SetUserHeart(300);
    db->SetMoney(50);
    LeaderboardProgress* l = Open(false);
    ASSERT_NE(l, nullptr);
    LeaderboardItem* cell = Cell(l, 1);
    ASSERT_NE(cell, nullptr);
    // 300 hearts sit exactly on the threshold of step 1 (id 2), which is enough to claim its 500
    // coins: 50 + 500 = 550.
    ASSERT_EQ(cell->CurrentLook(), LeaderboardItem::Look::CanClaim);
    EXPECT_TRUE(cell->coinBtn->interactable);
    cell->coinBtn->Click();
    EXPECT_EQ(db->GetMoney(), 550);  // stored at the tap, before any coin flies
    EXPECT_TRUE(db->GetUnlockedLeaderboard(2));
    EXPECT_FALSE(cell->coinBtn->interactable);
    EXPECT_TRUE(l->cover->ActiveSelf());
    cell->coinBtn->Click();
    cell->OnClickCoinBtn();  // even called directly
    EXPECT_EQ(db->GetMoney(), 550);
    // About 3.3 s, by which time the flight is over, the look has changed and the cover is gone.
    Frames(200);
    EXPECT_EQ(cell->CurrentLook(), LeaderboardItem::Look::Claimed);
    EXPECT_FALSE(cell->coinBtn->Owner()->ActiveSelf());
    EXPECT_FALSE(l->cover->ActiveSelf());
    // A recycled cell shows the stored state again.
    cell->RefreshCellView();
    EXPECT_EQ(cell->CurrentLook(), LeaderboardItem::Look::Claimed);
    EXPECT_EQ(db->GetMoney(), 550);
}

TEST_F(LadderTest, CellsNearerTheReachedStepSlideInFirst) {
    db->SetUserHeart(300);
    LeaderboardProgress* l = Open(false);
    ASSERT_NE(l, nullptr);
    eng::SceneObject* reached = Cell(l, 1)->content.Get();
    eng::SceneObject* far = Cell(l, 0)->content.Get();
    // Step 1 is the reached one and has already moved after the two frames in Open; step 0 is one
    // step away and still waits at the start.
    EXPECT_LT(reached->transform.anchoredPosition.x, LeaderboardItem::kSlideFrom);  // no delay
    EXPECT_FLOAT_EQ(far->transform.anchoredPosition.x, LeaderboardItem::kSlideFrom);
    Seconds(0.2);  // its delay is 0.15 s
    EXPECT_LT(far->transform.anchoredPosition.x, LeaderboardItem::kSlideFrom);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(reached->transform.anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(far->transform.anchoredPosition.x, 0);
    EXPECT_FALSE(l->isEffect);  // the ripple ends after ten frames
}

TEST_F(LadderTest, RankingPopupShowsThePlayerAmongNeighboursAndTheWaitingReward) {
    RegisterRankingPopup(engine);
    db->SetUserRank(220000);
    // Row 2 is the player's own and has the heart in place of a flag.
    db->SetUserHeart(100);  // step 1 reached, its coins not claimed
    shell.ui->SpawnLeaderBoardPopup();
    Frames(2);
    auto* popup = shell.ui->SlotAs<RankingPopupController>(UIKind::LeaderboardPopup);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->progressNoti->ActiveSelf());
    ASSERT_EQ(popup->otherPlayers.size(), 5u);
    const char* ranks[] = {"#219998", "#219999", "#220000", "#220001", "#220002"};
    for (size_t i = 0; i < 5; ++i) {
        RankingPlayerItem* row = popup->otherPlayers[i].Get();
        EXPECT_EQ(row->indexTxt->GetText(), ranks[i]);
        EXPECT_EQ(row->heartGO->ActiveSelf(), i == 2) << i;
        EXPECT_EQ(row->flagGO->ActiveSelf(), i != 2) << i;
    }
    EXPECT_EQ(popup->otherPlayers[2]->heartTxt->GetText(), "100");
    EXPECT_EQ(popup->otherPlayers[2]->nameTxt->GetText(), db->GetDisplayName());

    // Step 1 has id 1. It is the only step 100 hearts reach, so claiming it leaves no reward
    // waiting.
    db->SetUnlockedLeaderboard(1);
    shell.ui->SpawnLeaderBoardPopup();  // every show draws again
    Frames(2);
    EXPECT_FALSE(popup->progressNoti->ActiveSelf());
}

TEST_F(LadderTest, OpeningWithNewCostumesButNothingReachedLeavesTheRevealOut) {
    db->SetUserHeart(50);
    LeaderboardProgress* l = Open(true);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->leaderboardId, -1);
    EXPECT_TRUE(l->isShowUnlockEffectCompleted);
    EXPECT_FALSE(l->cover->ActiveSelf());
    // Four seconds, longer than the three within which a reveal is expected in the next test, so
    // finding it hidden means it was left out and not merely late.
    Frames(240);
    EXPECT_FALSE(l->unlockEffect->Owner()->ActiveSelf());
    // 50 of the first step's 100 hearts.
    EXPECT_FLOAT_EQ(Cell(l, 0)->botSlider->fillAmount, 0.5f);
}

TEST_F(LadderTest, TheRevealsGlidesFollowTheWidthAndCloseCancelsTheAutomaticClose) {
    db->SetUserHeart(300);
    db->SetSoundStatus(1);
    LeaderboardProgress* l = Open(true);
    ASSERT_NE(l, nullptr);
    UnlockCharacterEffect* fx = l->unlockEffect.Get();
    // The glides share one speed, about 166.7 units a second: 540 / 3.24 and 270 / 1.62. The
    // starts are a half and a quarter of the 1080 wide screen.
    EXPECT_FLOAT_EQ(fx->GlideSeconds(0), 3.24f);
    EXPECT_FLOAT_EQ(fx->GlideSeconds(1), 1.62f);
    EXPECT_FLOAT_EQ(fx->GlideSeconds(2), 1.62f);
    ASSERT_GT(SecondsUntil([&] { return fx->Owner()->ActiveInHierarchy(); }, 3), 0);
    eng::SceneObject* ch = fx->charRect.Get();
    // Veil 1 s, flash 0.5 s, then each glide; a flash of 0.5 s between the shots.
    struct Shot {
        float y, from, seconds;
    };
    const Shot shots[] = {{864, 540, 3.24f}, {-645, -270, 1.62f}, {230, 270, 1.62f}};
    double at = 0;
    ASSERT_GT(at = SecondsUntil([&] { return ch->ActiveSelf(); }, 2), 0);
    EXPECT_NEAR(at, 1.5, 0.05);
    for (const Shot& s : shots) {
        EXPECT_FLOAT_EQ(ch->transform.anchoredPosition.y, s.y);
        // Seen a frame after it started: at most a few per cent of the way already.
        EXPECT_NEAR(ch->transform.anchoredPosition.x, s.from, std::abs(s.from) * 0.05f);
        // Reaching exactly 0 marks the end of a glide, and leaving 0 marks the start of the next
        // one.
        const double glide = SecondsUntil([&] { return ch->transform.anchoredPosition.x == 0; }, 4);
        EXPECT_NEAR(glide, s.seconds, 0.05) << s.y;
        // `s` refers into the array, so its address tells the last shot, after which no further
        // glide is waited for.
        if (&s != &shots[2]) {
            ASSERT_GT(SecondsUntil([&] { return ch->transform.anchoredPosition.x != 0; }, 1), 0);
        }
    }
    // Searching back from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(fx->currentVoicce.rfind("Voice", 0), 0u);  // sound is on
    ASSERT_GT(SecondsUntil([&] { return fx->closeBtn->Owner()->ActiveInHierarchy(); }, 3), 0);
    EXPECT_TRUE(fx->autoCloseCorou);
    EXPECT_FALSE(l->isShowUnlockEffectCompleted);

    // Raised by hand, so that the moment the close lifts it can be timed.
    l->ActiveCover();
    fx->closeBtn->Click();
    EXPECT_FALSE(fx->autoCloseCorou);
    EXPECT_FALSE(fx->closeBtn->Owner()->ActiveSelf());
    const double lifted = SecondsUntil([&] { return !l->cover->ActiveSelf(); }, 2);
    EXPECT_NEAR(lifted, 0.6, 0.05);
    EXPECT_TRUE(l->isShowUnlockEffectCompleted);
    EXPECT_FALSE(fx->Owner()->ActiveSelf());
    // Nothing of the automatic close is left to run.
    l->isShowUnlockEffectCompleted = false;
    Seconds(6);
    EXPECT_FALSE(l->isShowUnlockEffectCompleted);
}

TEST_F(LadderTest, WithSoundOffTheRevealRunsToItsEndWithoutAVoice) {
    db->SetUserHeart(600);
    db->SetSoundStatus(0);
    LeaderboardProgress* l = Open(true);
    ASSERT_NE(l, nullptr);
    UnlockCharacterEffect* fx = l->unlockEffect.Get();
    // Veil, flashes and glides alone take about 9 s (1.5 + 3.24 + 0.5 + 1.62 + 0.5 + 1.62), hence
    // the wide limit.
    ASSERT_GT(SecondsUntil([&] { return fx->closeBtn->Owner()->ActiveInHierarchy(); }, 15), 0);
    EXPECT_TRUE(fx->currentVoicce.empty());
    EXPECT_TRUE(fx->charName->Owner()->ActiveSelf());
    EXPECT_TRUE(fx->newRect->ActiveSelf());
    // The automatic close, 5 s after the button shows.
    const double closed = SecondsUntil([&] { return l->isShowUnlockEffectCompleted; }, 7);
    // 5 s of waiting and then the same 0.6 s closing as after a tap on the button.
    EXPECT_NEAR(closed, 5.6, 0.05);
}

TEST_F(LadderTest, FifteenCoinsOverAThousandUnits) {
    eng::SceneObject* root = engine.CreateObject("Flight");
    MoveInAnArcEffect* flight = BuildMoveInAnArcEffect(*root, 15);
    eng::SceneObject* from = root->CreateChild("From");
    eng::SceneObject* to = root->CreateChild("To");
    from->transform.anchoredPosition = {0, -500};
    to->transform.anchoredPosition = {0, 500};
    // Empty until the callback runs, which keeps "never called" apart from any real time.
    std::optional<double> countedAt, doneAt;
    float countTime = 0;
    int countFrom = 0, countTo = 0;
    double now = 0;
    flight->StartEffect(
        100, 400, from, to, 40,  // more asked than owned: capped at 15
        [&](float t, int a, int b) {
            countedAt = now;
            countTime = t;
            countFrom = a;
            countTo = b;
        },
        [&] { doneAt = now; });
    auto coinShown = [&](int i) {
        return flight->lstItem[static_cast<size_t>(i)]->Owner()->ActiveSelf();
    };
    for (int f = 1; f <= 180; ++f) {
        Frame();
        // Set after the tick, so a callback running inside Frame records the previous frame's
        // time, up to 1/60 s early. The 0.03 tolerance below covers that.
        now = f / 60.0;
        if (f == 81) {  // 1.35 s: coins 0 to 3 have landed (1.0, 1.1, 1.2, 1.3), coin 4 flies
            for (int i = 0; i < 4; ++i) EXPECT_FALSE(coinShown(i)) << i;
            EXPECT_TRUE(coinShown(4));
            EXPECT_TRUE(coinShown(14));
        }
    }
    ASSERT_TRUE(countedAt.has_value());
    EXPECT_NEAR(*countedAt, 1.0, 0.03);
    // From the first landing to the last: coins land 0.1 s apart, and 15 coins have 14 gaps.
    EXPECT_FLOAT_EQ(countTime, 1.4f);
    EXPECT_EQ(countFrom, 100);
    EXPECT_EQ(countTo, 400);
    ASSERT_TRUE(doneAt.has_value());
    EXPECT_NEAR(*doneAt, 2.1, 0.03);
    for (int i = 0; i < 15; ++i) EXPECT_FALSE(coinShown(i)) << i;  // every coin landed by 2.4 s
}

}  // namespace
}  // namespace shelltest
