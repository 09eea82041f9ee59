/*
 * Checks how the writable folder and the data folder are picked from an option, environment
 * variables and defaults, and which calls create folders. Options and environment belong to the
 * whole process, so the tests change variables through ScopedEnv and pass an empty string to drop
 * an earlier option.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/log_capture.h"
#include "platform/temp_dir.h"

namespace {
// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    // Keeps only the pointer to the name, so the name must outlive this object; string literals
    // do. A null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv, which may invalidate the pointer from getenv.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::string old_;
    // Tells a variable that was unset from one set to an empty string, so the destructor restores
    // the right one.
    bool had_ = false;
};
}  // namespace

TEST(Paths, WritableFolderComesFromTheOptionThenTheEnvironment) {
    TempDir dir;
    ScopedEnv env("PELLAVINE_DATA_DIR", (dir / "from-env").c_str());
    plat::SetWritableDir("");
    EXPECT_EQ(plat::WritableDir(), dir / "from-env/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "from-env")) << "made on first use";

    // The variable is still set here, so this shows the option winning over it.
    plat::SetWritableDir(dir / "from-option");
    EXPECT_EQ(plat::WritableDir(), dir / "from-option/");
    plat::SetWritableDir("");
}

TEST(Paths, DataFolderOverrideFindsFilesThereAndOnlyThere) {
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // lookup.
    std::ofstream(dir / "data/only_here.json") << "[]";
    {
        ScopedEnv env("PELLAVINE_ASSETS_DIR", dir.Path().c_str());
        plat::SetDataDir("");
        EXPECT_EQ(plat::DataDir(), dir.Path() + "/");
        EXPECT_EQ(plat::FindDataFile("data/only_here.json"), dir / "data/only_here.json");
        // An explicit data folder is not filled in from the source tree.
        EXPECT_EQ(plat::FindDataFile("leaderboard.json"), "");
    }
    plat::SetDataDir("");
    ScopedEnv none("PELLAVINE_ASSETS_DIR", nullptr);
    EXPECT_EQ(plat::DataDir(), std::string(PV_DEFAULT_DATA_DIR) + "/");
    // The build's own folder falls back to the source assets for files not copied yet.
    EXPECT_FALSE(plat::FindDataFile("leaderboard.json").empty());
    EXPECT_EQ(plat::FindDataFile("data/no_such_file.json"), "");
}

TEST(Paths, AnInstallsDataFolderIsTheOneBesideTheExecutable) {
    TempDir dir;
    // No data folder exists yet, hence the empty answer; the same call succeeds once it is created
    // below.
    EXPECT_EQ(plat::DataDirBeside(dir.Path() + "/"), "");
    EXPECT_EQ(plat::DataDirBeside(""), "");
    std::filesystem::create_directories(dir / "data");
    EXPECT_EQ(plat::DataDirBeside(dir.Path() + "/"), dir.Path() + "/data/");
    EXPECT_EQ(plat::DataDirBeside(dir.Path()), dir.Path() + "/data/");
}

// A home folder that cannot hold the per-user folder (here $HOME is a plain file): the game must
// not scatter the player's files into whatever folder it was started from.
TEST(Paths, UnwritableHomeFallsBackToTheTempFolderWithAWarning) {
    TempDir dir;
    std::ofstream(dir / "home") << "a file, not a folder";
    ScopedEnv home("HOME", (dir / "home").c_str());
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv data("PELLAVINE_DATA_DIR", nullptr);
    // Steers the fallback into the test's own folder.
    ScopedEnv tmp("TMPDIR", (dir / "tmp").c_str());
    std::filesystem::create_directory(dir / "tmp");
    std::filesystem::create_directory(dir / "cwd");
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir / "cwd");
    plat::SetWritableDir("");

    LogCapture log;
    const std::string got = plat::WritableDir();
    // Go back before the checks, so that TempDir is not removed while it holds the current folder.
    std::filesystem::current_path(cwd);
    // rfind from position 0 is a prefix test; the rest of the name is left open.
    EXPECT_EQ(got.rfind(dir / "tmp/pellavine-", 0), 0u) << got;
    EXPECT_TRUE(std::filesystem::is_directory(got));
    // Exactly 0700: a folder with mode 0755 would fail.
    EXPECT_EQ(std::filesystem::status(got).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "cwd")) << "nothing in the start folder";
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "progress will not last"), 1);
    EXPECT_EQ(plat::WritableDir(), got);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "progress will not last"), 1) << "said once";
    // A tool that only looks finds the same folder.
    EXPECT_EQ(plat::WritableDirPath(), got);
}

TEST(Paths, LookingUpTheDefaultFolderCreatesNothing) {
    TempDir dir;
    ScopedEnv home("HOME", dir.Path().c_str());
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv data("PELLAVINE_DATA_DIR", nullptr);
    plat::SetWritableDir("");
    EXPECT_EQ(plat::WritableDirPath(), dir / ".local/share/Quenfold/Pellavine/");
    // Has to come before WritableDir() below, which does create the folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    {
        // Replaces the $HOME/.local/share part; unset again when the block ends, so the last
        // checks use $HOME.
        ScopedEnv xdgSet("XDG_DATA_HOME", (dir / "xdg").c_str());
        EXPECT_EQ(plat::WritableDirPath(), dir / "xdg/Quenfold/Pellavine/");
    }
    EXPECT_EQ(plat::WritableDir(), dir / ".local/share/Quenfold/Pellavine/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / ".local/share/Quenfold/Pellavine"));
}
