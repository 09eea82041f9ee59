// Drawing benchmarks:
//   BM_DemoDraw/W/H       one frame of the demo scene drawn offscreen (walk + draw + present)
//   BM_RawSdlFloor/W/H    the same quads of that frame issued by plain SDL calls (the floor),
//                         checked pixel for pixel against the engine's picture first;
//                         engine overhead = DemoDraw / RawSdlFloor (target within 1.3x)
//   BM_DemoFrame/W/H      a whole frame (input, updates, layout, draw)
//   BM_ScrollList600/D    the 1,000-row list scrolled for 600 frames, D = 1 with drawing, 0 logic
//                         only; counters: live row views (min/max) and heap allocations a frame
//                         once warm
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/scene_object.h"
#include "engine/render/draw_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/testing/alloc_count.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "game/dev/demo_scene.h"
#include "raw_sdl.h"

using namespace pellavine;

namespace {

std::unique_ptr<eng::Application> MakeDemo(int w, int h) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    eng::AppConfig cfg;
    cfg.headless = true;
    cfg.screenWidth = w;
    cfg.screenHeight = h;
    auto app = std::make_unique<eng::Application>(cfg);
    if (!app->Init()) return nullptr;
    pellavine::BuildDemoScene(app->GetEngine());
    app->Run(3);  // warm: text pictures made, rows bound
    return app;
}

void BM_DemoDraw(benchmark::State& state) {
    auto app = MakeDemo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!app) return state.SkipWithError("no renderer");
    eng::DrawSystem& draw = app->Draw();
    eng::Renderer& r = *draw.GetRenderer();
    for (auto _ : state) {
        draw.Render();
        r.Present();
    }
    state.counters["graphics"] = static_cast<double>(draw.LastItemCount());
}

void BM_RawSdlFloor(benchmark::State& state) {
    auto app = MakeDemo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!app) return state.SkipWithError("no renderer");
    eng::DrawSystem& draw = app->Draw();
    eng::SdlRenderer& sdl = *app->Renderer();
    // Record one frame's quads as the engine draws it, then replay them with bare SDL calls,
    // after a check that the replay makes the engine's picture.
    std::vector<eng::SdlRenderer::RecordedOp> ops;
    sdl.record = &ops;
    draw.Render();
    sdl.record = nullptr;
    const eng::Pixels engine = sdl.ReadPixels();
    const benchraw::RawFrame raw = benchraw::ToRaw(ops, sdl);
    const SDL_Color clear = benchraw::Bytes(draw.clearColor);
    const SDL_Rect vp = sdl.Viewport();
    benchraw::Replay(sdl.Handle(), raw, vp, clear);
    const long differ = benchraw::CountDifferentPixels(engine, sdl.ReadPixels());
    state.counters["px_differing"] = static_cast<double>(differ);
    if (differ != 0)
        return state.SkipWithError("the bare SDL replay does not make the engine's picture");
    for (auto _ : state) {
        benchraw::Replay(sdl.Handle(), raw, vp, clear);
        SDL_RenderPresent(sdl.Handle());
    }
    state.counters["quads"] = static_cast<double>(ops.size());
}

void BM_DemoFrame(benchmark::State& state) {
    auto app = MakeDemo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!app) return state.SkipWithError("no renderer");
    // The demo's star moves every frame; nothing else changes: an idle UI frame.
    alloccount::TimedFrames(state, [&] { app->RunFrame(); });
}

void BM_ScrollList600(benchmark::State& state) {
    const bool drawing = state.range(0) != 0;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    double liveMin = 1e9, liveMax = 0, allocsPerFrame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<eng::Application> app;
        eng::ManualClock clock;
        std::unique_ptr<eng::Engine> bare;
        if (drawing) {
            app = MakeDemo(540, 960);
        } else {
            bare = std::make_unique<eng::Engine>(&clock);  // no renderer: layout and list only
            pellavine::BuildDemoScene(*bare);
        }
        eng::Engine& engine = app ? app->GetEngine() : *bare;
        auto step = [&] {
            if (app) {
                app->RunFrame();
            } else {
                clock.Advance(1.0 / 60);
                engine.Tick();
            }
        };
        auto* list = engine.FindObjectOfType<eng::RecyclingList>();
        eng::ScrollView* sv = list->Scroll();
        // Warm-up: one pass over a stretch of rows so the pool holds enough views.
        for (int f = 0; f < 60; ++f) {
            sv->SetScrollOffset(f * 23.0f);
            step();
        }
        sv->ScrollToStart();
        step();
        state.ResumeTiming();
        const long before = alloccount::Count();
        for (int f = 0; f < 600; ++f) {
            sv->SetScrollOffset(std::fmod(f * 23.0f, 90000.0f));  // 23 px a frame: ~13,800 px
            step();
            const double live = list->ActiveViewCount();
            liveMin = std::min(liveMin, live);
            liveMax = std::max(liveMax, live);
        }
        allocsPerFrame = static_cast<double>(alloccount::Count() - before) / 600.0;
        state.PauseTiming();
        app.reset();
        bare.reset();
        state.ResumeTiming();
    }
    state.counters["live_min"] = liveMin;
    state.counters["live_max"] = liveMax;
    state.counters["allocs_per_frame"] = allocsPerFrame;
}

}  // namespace

BENCHMARK(BM_DemoDraw)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSdlFloor)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrame)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollList600)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
