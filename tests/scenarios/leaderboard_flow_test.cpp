// The ladder through the real start-up: home's Ranking entry opens the ranking popup, whose
// progress button leads to the ladder; a battle that reached two steps plays the higher one's
// unlock and reveal. With PV_SHOTS_DIR set, each stage is also saved as a picture there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/tween/tween_system.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/text.h"
#include "game/leaderboard/leaderboard_enhanced_scroller.h"
#include "game/leaderboard/leaderboard_item.h"
#include "game/leaderboard/leaderboard_progress.h"
#include "game/leaderboard/move_in_an_arc_effect.h"
#include "game/leaderboard/ranking_popup_controller.h"
#include "game/leaderboard/unlock_character_effect.h"
#include "game/stage/stage.h"
#include "scenarios/home_fixture.h"

using namespace pellavine;

namespace hometest {
namespace {

// The tests share one path: boot, seed the store, let home appear, then read the ladder's cells by
// step index. Waits are bounded by StepUntil, so a screen that does not come up fails the test
// instead of hanging it.
class LadderFlowTest : public HomeTest {
  protected:
    // The seed runs after Boot, which has to bring the database up first, and before
    // EndFirstLoading, so home comes up on the seeded hearts and unlocks. Without a database the
    // seed is skipped, and the wait for home alone decides the result.
    bool ReachHomeWith(const std::function<void(DataBaseManager&)>& seed) {
        if (!Boot(540, 960)) return false;
        if (DataBaseManager::Instance()) seed(*DataBaseManager::Instance());
        UI()->EndFirstLoading(false);
        return StepUntil(
                   [&] { return UI()->IsShowing(UIKind::HomeScreen) && !Curtain()->IsLoading(); },
                   400) > 0;
    }
    // Looked up again on each call instead of being kept, because the screen exists only while its
    // slot is filled. Cell checks the result for null; the tests use it directly once LadderShows
    // has passed.
    LeaderboardProgress* Ladder() const {
        return UI()->SlotAs<LeaderboardProgress>(UIKind::LeaderboardScreen);
    }
    bool LadderShows() {
        return StepUntil(
                   [&] {
                       return UI()->IsShowing(UIKind::LeaderboardScreen) && !Curtain()->IsLoading();
                   },
                   400) > 0;
    }
    // The live cell of step index `step` (the list shows the table reversed), or null.
    LeaderboardItem* Cell(int step) const {
        // Null covers several cases: no ladder open, no scroller on it, no live view at that
        // index, or a view without the item component. Tests therefore assert on the result before
        // reading a cell.
        LeaderboardProgress* l = Ladder();
        if (!l || !l->scroller) return nullptr;
        const int count = l->scroller->GetNumberOfCells();
        // With 10 cells, step 0 is view 9 and step 9 is view 0.
        eng::SceneObject* v = l->scroller->scroller->ViewAt(count - 1 - step);
        return v ? v->GetComponent<LeaderboardItem>() : nullptr;
    }
    // Without PV_SHOTS_DIR this does nothing, so the checks do not depend on pictures. With it, a
    // failed save is reported but the test carries on.
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("PV_SHOTS_DIR")) {
            EXPECT_TRUE(app->SaveScreenshot(std::string(dir) + "/" + name + ".png"));
        }
    }
};

TEST_F(LadderFlowTest, RankingEntryOpensThePopupWhoseProgressButtonLeadsToTheLadder) {
    ASSERT_TRUE(ReachHomeWith([](DataBaseManager& db) { db.SetUserHeart(0); }));
    driver->Advance(1.0);
    Home()->leaderboardBtn->Click();
    ASSERT_GT(StepUntil([&] { return UI()->IsShowing(UIKind::LeaderboardPopup); }, 60), 0);
    driver->Advance(0.5);
    Shot("ranking_popup");
    auto* popup = UI()->SlotAs<RankingPopupController>(UIKind::LeaderboardPopup);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->progressNoti->ActiveSelf());  // nothing reached on a fresh store
    popup->progressBtn->Click();
    ASSERT_TRUE(LadderShows());
    // Home is no longer alive at all, not merely hidden, so the way back further down has to bring
    // it up again.
    EXPECT_FALSE(UI()->IsAlive(UIKind::HomeScreen));
    driver->Advance(1.5);  // the ripple
    // -1 means no step is waiting for its reveal. In the battle test this field holds the reached
    // step's id until the reveal starts.
    EXPECT_EQ(Ladder()->leaderboardId, -1);
    EXPECT_FALSE(Ladder()->cover->ActiveSelf());
    LeaderboardItem* first = Cell(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->CurrentLook(), LeaderboardItem::Look::Locked);
    EXPECT_TRUE(first->botSlider->Owner()->ActiveSelf());
    // With zero hearts the first step's lower bar is shown but empty.
    EXPECT_FLOAT_EQ(first->botSlider->fillAmount, 0);
    Shot("ladder_fresh");

    Ladder()->backBtn->Click();
    ASSERT_GT(
        StepUntil([&] { return UI()->IsShowing(UIKind::HomeScreen) && !Curtain()->IsLoading(); },
                  400),
        0);
}

