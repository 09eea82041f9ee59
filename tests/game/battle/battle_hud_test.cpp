// The battle display's pieces: the countdown, a point count and the fan comments.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "game/battle/battle_comments_controller.h"
#include "game/battle/battle_fixture.h"
#include "game/battle/battle_info_ui_controller.h"
#include "game/battle/battle_point_ui_controller.h"
#include "game/battle/comment_item.h"
#include "game/battle/countdown_opponent.h"
#include "game/battle/react_icon.h"

using namespace pellavine;

namespace battletest {
namespace {

// Builds the pieces of the battle display under the scene's ScreenLayer object and steps time by
// hand to see what they show and when they call back. The base SetUp has to run first, because the
// holder is looked up in the scene it prepares. Callbacks are counted or recorded, and time often
// runs on after the expected end so that a repeated call would be noticed.
class HudTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        holder = engine.Find("ScreenLayer");
        ASSERT_NE(holder, nullptr);
    }
    eng::SceneObject* holder = nullptr;
};

TEST_F(HudTest, TheCountdownTicksEverySecondAndEndsOnce) {
    BattleInfoUIController* info = BuildBattleInfoUI(holder);
    info->Owner()->SetActive(true);
    CountdownOpponent* c = info->countdown.Get();
    int done = 0;
    c->Countdown(3, [&] { ++done; });
    EXPECT_TRUE(c->Owner()->ActiveSelf());
    // Read before any time passes, so "00:03" has to be written by Countdown itself and not by its
    // first tick.
    std::vector<std::string> shown{c->timeTxt->GetText()};
    for (int i = 0; i < 3; ++i) {
        // Each second is split in two: the first wait stops just short of the tick, where the
        // callback must not have run, and the second crosses it.
        Seconds(0.99);
        EXPECT_EQ(done, 0) << i;
        Seconds(0.02);
        shown.push_back(c->timeTxt->GetText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"00:03", "00:02", "00:01", "00:00"}));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(c->Owner()->ActiveSelf());
    Seconds(2);
    EXPECT_EQ(done, 1);
}

TEST_F(HudTest, TheDisplaysCountdownAsksForThePointsOnceAndPutsItsBadgeBack) {
    BattleInfoUIController* info = BuildBattleInfoUI(holder);
    int calculated = 0;
    info->calculatePoint = [&] { ++calculated; };
    shell.ui->opponentName = "Kestra";
    info->Init();
    EXPECT_EQ(info->opponentNameTxt->GetText(), "Kestra");
    EXPECT_FALSE(info->opponentNameTxt->Owner()->Parent()->ActiveSelf());  // no opponent doll
    Seconds(0.5 + 3.1);
    EXPECT_EQ(calculated, 1);
    EXPECT_EQ(info->countdown->Owner()->Parent(), info->Owner());  // back under it
    EXPECT_FALSE(info->countdown->Owner()->ActiveSelf());
    // Another 3 s is as long as the whole countdown, so a restarted one would raise the count to
    // 2.
    Seconds(3);
    EXPECT_EQ(calculated, 1);
    EXPECT_FALSE(info->opponentNameTxt->Owner()->Parent()->ActiveSelf());
}

TEST_F(HudTest, CountingStopsOneShortInTheScoresAndTheTextEndsOnTheValue) {
    BattleInfoUIController* info = BuildBattleInfoUI(holder);
    info->Owner()->SetActive(true);
    BattlePointUIController* p = info->playerPoint.Get();
    std::vector<int> steps;
    p->onStep = [&](bool isPlayer, int v) {
        EXPECT_TRUE(isPlayer);
        steps.push_back(v);
    };
    // Each of the 60 waits is 3.25 / 60 = 0.054 s, or 3.25 frames, which rounds up to 4 frames; 60
    // waits of 4 frames take 4 s, inside the 4.2 s allowed.
    info->StartChangingPlayerPoint(3.25f, 0, 60);
    EXPECT_TRUE(p->isChanging);
    // Each wait of 3.25 / 60 s ends on a frame boundary, so at 60 frames a second the count
    // takes a little longer than asked.
    Seconds(4.2);
    // The callback gets 1 to 59 and the final 60 goes only to the text, so a listener must not
    // wait for the end value.
    ASSERT_EQ(steps.size(), 59u);
    EXPECT_EQ(steps.front(), 1);
    EXPECT_EQ(steps.back(), 59);
    EXPECT_EQ(p->pointTxt->GetText(), "60");
    EXPECT_FALSE(p->isChanging);

    // With start and end both 7 no text is written, so the 60 of the last count stays, yet the
    // count is still marked as changing a frame later.
    p->StartChangingPoint(false, 1, 7, 7);  // nothing to count
    Frame();
    EXPECT_TRUE(p->isChanging);
    EXPECT_EQ(p->pointTxt->GetText(), "60");
    p->SetPoint(12);
    EXPECT_EQ(p->pointTxt->GetText(), "12");
}

TEST_F(HudTest, EveryCommentRowShowsAListedCommentAndACountFrom200To600) {
    BattleCommentsController* c = BuildBattleComments(holder);
    ASSERT_GE(c->comments.size(), 30u);
    EXPECT_EQ(c->comments[2], "You look perfect without\nany makeup");
    ASSERT_EQ(c->lstSp.size(), 6u);
    // Seeded before Show so that the rows come out the same on each run; the checks below accept
    // any listed comment and any count in range.
    c->Random().seed(7);
    c->Show();
    for (auto& ref : c->items) {
        CommentItem* row = ref.Get();
        EXPECT_TRUE(row->Owner()->ActiveSelf());
        EXPECT_NE(std::find(c->comments.begin(), c->comments.end(), row->commentTxt->GetText()),
                  c->comments.end());
        const int n = std::stoi(row->reactTxt->GetText());
        EXPECT_GE(n, CommentItem::kReactMin);
        EXPECT_LE(n, CommentItem::kReactMax);
        for (auto& icon : row->icons) EXPECT_TRUE(icon->Owner()->ActiveSelf());
    }
    Seconds(30.1);
    EXPECT_NEAR(c->layout->transform.anchoredPosition.y, BattleCommentsController::kEndY, 1e-2);
}

}  // namespace
}  // namespace battletest
