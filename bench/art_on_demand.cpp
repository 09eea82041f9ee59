// Start-up and the pictures' memory of the running game, headless at 1080 x 1920:
//   BM_FirstFrameWithContent  from a new application to the end of the first frame that draws
//                             the loading screen (window, store, both scenes, the stage, the doll
//                             resolved, the screens' pictures); the teardown is not timed
//   BM_PictureMemoryAtHome    one home frame, the loading screen ended early, the home screen and
//                             its doll drawn for a second
// Counters: decoded (pictures, the doll's among them, decoded so far) and decoded_MB (their RGBA),
// textures and texture_MB (held now), cpu_MB (decoded pixels still held on the CPU), peak_MB
// (the process's peak resident memory: run one benchmark a process, with --benchmark_filter,
// for it to mean that benchmark).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/app/application.h"
#include "engine/assets/asset_store.h"
#include "game/app/loading_screen.h"
#include "game/screens/transition_ui.h"
#include "game/screens/ui_manager.h"
#include "game_run.h"

using namespace pellavine;

namespace {

double PeakResidentMB() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            in >> kb;
            return kb / 1024;
        }
        in.ignore(1 << 10, '\n');
    }
    return 0;
}

void PictureCounters(benchmark::State& state, eng::Engine& engine) {
    const eng::AssetStore::PictureMemory m = engine.GetService<eng::AssetStore>().Memory();
    state.counters["decoded"] = static_cast<double>(m.decodes);
    state.counters["decoded_MB"] = static_cast<double>(m.decodedBytes) / 1e6;
    state.counters["textures"] = static_cast<double>(m.textures);
    state.counters["texture_MB"] = static_cast<double>(m.textureBytes) / 1e6;
    state.counters["cpu_MB"] = static_cast<double>(m.cpuBytes) / 1e6;
    state.counters["peak_MB"] = PeakResidentMB();
}

template <class Fn>
bool RunUntil(GameRun& run, Fn done, int limit) {
    for (int i = 0; i < limit; ++i) {
        run.app->RunFrame();
        if (done()) return true;
    }
    return false;
}

bool LoadingShowing() {
    UIManager* ui = UIManager::Instance();
    auto* loading = ui ? dynamic_cast<LoadingScreen*>(ui->loadingScr.Get()) : nullptr;
    return loading && loading->IsShowing();
}

void BM_FirstFrameWithContent(benchmark::State& state) {
    for (auto _ : state) {
        auto run = std::make_unique<GameRun>();
        if (!run->Boot(1080, 1920, false)) return state.SkipWithError("no game");
        // The frame that shows the loading screen draws it: that frame is the first content.
        if (!RunUntil(*run, LoadingShowing, 60)) return state.SkipWithError("no loading screen");
        state.PauseTiming();
        PictureCounters(state, run->app->GetEngine());
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFrameWithContent)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PictureMemoryAtHome(benchmark::State& state) {
    GameRun run;
    if (!run.Boot(1080, 1920, true)) return state.SkipWithError("no game");
    if (!RunUntil(
            run, [] { return UIManager::Instance() != nullptr; }, 60))
        return state.SkipWithError("no main scene");
    run.app->Run(10);
    UIManager::Instance()->EndFirstLoading(false);
    auto home = [] {
        UIManager* ui = UIManager::Instance();
        return ui->IsShowing(UIKind::HomeScreen) && !ui->transitionUI->IsLoading();
    };
    if (!RunUntil(run, home, 600)) return state.SkipWithError("no home screen");
    run.app->Run(60);
    for (auto _ : state) run.app->RunFrame();
    PictureCounters(state, run.app->GetEngine());
}
BENCHMARK(BM_PictureMemoryAtHome)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