TEST_F(LadderFlowTest, MidAndTopOfTheLadderShowTheirBarsAndClaimingFliesTheCoins) {
    // Step 1 is stored as claimed while step 2 is reached but not claimed, so one ladder shows
    // both looks side by side.
    ASSERT_TRUE(ReachHomeWith([](DataBaseManager& db) {
        db.SetUserHeart(db.lstLeaderboard[2].heart);  // exactly on step 2
        db.SetUnlockedLeaderboard(db.lstLeaderboard[1].id);
    }));
    UI()->SpawnLeaderboardProgress(false);
    ASSERT_TRUE(LadderShows());
    driver->Advance(1.5);
    LeaderboardItem* on = Cell(2);
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->CurrentLook(), LeaderboardItem::Look::CanClaim);
    // The hearts equal step 2's threshold, so there is no progress beyond it to draw: the top bar
    // is hidden and fakeIcon is shown. Above the last step, later in this test, both are the other
    // way round.
    EXPECT_FALSE(on->topSlider->Owner()->ActiveSelf());
    EXPECT_TRUE(on->fakeIcon->ActiveSelf());
    ASSERT_NE(Cell(1), nullptr);
    EXPECT_EQ(Cell(1)->CurrentLook(), LeaderboardItem::Look::Claimed);
    // A claimed step swaps its coin button for the try button.
    EXPECT_FALSE(Cell(1)->coinBtn->Owner()->ActiveSelf());
    EXPECT_TRUE(Cell(1)->tryBtn->Owner()->ActiveSelf());
    Shot("ladder_mid");
    // Read before the click, so that the difference afterwards is exactly this step's coins.
    const int money = Db().GetMoney();
    on->coinBtn->Click();
    EXPECT_EQ(Db().GetMoney(), money + Db().lstLeaderboard[2].coin);  // stored before the flight
    EXPECT_TRUE(Db().GetUnlockedLeaderboard(Db().lstLeaderboard[2].id));
    // 1.35 s catches the coins in the air for the picture. The 2.5 s after it let the flight end,
    // and only then are the Claimed look and the lowered cover checked.
    driver->Advance(1.35);
    Shot("coin_flight");
    driver->Advance(2.5);
    EXPECT_EQ(on->CurrentLook(), LeaderboardItem::Look::Claimed);
    EXPECT_FALSE(Ladder()->cover->ActiveSelf());

    // Far above the last step.
    Db().SetUserHeart(Db().lstLeaderboard.back().heart + 2000);
    // Spawned again while the ladder is already open, so that it picks up the raised heart count.
    UI()->SpawnLeaderboardProgress(false);
    driver->Advance(1.5);
    LeaderboardItem* last = Cell(static_cast<int>(Db().lstLeaderboard.size()) - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->topSlider->Owner()->ActiveSelf());
    // Even 2000 hearts past the last step, the bar stops at 0.64 and does not fill.
    EXPECT_FLOAT_EQ(last->topSlider->fillAmount, 0.64f);
    EXPECT_FALSE(last->fakeIcon->ActiveSelf());
    Shot("ladder_top");
}

TEST_F(LadderFlowTest, TryingAClaimedCostumeOnOpensTheDressUpScreenInIt) {
    ASSERT_TRUE(ReachHomeWith([](DataBaseManager& db) {
        db.SetUserHeart(db.lstLeaderboard[2].heart);
        db.SetUnlockedLeaderboard(db.lstLeaderboard[1].id);
    }));
    UI()->SpawnLeaderboardProgress(false);
    ASSERT_TRUE(LadderShows());
    driver->Advance(1.5);
    ASSERT_NE(Cell(1), nullptr);
    // Fatal on purpose: the rest of the test depends on clicking this button.
    ASSERT_TRUE(Cell(1)->tryBtn->Owner()->ActiveSelf());
    const std::string costume = Db().lstLeaderboard[1].fullItems;
    Cell(1)->tryBtn->Click();
    ASSERT_GT(
        StepUntil([&] { return UI()->IsShowing(UIKind::GameScreen) && !Curtain()->IsLoading(); },
                  400),
        0);
    EXPECT_FALSE(UI()->IsAlive(UIKind::LeaderboardScreen));
    // Every garment of the costume is worn (the pose slot is the doll's own).
    const std::string outfit = UI()->GetDataAllItem();
    // Starting at the first comma skips the first field. For "a,b,c" the loop takes "b" between
    // the commas at 1 and 3, then "c" from the last comma to the end, and stops when no further
    // comma is found.
    size_t at = costume.find(',');
    while (at != std::string::npos) {
        const size_t end = costume.find(',', at + 1);
        const std::string slot =
            costume.substr(at + 1, end == std::string::npos ? end : end - at - 1);
        // Fields reading "default" name no particular garment to look for, so they are not
        // compared.
        if (slot != "default") {
            EXPECT_NE(outfit.find(slot), std::string::npos) << slot;
        }
        at = end;
    }
}

