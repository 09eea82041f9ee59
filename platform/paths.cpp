#include "platform/paths.h"

#include <SDL.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace plat {
namespace {

std::string& WritableOverride() {
    static std::string dir;
    return dir;
}
std::string& DataOverride() {
    static std::string dir;
    return dir;
}

std::string WithSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The platform's per-user folder, without creating it. On desktop Linux this is SDL's rule
// ($XDG_DATA_HOME, else ~/.local/share, then Quenfold/Pellavine/), worked out here because SDL's
// own call also creates the folder (a web build takes the same rule: its page names the folder,
// and SDL's there is one in memory); on Android SDL's answer is the app's private files folder,
// which always exists.
std::string PerUserDir() {
#if defined(__ANDROID__) || !(defined(__linux__) || defined(__EMSCRIPTEN__))
    if (char* p = SDL_GetPrefPath("Quenfold", "Pellavine")) {
        std::string dir = p;
        SDL_free(p);
        return dir;
    }
    return {};
#else
    std::string base = Env("XDG_DATA_HOME");
    if (base.empty()) {
        std::string home = Env("HOME");
        if (home.empty()) {
            if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir ? pw->pw_dir : "";
        }
        if (home.empty()) return {};
        base = WithSlash(home) + ".local/share";
    }
    return WithSlash(base) + "Quenfold/Pellavine/";
#endif
}

// Where the player's files go when the per-user folder cannot be made: a folder of this user's
// in the system's temp folder, which the system may empty at any time.
std::string TempFallbackDir() {
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    return WithSlash((tmp / ("pellavine-" + std::to_string(getuid()))).string());
}

// The default writable folder; made when `create`. The per-user folder when it exists or can be
// made, else the temp fallback (with one warning a run that progress will not last).
std::string DefaultWritableDir(bool create) {
    const std::string perUser = PerUserDir();
    std::error_code ec;
    if (!create) {
        if (perUser.empty() || (!std::filesystem::is_directory(perUser, ec) &&
                                std::filesystem::is_directory(TempFallbackDir(), ec))) {
            return TempFallbackDir();
        }
        return perUser;
    }
    std::string why = "no home folder";
    if (!perUser.empty() && MakeDirs(perUser, &why)) return perUser;
    std::string fallback = TempFallbackDir();
    // Mode 0700, and ours: another user of the machine must not read it or plant files (or a
    // link) there for us. A name someone else holds gets a fresh private folder instead.
    mkdir(fallback.c_str(), 0700);
    struct stat st {};
    if (lstat(fallback.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
        static std::string privateDir;
        if (privateDir.empty()) {
            std::string tmpl = fallback.substr(0, fallback.size() - 1) + "-XXXXXX";
            if (mkdtemp(tmpl.data())) privateDir = WithSlash(tmpl);
        }
        if (privateDir.empty()) {
            // Nowhere to write: the store keeps the values in memory and says so.
            eng::log::Error("Paths: cannot make the per-user folder " + perUser + " (" + why +
                            ") nor a folder in " + fallback);
            return perUser.empty() ? fallback : perUser;
        }
        fallback = privateDir;
    } else {
        chmod(fallback.c_str(), 0700);
    }
    static std::string warnedFor;
    if (warnedFor != perUser + "|" + fallback) {
        warnedFor = perUser + "|" + fallback;
        eng::log::Warn("Paths: cannot make the per-user folder " +
                       (perUser.empty() ? std::string("(none)") : perUser) + " (" + why +
                       "); keeping the player's progress in " + fallback +
                       ", which the system may empty: progress will not last. Start the game "
                       "with --data-dir DIR to choose a folder that stays.");
    }
    return fallback;
}

std::string ChosenWritableDir() {
    std::string dir = WritableOverride();
    if (dir.empty()) dir = WithSlash(Env("PELLAVINE_DATA_DIR"));
    return dir;
}

}  // namespace

bool MakeDirs(const std::string& dir, std::string* why) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::error_code ec2;
    if (std::filesystem::is_directory(dir, ec2)) return true;
    if (why) *why = ec ? ec.message() : "not a folder";
    return false;
}

void SetWritableDir(std::string dir) {
    WritableOverride() = WithSlash(std::move(dir));
}

std::string WritableDirPath() {
    std::string dir = ChosenWritableDir();
    return dir.empty() ? DefaultWritableDir(false) : dir;
}

std::string WritableDir() {
    std::string dir = ChosenWritableDir();
    if (dir.empty()) return DefaultWritableDir(true);
    std::string why;
    if (!MakeDirs(dir, &why)) {
        eng::log::Error("Paths: cannot create the writable folder " + dir + ": " + why);
    }
    return dir;
}

void SetDataDir(std::string dir) {
    DataOverride() = WithSlash(std::move(dir));
}

bool DataDirOverridden() {
    return !DataOverride().empty() || !Env("PELLAVINE_ASSETS_DIR").empty();
}

std::string DataDirBeside(const std::string& exeDir) {
    if (exeDir.empty()) return {};
    std::error_code ec;
    std::string dir = WithSlash(exeDir) + "data/";
    return std::filesystem::is_directory(dir, ec) ? dir : std::string();
}

std::string DataDir() {
    if (!DataOverride().empty()) return DataOverride();
    std::string env = WithSlash(Env("PELLAVINE_ASSETS_DIR"));
    if (!env.empty()) return env;
    // Worked out once: the executable does not move while it runs.
    static const std::string installed = [] {
        char* base = SDL_GetBasePath();
        std::string dir = DataDirBeside(base ? base : "");
        SDL_free(base);
        return dir;
    }();
    return installed.empty() ? WithSlash(PV_DEFAULT_DATA_DIR) : installed;
}

std::string FindDataFile(std::string_view relative) {
    std::error_code ec;
    std::string path = DataDir() + std::string(relative);
    if (std::filesystem::is_regular_file(path, ec)) return path;
    if (!DataDirOverridden()) {
        // The build copies assets/data/* to the top of its data folder and assets/<other>/ as is.
        for (const char* base : {"/assets/data/", "/assets/"}) {
            std::string source = std::string(PV_SOURCE_DIR) + base + std::string(relative);
            if (std::filesystem::is_regular_file(source, ec)) return source;
        }
    }
    return {};
}

}  // namespace plat
