// Synthesises the game's sounds into WAV files.
//   pv_sounds OUT_DIR [NAME...]   writes OUT_DIR/NAME.wav for each name (all names when none).
// The build passes the names it expects, so an unknown name fails the build.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/sounds/effects.h"
#include "tools/sounds/music.h"
#include "tools/sounds/voices.h"
#include "tools/sounds/wav_file.h"

namespace {

// Maps each sound name to a function that renders it. Building the map renders no sound; that
// happens only when an entry is called, so asking for one name costs one render.
std::map<std::string, std::function<snd::Buffer()>> Catalogue() {
    std::map<std::string, std::function<snd::Buffer()>> all = {
        {"BGM", snd::RenderBgm},
        {"BattleBGM", snd::RenderBattleBgm},
        {"Tap", snd::RenderTap},
        {"Random", snd::RenderRandom},
        {"Waiting", snd::RenderWaiting},
        {"Grading", snd::RenderGrading},
        {"Winner", snd::RenderWinner},
        {"Win", snd::RenderWin},
        {"Lose", snd::RenderLose},
        {"Collect", snd::RenderCollect},
        {"Heart_Progress", snd::RenderHeartProgress},
        {"Camera_Lower_Half", [] { return snd::RenderCameraHalf(false); }},
        {"Camera_Upper_Half", [] { return snd::RenderCameraHalf(true); }},
    };
    for (int n = 1; n <= snd::VoiceCount(); ++n) {
        // Voices are numbered from 1. The number is captured by value because the loop variable is
        // gone by the time the function runs.
        all["Voice" + std::to_string(n)] = [n] { return snd::RenderVoice(n); };
    }
    return all;
}

}  // namespace

// Returns 2 for wrong usage and 1 for the first failure, which stops the run; files written before
// that point stay on disk.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [NAME...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // With an error code the call reports failure instead of throwing, and a directory that
    // already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "pv_sounds: cannot create %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    const auto all = Catalogue();
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i) names.emplace_back(argv[i]);
    if (names.empty()) {
        // The map is sorted, so a full run goes through the names in a fixed order.
        for (const auto& [name, render] : all) names.push_back(name);
    }
    for (const std::string& name : names) {
        auto it = all.find(name);
        if (it == all.end()) {
            std::fprintf(stderr, "pv_sounds: no recipe for sound '%s'\n", name.c_str());
            return 1;
        }
        snd::Buffer samples;
        // Note and chord text is parsed while a recipe runs, so a typo in a melody bar surfaces
        // here and is reported with the sound's name.
        try {
            samples = it->second();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "pv_sounds: %s: %s\n", name.c_str(), e.what());
            return 1;
        }
        // An empty result counts as a failure, so no WAV file without samples is written.
        if (samples.empty()) {
            std::fprintf(stderr, "pv_sounds: sound '%s' came out empty\n", name.c_str());
            return 1;
        }
        const std::filesystem::path file = dir / (name + ".wav");
        if (!snd::WriteWav(file.string(), samples, snd::kRate)) {
            std::fprintf(stderr, "pv_sounds: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