TEST_F(LadderFlowTest, TwoStepsInOneBattleRevealOnlyTheHigherOne) {
    // 250 lies below step 1's 300, so the jump to 700 crosses two thresholds at once.
    ASSERT_TRUE(ReachHomeWith([](DataBaseManager& db) { db.SetUserHeart(250); }));
    Db().SetUserHeart(700);  // the battle's hearts: past steps 1 (300) and 2 (600)
    UI()->SpawnLeaderboardProgress(true);
    ASSERT_TRUE(LadderShows());
    LeaderboardProgress* ladder = Ladder();
    // Only the higher of the two steps is kept for the reveal; step 1 gets no animation and is
    // claimable at once.
    EXPECT_EQ(ladder->leaderboardId, Db().lstLeaderboard[2].id);
    EXPECT_EQ(UI()->leaderboardTargetBg, Db().lstLeaderboard[2].targetBg);
    // The cover stays up from the opening until the reveal has been closed.
    EXPECT_TRUE(ladder->cover->ActiveSelf());
    driver->Advance(0.5);
    ASSERT_NE(Cell(1), nullptr);
    ASSERT_NE(Cell(2), nullptr);
    EXPECT_EQ(Cell(1)->CurrentLook(), LeaderboardItem::Look::CanClaim);
    EXPECT_EQ(Cell(2)->CurrentLook(), LeaderboardItem::Look::Locked);  // its unlock is coming
    driver->Advance(1.5);  // the bar has filled and the heart popped
    EXPECT_FLOAT_EQ(Cell(2)->botSlider->fillAmount, 1);
    // A full bar does not change the look yet; that follows 1.5 s after the fill, when the reveal
    // is already running.
    EXPECT_EQ(Cell(2)->CurrentLook(), LeaderboardItem::Look::Locked);
    UnlockCharacterEffect* reveal = ladder->unlockEffect.Get();
    EXPECT_FALSE(reveal->Owner()->ActiveSelf());
    // The advances so far add up to 0.5 + 1.5 + 0.7 = 2.7 s, just past the start of the reveal.
    driver->Advance(0.7);  // 2.6 s after the opening
    EXPECT_TRUE(reveal->Owner()->ActiveInHierarchy());
    driver->Advance(0.5);  // the veil darkens the ladder
    Shot("reveal_0_veil");
    // The pending id is cleared once the reveal has started, while the completed flag waits until
    // it is closed.
    EXPECT_EQ(ladder->leaderboardId, -1);
    EXPECT_FALSE(ladder->isShowUnlockEffectCompleted);
    driver->Advance(0.2);  // 1.5 s after the bar filled: the can-claim look
    EXPECT_EQ(Cell(2)->CurrentLook(), LeaderboardItem::Look::CanClaim);
    driver->Advance(0.8 + 1.6);  // veil, flash, then half of the lower-half glide
    Shot("reveal_1_lower");
    driver->Advance(1.64 + 0.5 + 0.8);
    Shot("reveal_2_upper");
    driver->Advance(0.82 + 0.5 + 2.0);
    Shot("reveal_3_whole");
    // The close button appears only at the end of the reveal, so the test waits for it instead of
    // counting seconds.
    ASSERT_GT(StepUntil([&] { return reveal->closeBtn->Owner()->ActiveInHierarchy(); }, 300), 0);
    reveal->closeBtn->Click();
    ASSERT_GT(StepUntil([&] { return ladder->isShowUnlockEffectCompleted; }, 120), 0);
    EXPECT_FALSE(ladder->cover->ActiveSelf());
    driver->Advance(1.5);  // the top bar fills after the reveal
    // 700 hearts are 100 past step 2's 600, over a gap of 400: a quarter of the bar.
    EXPECT_NEAR(Cell(2)->topSlider->fillAmount, 100.0f / 400.0f, 1e-4f);
    EXPECT_FALSE(reveal->Owner()->ActiveSelf());
}

}  // namespace
}  // namespace hometest
