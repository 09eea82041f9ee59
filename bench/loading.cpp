// One frame of the loading screen, headless: the backdrop, the dressed doll, the title, caption
// and progress bar (input, updates, routines, layout, drawing offscreen).
//   BM_LoadingFrame/W/H   device W x H pixels; the network is held down so the screen stays;
//                         counter allocs_per_frame (heap allocations a timed frame)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/app/application.h"
#include "engine/assets/asset_store.h"
#include "engine/testing/alloc_count.h"
#include "game/app/boot_scene.h"
#include "game/app/loading_screen.h"
#include "game/screens/ui_manager.h"
#include "game_run.h"
#include "platform/network.h"
#include "platform/paths.h"
#include "platform/preference_store.h"

using namespace pellavine;

namespace {

struct LoadingRun : GameRun {
    bool Start(int w, int h) {
        if (!Boot(w, h, false)) return false;
        app->Run(30);  // into the main scene, the doll dressed, textures made
        auto* ui = UIManager::Instance();
        auto* loading = ui ? dynamic_cast<LoadingScreen*>(ui->loadingScr.Get()) : nullptr;
        return loading && loading->IsShowing();
    }
};

void BM_LoadingFrame(benchmark::State& state) {
    LoadingRun run;
    if (!run.Start(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("the loading screen did not come up");
        return;
    }
    alloccount::TimedFrames(state, [&] { run.app->RunFrame(); });
}
BENCHMARK(BM_LoadingFrame)->Args({1080, 1920})->Args({720, 1280})->Unit(benchmark::kMillisecond);

}  // namespace
