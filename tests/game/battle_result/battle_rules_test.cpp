// The battle's numbers over many seeded draws: the opponent's three bands, the player's range
// with the bonus, the tie rule and the odds it gives; the payout table.
#include <gtest/gtest.h>

#include <random>

#include "game/battle_result/battle_rules.h"

using namespace pellavine;

namespace {

constexpr int kDraws = 20000;

TEST(BattleRulesTest, TheOpponentDrawsFromThreeBandsSixThreeAndOneInTen) {
    std::mt19937 rng{11};
    int low = 0, mid = 0, high = 0;
    for (int i = 0; i < kDraws; ++i) {
        const int v = RandomOpponentPoint(rng);
        ASSERT_GE(v, 30);
        ASSERT_LE(v, 80);
        (v <= 50 ? low : v <= 65 ? mid : high)++;
    }
    EXPECT_NEAR(low / double(kDraws), 0.6, 0.015);
    EXPECT_NEAR(mid / double(kDraws), 0.3, 0.015);
    EXPECT_NEAR(high / double(kDraws), 0.1, 0.01);
}

TEST(BattleRulesTest, BonusOddsAndTiesOverSeededDraws) {
    struct Case {
        int bonus;
        double winRate;  // expected share of wins; < 0: some losses must show, rarely
        double tolerance;
    };
    const Case cases[] = {
        {0, 47.0 / 60, 0.01}, {10, 0.92, 0.008}, {29, -1, 0}, {30, 1.0, 0}, {45, 1.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("bonus " + std::to_string(c.bonus));
        std::mt19937 rng{static_cast<uint32_t>(100 + c.bonus)};
        int wins = 0;
        for (int i = 0; i < kDraws; ++i) {
            const BattleScores s = JudgeBattle(rng, c.bonus);
            ASSERT_GE(s.user, 51 + c.bonus);
            ASSERT_LE(s.user, 70 + c.bonus);
            ASSERT_NE(s.user, s.opponent);  // a tie never stands
            ASSERT_LE(s.opponent, 81);
            wins += s.PlayerWins();
        }
        if (c.winRate < 0) {
            // 80 against a drawn 80 becomes 80 against 81: about one draw in 3000.
            EXPECT_LT(wins, kDraws);
            EXPECT_GT(wins, kDraws - 40);
        } else {
            EXPECT_NEAR(wins / double(kDraws), c.winRate, c.tolerance);
        }
    }
}

TEST(BattleRulesTest, ATieGoesToTheOpponentByOnePoint) {
    // Scan seeds for draws where both sides drew the same: the opponent ends one above.
    int ties = 0;
    for (uint32_t seed = 1; seed < 4000 && ties < 5; ++seed) {
        std::mt19937 a{seed}, b{seed};
        const int user = DrawPlayerPoint(a, 0);
        const int drawn = RandomOpponentPoint(a);
        if (drawn != user) continue;
        const BattleScores s = JudgeBattle(b, 0);
        EXPECT_EQ(s.user, user);
        EXPECT_EQ(s.opponent, user + 1);
        EXPECT_FALSE(s.PlayerWins());
        ++ties;
    }
    EXPECT_EQ(ties, 5);
}

TEST(BattleRulesTest, PayoutTable) {
    const BattlePayout win = PayoutFor(true), lose = PayoutFor(false);
    EXPECT_EQ(HeartReward(win, false, 0), 100);
    EXPECT_EQ(HeartReward(win, true, 7), 307);  // the video triples the base, never the drops
    EXPECT_EQ(HeartReward(lose, true, 15), 75);
    EXPECT_EQ(win.claimMoneyValue, 500);
    EXPECT_EQ(lose.claimMoneyValue, 250);
    EXPECT_EQ(win.keys, 1);
    EXPECT_EQ(lose.keys, 0);
    EXPECT_EQ(win.rankMin, 4000);
    EXPECT_EQ(win.rankMax, 5000);
    EXPECT_EQ(lose.rankMin, 1000);
    EXPECT_EQ(lose.rankMax, 2000);
}

}  // namespace
