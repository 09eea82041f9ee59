/*
 * Scores a battle from just the generator and the bonus passed in, drawing the player before the
 * opponent, an order that seeded results depend on.
 */
#include "game/battle_result/battle_rules.h"

#include "game/data/config.h"

namespace pellavine {

namespace {

int Uniform(std::mt19937& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

}  // namespace

int DrawPlayerPoint(std::mt19937& rng, int bonusPlayerPoint) {
    return Uniform(rng, 51, 70) + bonusPlayerPoint;
}

int RandomOpponentPoint(std::mt19937& rng) {
    const float v = std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
    // The limits are cumulative: 0.75 fails the first test and passes the second, giving 51 to 65.
    if (v <= 0.6f) return Uniform(rng, 30, 50);
    if (v <= 0.9f) return Uniform(rng, 51, 65);
    return Uniform(rng, 66, 80);
}

BattleScores JudgeBattle(std::mt19937& rng, int bonusPlayerPoint) {
    BattleScores s;
    s.user = DrawPlayerPoint(rng, bonusPlayerPoint);
    s.opponent = RandomOpponentPoint(rng);
    // With 62 on both sides the opponent ends at 63.
    if (s.opponent == s.user) s.opponent += 1;  // a tie goes to the opponent
    return s;
}

BattlePayout PayoutFor(bool isWin) {
    if (isWin) return {CONFIG::WIN_HEART_VALUE, CONFIG::WIN_MONEY_VALUE, 4000, 5000, 1};
    return {CONFIG::LOSE_HEART_VALUE, CONFIG::LOSE_MONEY_VALUE, 1000, 2000, 0};
}

}  // namespace pellavine
