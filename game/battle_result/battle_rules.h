#pragma once
// The numbers of a battle: how both sides are scored and what a result pays. Free of any
// screen so the odds can be checked over many seeded draws.
//
//   std::mt19937 rng{seed};
//   BattleScores s = JudgeBattle(rng, bonus);   // s.user > s.opponent: the player won
//   BattlePayout p = PayoutFor(true);           // 100 hearts, 500 coins, a key
#include <cstdint>
#include <random>

namespace pellavine {

struct BattleScores {
    int user = 0;
    int opponent = 0;
    bool PlayerWins() const { return user > opponent; }
};

// The player's look: 51 to 70, plus what the look earned on the dress-up screen.
int DrawPlayerPoint(std::mt19937& rng, int bonusPlayerPoint);
// The opponent: 30 to 50 six times in ten, 51 to 65 three times, 66 to 80 once.
int RandomOpponentPoint(std::mt19937& rng);
// Both draws, with a tie given to the opponent by one point.
BattleScores JudgeBattle(std::mt19937& rng, int bonusPlayerPoint);

struct BattlePayout {
    int32_t claimHeartValue = 0;  // base hearts; the video triples these only
    int32_t claimMoneyValue = 0;
    int32_t rankMin = 0, rankMax = 0;  // the rank number drops by a draw in [min, max)
    int32_t keys = 0;                  // furniture keys granted
};
BattlePayout PayoutFor(bool isWin);

// Hearts a result pays: the base (tripled by a finished video) plus the battle's gift drops.
inline int32_t HeartReward(const BattlePayout& p, bool byVideo, int32_t dropHeartValue) {
    return p.claimHeartValue * (byVideo ? 3 : 1) + dropHeartValue;
}

}  // namespace pellavine
