// Memory and time to load the game's sounds, the way the game loads them, beside the way they
// were loaded while the clips shipped as WAV and the mixer ran at 44100 Hz stereo (every 22050 Hz
// mono clip resampled and widened at load, music decoded whole). Both on SDL's dummy driver.
//   BM_LoadSounds/every_clip:0   the clips playing on the home screen (its music and the tap)
//   BM_LoadSounds/every_clip:1   every clip of the game
//   BM_LoadSoundsAsWav44k/...    the same clips from the synthesiser's WAVs, 44100 Hz stereo
// Counter `held_bytes`: what the loaded clips hold in memory (decoded samples, or the Ogg bytes
// a streamed clip reads).
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

namespace {

// 0: the home screen's clips; 1: every clip in the data folder.
std::vector<std::string> Clips(int which) {
    if (which == 0) return {"BGM", "Tap"};
    std::vector<std::string> all;
    for (const auto& f :
         std::filesystem::directory_iterator(std::string(PV_DEFAULT_DATA_DIR) + "/Sounds"))
        all.push_back(f.path().stem().string());
    return all;
}

void BM_LoadSounds(benchmark::State& state) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::ManualClock clock;
    eng::Engine engine(&clock);
    auto& assets = engine.GetService<eng::AssetStore>();
    engine.GetService<eng::AudioSystem>().Open();
    size_t held = 0;
    for (auto _ : state) {
        held = 0;
        for (const std::string& name : Clips(static_cast<int>(state.range(0)))) {
            const eng::AudioClip* clip = assets.LoadAudioClip("Sounds/" + name);
            if (!clip) {
                state.SkipWithError(("cannot load " + name).c_str());
                return;
            }
            held += clip->HeldBytes();
            assets.Release("Sounds/" + name, eng::AssetKind::Audio);
        }
    }
    state.counters["held_bytes"] = static_cast<double>(held);
}
BENCHMARK(BM_LoadSounds)->ArgName("every_clip")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadSoundsAsWav44k(benchmark::State& state) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024)) {
        state.SkipWithError("no mixer");
        return;
    }
    const std::string dir = std::string(PV_DEFAULT_DATA_DIR) + "/../sounds/";
    size_t held = 0;
    for (auto _ : state) {
        held = 0;
        for (const std::string& name : Clips(static_cast<int>(state.range(0)))) {
            Mix_Chunk* chunk = Mix_LoadWAV((dir + name + ".wav").c_str());
            if (!chunk) {
                state.SkipWithError(("cannot load " + name).c_str());
                break;
            }
            held += chunk->alen;
            Mix_FreeChunk(chunk);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state.counters["held_bytes"] = static_cast<double>(held);
}
BENCHMARK(BM_LoadSoundsAsWav44k)
    ->ArgName("every_clip")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
