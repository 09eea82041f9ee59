// One frame of the scoring screen in the thick of the judging: both dolls, the comment column
// scrolling, the grading marks with their trails flying, the bursts and both counts running,
// the emoji hearts rising (the real start-up, headless, device W x H pixels).
//   BM_ScoringFrame/W/H   the whole frame (input, updates, routines, tweens, particles, layout,
//                         the walk and SDL's software raster); counter draw_ms: the drawing pass
//                         alone (walk + raster), redone once more each frame outside the timing;
//                         allocs_per_frame: heap allocations of the timed frames.
// The raster is counted apart by the device size: the logical UI is 1080 x 1920 whatever the
// device, so the engine's work is the same at 108 x 192, where SDL has next to nothing to fill;
// that run's time is the engine's (target: under 1.5 ms a frame).
// The run covers judging time T + 3.0 s to T + 6.0 s (180 frames), where every effect is live.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/app/application.h"
#include "engine/assets/asset_store.h"
#include "engine/core/scene_object.h"
#include "engine/render/draw_system.h"
#include "engine/testing/alloc_count.h"
#include "game/app/boot_scene.h"
#include "game/battle_result/scoring_screen.h"
#include "game/effects/single_vfx_controller.h"
#include "game/screens/ui_manager.h"
#include "game_run.h"
#include "platform/network.h"
#include "platform/paths.h"
#include "platform/preference_store.h"

using namespace pellavine;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct ScoringRun : GameRun {
    bool Start(int w, int h) {
        if (!Boot(w, h, true)) return false;
        app->Run(30);
        UIManager* ui = UIManager::Instance();
        if (!ui) return false;
        ui->EndFirstLoading(false);
        for (int i = 0; i < 400 && !ui->IsShowing(UIKind::HomeScreen); ++i) app->RunFrame();
        app->Run(60);
        ui->themeId = 3;
        ui->opponentName = "Mirabel";
        ui->bonusBreakdown = {{"Ribbon Hat", 10}, {"Star Boots", 5}};
        if (eng::Component* home = ui->Slot(UIKind::HomeScreen)) home->Owner()->SetActive(false);
        ui->SpawnScoringScreen(15);
        auto* s = static_cast<ScoringScreen*>(nullptr);
        for (int i = 0; i < 600; ++i) {
            app->RunFrame();
            s = ui->SlotAs<ScoringScreen>(UIKind::ScoringScreen);
            if (s && s->emojiVfx && s->emojiVfx->Owner()->ActiveSelf()) break;  // T
        }
        if (!s) return false;
        s->rng.seed(7);
        app->Run(180);  // T + 3 s: counts started, the second mark leaving
        return ui->IsShowing(UIKind::ScoringScreen);
    }
};

void BM_ScoringFrame(benchmark::State& state) {
    ScoringRun run;
    if (!run.Start(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("the scoring screen did not come up");
        return;
    }
    eng::DrawSystem& draw = run.app->Draw();
    eng::Renderer& screen = *draw.GetRenderer();
    double render = 0;
    long allocs = 0;
    for (auto _ : state) {
        const long before = alloccount::Count();
        run.app->RunFrame();
        allocs += alloccount::Count() - before;
        state.PauseTiming();
        const auto c = Clock::now();
        draw.Render();
        screen.Present();
        render += Ms(Clock::now() - c);
        state.ResumeTiming();
    }
    state.counters["draw_ms"] = render / static_cast<double>(state.iterations());
    state.counters["graphics"] = static_cast<double>(draw.LastItemCount());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScoringFrame)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Args({108, 192})
    ->Iterations(180)
    ->Unit(benchmark::kMillisecond);

}  // namespace
