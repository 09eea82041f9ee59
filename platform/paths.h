#pragma once
// The game's two folders.
//
//   Writable folder: the player's own files (preference store, saved looks, service logs).
//     The per-user folder for "Quenfold"/"Pellavine" (~/.local/share/Quenfold/Pellavine/ on
//     Linux) unless `--data-dir DIR` (SetWritableDir) or the environment variable
//     PELLAVINE_DATA_DIR names another one. When the per-user folder cannot be made (a home
//     folder that refuses it), $TMPDIR/pellavine-<uid>/ with a warning that progress will not
//     last; never the folder the game was started from.
//   Data folder: what the install ships, read-only (JSON, baked pictures, sounds).
//     An installed game's data folder beside its executable (`cmake --install` puts DIR/pellavine
//     and DIR/data/), else the build's data folder, unless `--assets-dir DIR` (SetDataDir) or
//     PELLAVINE_ASSETS_DIR names another one.
//
// An explicit Set beats the environment, which beats the default. Returned folders end in '/'.
//
//   std::string db = plat::WritableDir() + "preferences.db";
//   std::string json = plat::FindDataFile("leaderboard.json");
#include <string>
#include <string_view>

namespace plat {

// Empty text goes back to the environment or the default.
void SetWritableDir(std::string dir);
// Created (with its parents) on first use; logs an error when that fails.
std::string WritableDir();
// The same folder, created by nobody: for tools that only look (`--prefs`).
std::string WritableDirPath();

void SetDataDir(std::string dir);
std::string DataDir();
// True when DataDir() comes from SetDataDir or PELLAVINE_ASSETS_DIR.
bool DataDirOverridden();
// "<exeDir>data/" when that folder exists, else empty text. `exeDir` ends in '/'.
std::string DataDirBeside(const std::string& exeDir);

// Path of a shipped file given relative to the data folder ("leaderboard.json",
// "RemoteConfig/RemoteConfigData.json"). The data folder holds what assets/data/ holds at its top,
// beside the baked pictures and sounds. While the data folder is the build's own, a file missing
// from it is taken from the source tree (assets/data/, then assets/), as the build may not have
// copied it yet. Empty text when the file is nowhere.
std::string FindDataFile(std::string_view relative);

// Ensures `dir` exists, creating parents as needed; false (and the reason) when it cannot.
bool MakeDirs(const std::string& dir, std::string* why = nullptr);

}  // namespace plat
