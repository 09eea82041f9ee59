// The scoring screen on the app shell (no stage): the judging starts when the countdown ends,
// the bonus reaches the player's count and the judge's card, the bursts come one per left mark,
// the bar keeps the even split until both counters move, and the verdict comes at T + 9 s.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.h"
#include "game/battle/battle_info_ui_controller.h"
#include "game/battle/battle_point_ui_controller.h"
#include "game/battle_result/scoring_screen.h"
#include "game/effects/single_vfx_controller.h"
#include "game/screens/shell_fixture.h"

using namespace pellavine;

namespace shelltest {
namespace {

class ScoringTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterScoringScreen(engine);
        Register(UIKind::PKCompletedScreen);
        Frame();
    }
    ScoringScreen* Open(int bonus, uint32_t seed = 5) {
        shell.ui->SpawnScoringScreen(bonus);
        Frames(2);
        ScoringScreen* s = shell.ui->SlotAs<ScoringScreen>(UIKind::ScoringScreen);
        if (s) s->rng.seed(seed);
        return s;
    }
    // Frames until the countdown has ended and the judging started (T); false if it never does.
    bool RunToJudging(ScoringScreen* s) {
        for (int i = 0; i < 6 * 60; ++i) {
            Frame();
            if (s->emojiVfx->Owner()->ActiveSelf()) return true;  // played at the judging
        }
        return false;
    }
    int Shown(BattlePointUIController* c) { return std::stoi(c->pointTxt->GetText()); }
};

TEST_F(ScoringTest, TheBonusReachesThePlayersCountAndTheJudgesCard) {
    shell.ui->bonusBreakdown = {{"Ribbon Hat", 10}, {"Star Boots", 5}, {"Lace Gloves", 10}};
    ScoringScreen* s = Open(25);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(RunToJudging(s));
    EXPECT_FALSE(s->judgeCard->panel->ActiveSelf());  // the card comes with the counts
    Seconds(3.1);
    ASSERT_TRUE(s->judgeCard->panel->ActiveSelf());
    // Both counts done (each steps a point at a time over about 3.25 s).
    for (int i = 0; i < 5 * 60 && (s->battleInfo->playerPoint->isChanging ||
                                   s->battleInfo->opponentPoint->isChanging);
         ++i)
        Frame();
    ASSERT_FALSE(s->battleInfo->playerPoint->isChanging);
    const int player = Shown(s->battleInfo->playerPoint.Get());
    EXPECT_GE(player, 76);
    EXPECT_LE(player, 95);
    const auto lines = s->judgeCard->Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Base " + std::to_string(player - 25));
    EXPECT_EQ(lines[1], "+10 Ribbon Hat");
    EXPECT_EQ(lines[2], "+5 Star Boots");
    EXPECT_EQ(lines[3], "+10 Lace Gloves");
    // The fields stop one short of the end; only the texts show it.
    EXPECT_EQ(s->playerPoint, player - 1);
}

TEST_F(ScoringTest, AnUnexplainedBonusIsOneLineAndNoBonusNone) {
    for (auto [bonus, breakdown, expected] :
         {std::tuple{15, std::vector<BonusLine>{}, std::vector<std::string>{"+15 Look bonus"}},
          {15, std::vector<BonusLine>{{"Ribbon Hat", 10}}, {"+15 Look bonus"}},
          {0, std::vector<BonusLine>{}, std::vector<std::string>{}}}) {
        shell.ui->bonusBreakdown = breakdown;
        ScoringScreen* s = Open(bonus);
        ASSERT_TRUE(RunToJudging(s));
        Seconds(3.2);
        auto lines = s->judgeCard->Lines();
        ASSERT_FALSE(lines.empty());
        lines.erase(lines.begin());
        EXPECT_EQ(lines, expected) << "bonus " << bonus;
        Seconds(7);  // to the verdict, before the next case opens the screen again
    }
}

TEST_F(ScoringTest, VerdictAtNineSecondsAfterTheCountdownWithBurstsAndTheBar) {
    ScoringScreen* s = Open(30);  // 81 or more against at most 81: always a win
    ASSERT_TRUE(RunToJudging(s));
    const float even = s->maxBarWid * 0.5f;
    Seconds(2.8);  // the first left mark's burst is due at T + 2.86 s
    EXPECT_EQ(s->gradingBursts, 0);
    Seconds(0.15);
    EXPECT_EQ(s->gradingBursts, 1);
    EXPECT_EQ(s->playerPointRect->transform.sizeDelta.x, even);  // no count yet
    Seconds(2.2);  // T + 5.15: the third burst came at T + 4.86
    EXPECT_EQ(s->gradingBursts, 3);
    const float share = static_cast<float>(s->playerPoint) /
                        static_cast<float>(s->playerPoint + s->opponentPoint) * s->maxBarWid;
    EXPECT_GT(s->playerPoint, 0);
    EXPECT_FLOAT_EQ(s->playerPointRect->transform.sizeDelta.x, share);
    Seconds(3.7);  // T + 8.85
    EXPECT_EQ(Probe(UIKind::PKCompletedScreen), nullptr);
    // Read while the screen still exists: the verdict releases it.
    EXPECT_EQ(s->gradingBursts, 3);  // the right marks trigger none
    Seconds(0.25);
    ProbeView* result = Probe(UIKind::PKCompletedScreen);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->shows, 1);
    EXPECT_TRUE(result->Last<bool>());
}

TEST_F(ScoringTest, TheVerdictFollowsTheCounts) {
    // Across seeds with no bonus, the verdict sent is the comparison of the shown scores.
    int losses = 0, wins = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        ScoringScreen* s = Open(0, seed);
        ASSERT_TRUE(RunToJudging(s));
        Seconds(6.8);
        const int player = Shown(s->battleInfo->playerPoint.Get());
        const int opponent = Shown(s->battleInfo->opponentPoint.Get());
        EXPECT_NE(player, opponent);
        Seconds(2.4);
        ProbeView* result = Probe(UIKind::PKCompletedScreen);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->Last<bool>(), player > opponent) << "seed " << seed;
        (player > opponent ? wins : losses)++;
    }
    EXPECT_EQ(wins + losses, 6);
}

}  // namespace
}  // namespace shelltest
