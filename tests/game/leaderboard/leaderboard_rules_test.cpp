// The ladder's arithmetic on a small table, and the ranking's rows around a stored rank.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/leaderboard/leaderboard_rules.h"
#include "game/leaderboard/ranking_popup_controller.h"

using namespace pellavine;

namespace {

// Checks the ladder's rules as plain functions, without an engine, then the rows and names of the
// ranking. The ladder tests share this table of four steps, where index i holds id i + 1; position
// results are indices while claims go by id, so the two must not be mixed. The ranking tests build
// rows around a given rank and use Ranks and Mine to reduce them to numbers that are easy to
// compare.
std::vector<LeaderboardData> Table() {
    std::vector<LeaderboardData> t;
    for (auto [id, heart] : {std::pair{1, 100}, {2, 300}, {3, 600}, {4, 1000}}) {
        LeaderboardData d;
        d.id = id;
        d.heart = heart;
        t.push_back(d);
    }
    return t;
}

// One expected cell. The three values are compared only when their flag is true, so a 0 beside a
// false flag is just a filler.
struct BarCase {
    const char* what;
    int hearts, cell;
    bool bottom;
    float bottomValue;
    bool top;
    float topValue;
    bool marker;
    int markerValue;
};

TEST(LeaderboardRules, BarsOfEachCell) {
    // `cell` is a step index. Worked shares: 450 hearts lie (450 - 300) / (600 - 300) = 0.5 of the
    // way from step 1 to step 2, and 25 hearts fill 25 / 100 = 0.25 of the first bottom bar.
    const BarCase cases[] = {
        {"exactly on a threshold: full bottom, no top, next goal", 300, 1, true, 1, false, 0, true,
         600},
        {"a step below the current one is full", 300, 0, true, 1, false, 0, false, 0},
        {"a step above the current one has no bar", 300, 2, false, 0, false, 0, false, 0},
        {"between two steps: the share of the way", 450, 1, true, 1, true, 0.5f, true, 600},
        {"above the last step: 0.64 and no marker", 5000, 3, true, 1, true, 0.64f, false, 0},
        {"below the first step: its bottom bar only", 25, 0, true, 0.25f, false, 0, false, 0},
        {"below the first step: nothing on the others", 25, 1, false, 0, false, 0, false, 0},
        {"no hearts at all", 0, 0, true, 0, false, 0, false, 0},
    };
    const auto table = Table();
    for (const BarCase& c : cases) {
        const CellBars b = BarsForCell(table, c.cell, c.hearts);
        EXPECT_EQ(b.bottom, c.bottom) << c.what;
        if (c.bottom) {
            EXPECT_FLOAT_EQ(b.bottomValue, c.bottomValue) << c.what;
        }
        EXPECT_EQ(b.top, c.top) << c.what;
        if (c.top) {
            EXPECT_FLOAT_EQ(b.topValue, c.topValue) << c.what;
        }
        EXPECT_EQ(b.marker, c.marker) << c.what;
        if (c.marker) {
            EXPECT_EQ(b.markerValue, c.markerValue) << c.what;
        }
    }
}

TEST(LeaderboardRules, PositionSnapAndRippleOrder) {
    const auto table = Table();
    // `reached` is the index of the highest step whose threshold is met, or -1 below the first;
    // `exact` holds only on the threshold itself.
    EXPECT_EQ(FindPosition(table, 600).reached, 2);
    EXPECT_TRUE(FindPosition(table, 600).exact);
    EXPECT_EQ(FindPosition(table, 599).reached, 1);
    EXPECT_FALSE(FindPosition(table, 599).exact);
    EXPECT_EQ(FindPosition(table, 99).reached, -1);
    EXPECT_EQ(FindPosition(table, 9999).reached, 3);
    EXPECT_FALSE(FindPosition(table, 9999).exact);
    // The current step two cells below the top edge; never past the first data index.
    EXPECT_EQ(SnapDataIndex(table, 0), 1);
    EXPECT_EQ(SnapDataIndex(table, 300), 0);
    EXPECT_EQ(SnapDataIndex(table, 310), 0);
    EXPECT_EQ(SnapDataIndex(table, 150), 1);
    EXPECT_EQ(BarsForCell(table, 3, 310).distance, 2);
    // With nothing reached the distance is taken from step 0, not from -1, so the lowest cell gets
    // 0 and not 1.
    EXPECT_EQ(BarsForCell(table, 0, 50).distance, 0);
}

TEST(LeaderboardRules, ARewardWaitsExactlyWhileAReachedStepIsUnclaimed) {
    const auto table = Table();
    struct Case {
        const char* what;
        int hearts;
        std::set<int> claimed;
        bool waiting;
    };
    const Case cases[] = {
        {"nothing reached", 99, {}, false},
        {"on the first threshold, unclaimed", 100, {}, true},
        {"on the first threshold, claimed", 100, {1}, false},
        {"past two steps, the lower unclaimed", 320, {2}, true},
        {"past two steps, both claimed", 320, {1, 2}, false},
        {"on a threshold, the lower ones claimed", 600, {1, 2}, true},
        {"above the last, everything claimed", 5000, {1, 2, 3, 4}, false},
        {"above the last, the last unclaimed", 5000, {1, 2, 3}, true},
        {"a claimed flag of an unreached step does not count", 150, {1, 3}, false},
    };
    for (const Case& c : cases) {
        // The callback receives ids: 320 hearts reach indices 0 and 1, so ids 1 and 2 are the ones
        // that matter.
        EXPECT_EQ(RewardWaiting(table, c.hearts, [&](int id) { return c.claimed.contains(id); }),
                  c.waiting)
            << c.what;
    }
}

std::vector<int> Ranks(const std::vector<RankingPlayerData>& rows) {
    std::vector<int> out;
    for (const auto& r : rows) out.push_back(r.rank);
    return out;
}

// Index of the first row marked as the player's, or -1 when there is none.
int Mine(const std::vector<RankingPlayerData>& rows) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].isMine) return static_cast<int>(i);
    return -1;
}

