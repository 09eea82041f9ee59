// The home screen of the running game as a new player first sees it: the doll on the stage, the
// guide's hand over the dressing button, the pulse of the two big buttons (device W x H pixels,
// the manual clock at 1/60 s a frame, five seconds of warm-up).
//   BM_HomeFrame/W/H     one whole frame, headless: input, updates, routines, tweens, layout,
//                        the walk, SDL's software raster. Counters: allocs_per_frame (heap
//                        allocations a timed frame), quads, and what one frame fills in device
//                        megapixels: mpx_blended, mpx_copied (no blending), mpx_scaled (copies
//                        stretched first)
//   BM_HomeEngine        one whole frame with the backend taking quads without drawing them: the
//                        engine's own work, the walk and every graphic's quads included
//   BM_HomeLongRun       the same for 100,000 frames (28 minutes of play: the banner reloads
//                        every 15 s, each paid impression logged); counters allocs_per_frame
//                        and allocs (all heap allocations of the run)
//   BM_HomeDraw/W/H      the drawing of one frame alone (walk + raster + present)
//   BM_HomeRawFloor/W/H  that frame's quads as bare SDL calls, after a check that they make the
//                        engine's picture pixel for pixel; draw overhead = HomeDraw / HomeRawFloor
//   BM_HomeWindow/M      in a 720 x 1280 window (skipped without a display; run it under a
//                        virtual one): M = 0 the game's whole frame, M = 1 the bare SDL replay of
//                        that frame, each presented; compare frames a second
//   BM_HomeWindowPaired  the same two in turns, ten frames of each at a time, in one run:
//                        fps_ratio = the game's frames a second over bare SDL's (game_ms and
//                        bare_ms a frame)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/render/draw_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/testing/alloc_count.h"
#include "game/home/home_screen.h"
#include "game/screens/transition_ui.h"
#include "game/screens/ui_manager.h"
#include "game/stage/stage.h"
#include "game_run.h"
#include "raw_sdl.h"

using namespace pellavine;

namespace {

struct HomeRun : GameRun {
    bool Start(int w, int h, bool window = false) {
        if (!Boot(w, h, true, window)) return false;
        for (int i = 0; i < 60 && !UIManager::Instance(); ++i) app->RunFrame();
        UIManager* ui = UIManager::Instance();
        if (!ui) return false;
        app->Run(10);
        ui->EndFirstLoading(false);
        for (int i = 0; i < 600; ++i) {
            app->RunFrame();
            if (ui->IsShowing(UIKind::HomeScreen) && !ui->transitionUI->IsLoading()) break;
        }
        if (!ui->IsShowing(UIKind::HomeScreen)) return false;
        // The same outfit in every run (a new player's is drawn at random): the doll's fill
        // does not change between runs.
        Stage* stage = Stage::Instance();
        if (!stage || stage->DefaultItemLines().empty()) return false;
        stage->QuickSetItem(stage->DefaultItemLines().front());
        app->Run(300);  // the entry moves, the guide's fade, a few strokes and pulses
        return true;
    }
};

// The current frame drawn by the engine, with every quad and clip recorded, as bare SDL calls;
// `picture`: the engine's picture of it.
benchraw::RawFrame RecordFrame(eng::Application& app, eng::Pixels* picture = nullptr) {
    eng::SdlRenderer& sdl = *app.Renderer();
    std::vector<eng::SdlRenderer::RecordedOp> ops;
    sdl.record = &ops;
    app.Draw().Render();
    sdl.record = nullptr;
    if (picture) *picture = sdl.ReadPixels();
    return benchraw::ToRaw(ops, sdl);
}

void SetFillCounters(benchmark::State& state, const benchraw::RawFrame& raw) {
    state.counters["quads"] = static_cast<double>(raw.ops.size());
    state.counters["mpx_blended"] = raw.fill.blended / 1e6;
    state.counters["mpx_copied"] = raw.fill.copied / 1e6;
    state.counters["mpx_scaled"] = raw.fill.scaled / 1e6;
}

void BM_HomeFrame(benchmark::State& state) {
    HomeRun run;
    if (!run.Start(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))))
        return state.SkipWithError("home did not come up");
    SetFillCounters(state, RecordFrame(*run.app));
    alloccount::TimedFrames(state, [&] { run.app->RunFrame(); });
}

void BM_HomeEngine(benchmark::State& state) {
    HomeRun run;
    if (!run.Start(1080, 1920)) return state.SkipWithError("home did not come up");
    run.app->Renderer()->rasterise = false;
    alloccount::TimedFrames(state, [&] { run.app->RunFrame(); });
}

void BM_HomeLongRun(benchmark::State& state) {
    HomeRun run;
    if (!run.Start(1080, 1920)) return state.SkipWithError("home did not come up");
    run.app->Renderer()->rasterise = false;
    const long before = alloccount::Count();
    alloccount::TimedFrames(state, [&] { run.app->RunFrame(); });
    state.counters["allocs"] = static_cast<double>(alloccount::Count() - before);
}

void BM_HomeDraw(benchmark::State& state) {
    HomeRun run;
    if (!run.Start(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))))
        return state.SkipWithError("home did not come up");
    eng::DrawSystem& draw = run.app->Draw();
    for (auto _ : state) {
        draw.Render();
        draw.GetRenderer()->Present();
    }
    state.counters["graphics"] = static_cast<double>(draw.LastItemCount());
}

