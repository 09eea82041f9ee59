/*
 * Answers the ladder's questions from the step table and a heart count alone, keeping no state.
 * BarsForCell first asks FindPosition for the reached step and then TopBarValue for the
 * part-filled bar above it. The searches by hearts stop at the first step that is high enough, so
 * the table must be sorted by rising threshold.
 */
#include "game/leaderboard/leaderboard_rules.h"

#include <algorithm>
#include <cstdlib>

namespace pellavine {

// With thresholds 10, 20 and 30, 20 hearts give {1, true}, 25 give {1, false} and 5 give {-1,
// false}. An empty table also gives -1.
LadderPosition FindPosition(const std::vector<LeaderboardData>& steps, int hearts) {
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].heart < hearts) continue;
        const bool exact = steps[i].heart == hearts;
        return {exact ? static_cast<int>(i) : static_cast<int>(i) - 1, exact};
    }
    return {static_cast<int>(steps.size()) - 1, false};
}

float TopBarValue(const std::vector<LeaderboardData>& steps, int reached, int hearts) {
    if (reached < 0 || reached >= static_cast<int>(steps.size())) return 0;
    if (reached == static_cast<int>(steps.size()) - 1) return kLastStepTop;
    const float from = static_cast<float>(steps[reached].heart);
    const float span = static_cast<float>(steps[reached + 1].heart) - from;
    // Two equal thresholds would otherwise divide by zero. In the normal case, 25 hearts between
    // 20 and 30 give 0.5.
    if (span <= 0) return 1;
    return std::clamp((static_cast<float>(hearts) - from) / span, 0.0f, 1.0f);
}

CellBars BarsForCell(const std::vector<LeaderboardData>& steps, int cell, int hearts) {
    CellBars bars;
    const LadderPosition p = FindPosition(steps, hearts);
    const int r = p.reached;
    if (r < 0) {
        // Before the first step only cell 0 shows progress: 5 hearts towards 10 fill it to 0.5.
        if (cell == 0 && !steps.empty()) {
            bars.bottom = true;
            bars.bottomValue =
                steps[0].heart > 0
                    ? std::clamp(static_cast<float>(hearts) / static_cast<float>(steps[0].heart),
                                 0.0f, 1.0f)
                    : 1.0f;
        }
        bars.distance = cell;
        return bars;
    }
    bars.distance = std::abs(cell - r);
    if (cell < r) {
        bars.bottom = true;
        bars.bottomValue = 1;
    } else if (cell == r) {
        bars.bottom = true;
        bars.bottomValue = 1;
        if (!p.exact) {
            bars.top = true;
            bars.topValue = TopBarValue(steps, r, hearts);
        }
        if (r + 1 < static_cast<int>(steps.size())) {
            bars.marker = true;
            bars.markerValue = steps[r + 1].heart;
        }
    }
    return bars;
}

bool RewardWaiting(const std::vector<LeaderboardData>& steps, int hearts,
                   const std::function<bool(int id)>& claimed) {
    for (const LeaderboardData& step : steps) {
        // A claimed step below the hearts settles nothing, so the search goes on; the first step
        // not below them ends it.
        if (step.heart < hearts) {
            if (!claimed(step.id)) return true;
            continue;
        }
        return step.heart == hearts && !claimed(step.id);
    }
    return false;
}

int SnapDataIndex(const std::vector<LeaderboardData>& steps, int hearts) {
    const int count = static_cast<int>(steps.size());
    int b = 0;
    for (int i = 0; i < count; ++i) {
        if (steps[i].heart < hearts) b = i;
        if (steps[i].heart == hearts) {
            b = i;
            break;
        }
        if (steps[i].heart > hearts) break;
    }
    // Step b sits at count - 1 - b in the reversed list, and two less leaves two cells above it.
    // Ten steps with b = 4 give 3; near the ladder's top the result stops at 0.
    return std::max(0, count - b - 3);
}

int StepIndexOf(const std::vector<LeaderboardData>& steps, int id) {
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i].id == id) return static_cast<int>(i);
    return -1;
}

}  // namespace pellavine
