// The leaderboard ladder reader (leaderboard.json).
#include "fuzz_support.h"
#include "game/data/leaderboard_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pvfuzz::QuietLog();
    // The result is dropped: an input passes when the parser gets through it without crashing.
    pellavine::ParseLeaderboard(pvfuzz::Text(data, size), "fuzz");
    return 0;
}
