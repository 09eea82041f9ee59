// The ready-made outfit list: lines split with Windows line ends and blanks dropped, and the
// leaderboard outfits standing in when no list is shipped.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "game/stage/default_items.h"
#include "platform/log_capture.h"
#include "platform/temp_dir.h"

using namespace pellavine;

TEST(BootDefaultItems, LinesAreSplitAtLineFeedsWithoutCarriageReturnsOrBlanks) {
    // The input mixes Windows and Unix line ends. Its empty second line and the line of two spaces
    // both go, so four lines leave two entries.
    EXPECT_EQ(SplitOutfitLines("a,b\r\n\r\n  \nc,d\n"), (std::vector<std::string>{"a,b", "c,d"}));
    EXPECT_EQ(SplitOutfitLines("only"), (std::vector<std::string>{"only"}));
    EXPECT_TRUE(SplitOutfitLines("").empty());
}

TEST(BootDefaultItems, WithoutAListTheLeaderboardOutfitsAreUsedAndANoteIsLogged) {
    TempDir data;
    // Entry 2 has no fullItems and must yield no line, so three entries give two outfits. The
    // temporary stream closes at the semicolon, so the file is complete before the engine reads
    // it.
    std::ofstream(data / "leaderboard.json")
        << R"([{"id":1,"fullItems":"01_Pose/01,02_Hair/BobCut01"},{"id":2},)"
           R"({"id":3,"fullItems":"01_Pose/02,02_Hair/Princess01"}])";
    eng::ManualClock clock;
    LogCapture log;
    {
        eng::Engine engine(&clock);
        engine.GetService<eng::AssetStore>().SetDataRoot(data.Path());
        EXPECT_EQ(SplitOutfitLines(LoadDefaultItems(engine)),
                  (std::vector<std::string>{"01_Pose/01,02_Hair/BobCut01",
                                            "01_Pose/02,02_Hair/Princess01"}));
        EXPECT_EQ(log.Count(eng::LogLevel::Warning, "no DefaultItems"), 1);
    }
    // The same file now fails to parse, which leaves nothing to stand in. A second engine loads
    // it, and the shared log tells the two warnings apart by their text.
    std::ofstream(data / "leaderboard.json") << "{ broken";
    eng::Engine engine(&clock);
    engine.GetService<eng::AssetStore>().SetDataRoot(data.Path());
    EXPECT_EQ(LoadDefaultItems(engine), "");
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "no ready-made outfits"), 1);
}
