#pragma once
// One step of the leaderboard ladder, and the reader of the authored table
// (assets/data/leaderboard.json: an array of these records, ascending by heart).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pellavine {

struct LeaderboardData {
    int32_t id = 0;                  // names the step's pictures and its claimed flag
    int32_t heart = 0;               // reached when the player's hearts are >= this
    int32_t coin = 0;                // paid once by the step's coin button
    int32_t targetBg = 0;            // theme id 1 to 10 drawn next after reaching it; <= 0 none
    std::string fullItems;           // the step's costume as an outfit string
    std::vector<std::string> items;  // item keys unlocked when the step is reached
};

// Parses the table. Records that are malformed, repeat an id, or break the ascending order are
// skipped with a warning; unreadable text gives an empty table and an error line. `source`
// names the text in the log.
std::vector<LeaderboardData> ParseLeaderboard(std::string_view json, std::string_view source);
// Reads the table shipped in the data folder ("leaderboard.json").
std::vector<LeaderboardData> LoadShippedLeaderboard();

}  // namespace pellavine