// Records the current frame, drawn by the engine, and checks that its bare SDL replay makes the
// same picture; the raw frame, or an error on the benchmark.
bool RecordChecked(benchmark::State& state, eng::Application& app, benchraw::RawFrame& raw) {
    eng::DrawSystem& draw = app.Draw();
    eng::SdlRenderer& sdl = *app.Renderer();
    eng::Pixels engine;
    raw = RecordFrame(app, &engine);
    benchraw::Replay(sdl.Handle(), raw, sdl.Viewport(), benchraw::Bytes(draw.clearColor));
    const eng::Pixels bare = sdl.ReadPixels();
    const long differ = benchraw::CountDifferentPixels(engine, bare);
    state.counters["px_differing"] = static_cast<double>(differ);
    if (engine.Empty() || differ != 0) {
        const std::string why =
            "the bare SDL replay does not make the engine's picture: " + std::to_string(differ) +
            " pixels differ";
        state.SkipWithError(why.c_str());
        return false;
    }
    return true;
}

void BM_HomeRawFloor(benchmark::State& state) {
    HomeRun run;
    if (!run.Start(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))))
        return state.SkipWithError("home did not come up");
    benchraw::RawFrame raw;
    if (!RecordChecked(state, *run.app, raw)) return;
    SetFillCounters(state, raw);
    eng::SdlRenderer& sdl = *run.app->Renderer();
    const SDL_Color clear = benchraw::Bytes(run.app->Draw().clearColor);
    const SDL_Rect vp = sdl.Viewport();
    for (auto _ : state) {
        benchraw::Replay(sdl.Handle(), raw, vp, clear);
        SDL_RenderPresent(sdl.Handle());
    }
}

// Home in a 720 x 1280 window, its frame recorded and checked against the bare replay; false
// (with the benchmark skipped) without a display or a window.
bool StartWindow(benchmark::State& state, HomeRun& run, benchraw::RawFrame& raw) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (DISPLAY is not set)");
        return false;
    }
    if (!run.Start(720, 1280, /*window=*/true)) {
        state.SkipWithError("no window");
        return false;
    }
    if (!RecordChecked(state, *run.app, raw)) return false;
    SetFillCounters(state, raw);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(run.app->Renderer()->Handle(), &info);
    state.SetLabel(info.name ? info.name : "?");
    return true;
}

// One presented frame in the window: the game's whole frame, or (`bare`) the replay of `raw`.
void WindowFrame(HomeRun& run, const benchraw::RawFrame& raw, const SDL_Rect& vp, SDL_Color clear,
                 bool bare) {
    if (!bare) {
        run.app->RunFrame();
        return;
    }
    SDL_Renderer* sdl = run.app->Renderer()->Handle();
    SDL_PumpEvents();
    benchraw::Replay(sdl, raw, vp, clear);
    SDL_RenderPresent(sdl);
}

void BM_HomeWindow(benchmark::State& state) {
    HomeRun run;
    benchraw::RawFrame raw;
    if (!StartWindow(state, run, raw)) return;
    eng::SdlRenderer& sdl = *run.app->Renderer();
    const SDL_Color clear = benchraw::Bytes(run.app->Draw().clearColor);
    const SDL_Rect vp = sdl.Viewport();
    const bool bare = state.range(0) == 1;
    for (auto _ : state) WindowFrame(run, raw, vp, clear, bare);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The game's frames and the bare replay's in turns, a block of each per iteration (which goes
// first alternates), so that both meet the same load on the machine: run one after the other
// they drift apart by more than the difference being measured. fps_ratio = the game's frames a
// second over bare SDL's.
void BM_HomeWindowPaired(benchmark::State& state) {
    HomeRun run;
    benchraw::RawFrame raw;
    if (!StartWindow(state, run, raw)) return;
    eng::SdlRenderer& sdl = *run.app->Renderer();
    const SDL_Color clear = benchraw::Bytes(run.app->Draw().clearColor);
    const SDL_Rect vp = sdl.Viewport();
    constexpr int kBlock = 10;
    using Clock = std::chrono::steady_clock;
    Clock::duration game{}, bare{};
    bool gameFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool isGame = (turn == 0) == gameFirst;
            const auto t0 = Clock::now();
            for (int i = 0; i < kBlock; ++i) WindowFrame(run, raw, vp, clear, !isGame);
            (isGame ? game : bare) += Clock::now() - t0;
            // The bare frames replay the game's latest (recorded untimed), so both draw what
            // home's motions draw on average, not one moment of them again and again.
            if (isGame) {
                state.PauseTiming();
                raw = RecordFrame(*run.app);
                state.ResumeTiming();
            }
        }
        gameFirst = !gameFirst;
    }
    const double frames = static_cast<double>(state.iterations()) * kBlock;
    const double gameMs = std::chrono::duration<double, std::milli>(game).count() / frames;
    const double bareMs = std::chrono::duration<double, std::milli>(bare).count() / frames;
    state.counters["game_ms"] = gameMs;
    state.counters["bare_ms"] = bareMs;
    state.counters["fps_ratio"] = gameMs > 0 ? bareMs / gameMs : 0;
}

}  // namespace

BENCHMARK(BM_HomeFrame)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeLongRun)->Iterations(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeDraw)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeRawFloor)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeWindow)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(600)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeWindowPaired)->Iterations(60)->UseRealTime()->Unit(benchmark::kMillisecond);
