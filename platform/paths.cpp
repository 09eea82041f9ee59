#include "platform/paths.h"

#include <SDL.h>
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

std::string DefaultWritableDir() {
    // SDL picks the platform's per-user folder (XDG data home on Linux, the app's files on
    // Android).
    if (char* p = SDL_GetPrefPath("Quenfold", "Pellavine")) {
        std::string dir = p;
        SDL_free(p);
        return dir;
    }
    eng::log::Warn(std::string("Paths: no per-user folder (") + SDL_GetError() +
                   "); using ./pellavine-data/");
    return "./pellavine-data/";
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

std::string WritableDir() {
    std::string dir = WritableOverride();
    if (dir.empty()) dir = WithSlash(Env("PELLAVINE_DATA_DIR"));
    if (dir.empty()) {
        static const std::string def = DefaultWritableDir();
        dir = def;
    }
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

std::string DataDir() {
    if (!DataOverride().empty()) return DataOverride();
    std::string env = WithSlash(Env("PELLAVINE_ASSETS_DIR"));
    if (!env.empty()) return env;
    return WithSlash(PV_DEFAULT_DATA_DIR);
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