TEST(RankingRows, RowsAroundTheStoredRank) {
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) names.push_back("N" + std::to_string(i));
    std::vector<const eng::Sprite*> pool(16, nullptr);

    // Three top rows and five others, the player in the middle: two ranks below 220000 to two
    // above.
    RankingRows far = MakeRankingRows(220000, 3, 5, names, pool, "Me");
    EXPECT_EQ(Ranks(far.top), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Ranks(far.others), (std::vector<int>{219998, 219999, 220000, 220001, 220002}));
    EXPECT_EQ(Mine(far.others), 2);
    EXPECT_EQ(Mine(far.top), -1);
    EXPECT_EQ(far.others[2].name, "Me");
    // Names go on in order, the player's row using one up as well.
    EXPECT_EQ(far.top[0].name, "N0");
    // N0 to N2 went to the top rows, so the others start at N3 and N4; N5 falls to the player's
    // row and is not shown, which makes the next one N6.
    EXPECT_EQ(far.others[0].name, "N3");
    EXPECT_EQ(far.others[3].name, "N6");

    // Centred on 4 the rows would be 2 to 6 and repeat ranks 2 and 3, so they start right after
    // the top three and the player comes first.
    RankingRows next = MakeRankingRows(4, 3, 5, names, pool, "Me");
    EXPECT_EQ(Ranks(next.others), (std::vector<int>{4, 5, 6, 7, 8}));
    EXPECT_EQ(Mine(next.others), 0);

    // A player inside the top three is marked there, and the others hold no row of theirs.
    RankingRows podium = MakeRankingRows(2, 3, 5, names, pool, "Me");
    EXPECT_EQ(Mine(podium.top), 1);
    EXPECT_EQ(podium.top[1].flag, nullptr);
    EXPECT_EQ(Ranks(podium.others), (std::vector<int>{4, 5, 6, 7, 8}));
    EXPECT_EQ(Mine(podium.others), -1);
    EXPECT_EQ(podium.others[0].name, "N3");
}

TEST(RankingRows, NamesAreARunOfTrimmedLinesAndAShortTextIsSafe) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "  Name" + std::to_string(i) + "\t\r\n";
    // Twelve lines: the run can only start at the first.
    std::vector<std::string> names = RankingPopupController::DrawNames(text);
    ASSERT_EQ(names.size(), 10u);
    std::set<std::string> got(names.begin(), names.end());
    // Ten names that include ten different expected ones leave no room for a duplicate.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(got.contains("Name" + std::to_string(i))) << i;
    // A text shorter than the run gives as many names as it has, and the final newline adds no
    // empty one.
    EXPECT_EQ(RankingPopupController::DrawNames("Solo\n").size(), 1u);
    EXPECT_TRUE(RankingPopupController::DrawNames("").empty());
}

}  // namespace
