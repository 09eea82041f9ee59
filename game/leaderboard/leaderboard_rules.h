#pragma once
// The ladder's arithmetic, free of any screen: where the player stands, what each step's cell
// shows on its progress bar, whether a step's coins are waiting, and where the list opens.
//
//   LadderPosition p = FindPosition(db->lstLeaderboard, hearts);   // p.reached, p.exact
//   CellBars bars = BarsForCell(db->lstLeaderboard, cellIndex, hearts);
#include <functional>
#include <vector>

#include "game/data/leaderboard_data.h"

namespace pellavine {

struct LadderPosition {
    int reached = -1;    // last reached step (-1: none)
    bool exact = false;  // the hearts sit exactly on that step's threshold
};
// The first step whose threshold is not below the hearts decides: on it exactly, that step;
// above it, the one before. Past the last threshold, the last step (never exact).
LadderPosition FindPosition(const std::vector<LeaderboardData>& steps, int hearts);

// What the bar of one cell shows when nothing is being animated.
struct CellBars {
    bool bottom = false;  // bar below the heart icon
    float bottomValue = 0;
    bool top = false;  // bar above it, towards the next step
    float topValue = 0;
    bool marker = false;  // next-goal marker with the next step's threshold
    int markerValue = 0;
    int distance = 0;  // steps between this cell and the reached one (the ripple's order)
};
// How far the reached step's top bar is filled: the hearts' share of the way to the next step,
// or kLastStepTop on the last step.
inline constexpr float kLastStepTop = 0.64f;
float TopBarValue(const std::vector<LeaderboardData>& steps, int reached, int hearts);
// Bars of the cell of step `cell` (its index in the table).
CellBars BarsForCell(const std::vector<LeaderboardData>& steps, int cell, int hearts);

// True while some reached step's coins are unclaimed: every step below the hearts, and the step
// whose threshold equals them.
bool RewardWaiting(const std::vector<LeaderboardData>& steps, int hearts,
                   const std::function<bool(int id)>& claimed);

// The list's data index (the table reversed) to put at the top edge when the screen opens, so
// that the current step sits two cells below it.
int SnapDataIndex(const std::vector<LeaderboardData>& steps, int hearts);

// Index of the step with this id, or -1.
int StepIndexOf(const std::vector<LeaderboardData>& steps, int id);

}  // namespace pellavine
