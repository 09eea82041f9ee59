/*
 * Runs PrintPrefs against temporary folders and checks both its text and its return code: 0 when
 * the store was printed or there is none, 1 when the file can't be read as a store. Apart from the
 * printing case, each test also looks at the folder afterwards, because looking at preferences
 * must not leave new files behind.
 */
#include "game/dev/prefs_tool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/paths.h"
#include "platform/preference_store.h"
#include "platform/temp_dir.h"

using namespace pellavine;

TEST(PrefsTool, SaysSoWhenThereIsNoStoreAndCreatesNone) {
    TempDir dir;
    std::ostringstream out;
    EXPECT_EQ(PrintPrefs(out, dir / "preferences.db"), 0);
    EXPECT_NE(out.str().find("No preference store yet"), std::string::npos) << out.str();
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(PrefsTool, PrintsEveryKeySortedWithTextQuoted) {
    TempDir dir;
    {
        // The inner block lets go of this handle before PrintPrefs opens the same file.
        auto store = plat::PreferenceStore::Open(dir / "preferences.db");
        store->SetInt("PLAYER_MONEY_PELLAVINEHC1", 1500);
        store->SetString("DISPLAY_NAME_PELLAVINEHC1", "Mira \"M\" \xF0\x9F\x92\x96\n");
        store->SetString("ITEM_CHARACTER", std::string(500, 'x'));
    }
    std::ostringstream out;
    EXPECT_EQ(PrintPrefs(out, dir / "preferences.db"), 0);
    const std::string text = out.str();
    EXPECT_NE(text.find(": 3 keys\n"), std::string::npos) << text;
    EXPECT_NE(text.find("PLAYER_MONEY_PELLAVINEHC1 = 1500\n"), std::string::npos) << text;
    // Quotes get a backslash and the newline becomes \x0a, while the four UTF-8 bytes of the emoji
    // pass through unchanged.
    EXPECT_NE(text.find("DISPLAY_NAME_PELLAVINEHC1 = \"Mira \\\"M\\\" \xF0\x9F\x92\x96\\x0a\"\n"),
              std::string::npos)
        << text;
    // A long value is cut short and followed by its full size in bytes.
    EXPECT_NE(text.find("... (500 bytes)"), std::string::npos) << text;
    // The keys were stored in a different order, PLAYER_MONEY first, so this order comes from
    // sorting and not from insertion.
    EXPECT_LT(text.find("DISPLAY_NAME"), text.find("ITEM_CHARACTER"));
    EXPECT_LT(text.find("ITEM_CHARACTER"), text.find("PLAYER_MONEY"));
}

TEST(PrefsTool, FailsOnAFileThatIsNoStoreAndLeavesIt) {
    TempDir dir;
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read.
    std::ofstream(dir / "preferences.db") << "not a database at all, just some text here";
    std::ostringstream out;
    EXPECT_EQ(PrintPrefs(out, dir / "preferences.db"), 1);
    EXPECT_NE(out.str().find("Cannot read"), std::string::npos) << out.str();
    // One entry means that only the file itself is there, with nothing written beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

// `--prefs` on a machine where the game never ran: no store, and no folder made for one either.
TEST(PrefsTool, TheDefaultFolderIsNotCreatedByLooking) {
    TempDir dir;
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards oldHome only tells
    // whether HOME was set.
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", dir.Path().c_str(), 1);
    // With both variables gone the default path is built from HOME, which now points into the
    // temporary folder.
    unsetenv("XDG_DATA_HOME");
    unsetenv("PELLAVINE_DATA_DIR");
    plat::SetWritableDir("");
    std::ostringstream out;
    EXPECT_EQ(PrintPrefs(out, ""), 0);
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
    EXPECT_NE(out.str().find("No preference store yet at " + dir.Path() +
                             "/.local/share/Quenfold/Pellavine/preferences.db"),
              std::string::npos)
        << out.str();
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}
