// The dress-up screen in the running game (headless), reached from home by the dressing button:
//   BM_DressUpTabChange/D   one tab change: the tab's state, the rebuild of the visible rows
//                           (cells, thumbnails, badges, the rows' slides set up) and the layout
//                           pass; D = 0 with drawing switched off, 1 with the offscreen renderer
//                           (no draw runs in the timed part either way)
//   BM_DressUpSlideFrame/D  one whole frame while the rows slide in after a tab change;
//                           D = 0 engine only (drawing off: updates, routines, tweens, layout),
//                           D = 1 with drawing offscreen
//   BM_DressUpIdleFrame/D   one frame with nothing changing; counter allocs_per_frame
// Counters: rows (live row views), allocs_per_frame (heap allocations a timed frame).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/app/application.h"
#include "engine/assets/asset_store.h"
#include "engine/render/draw_system.h"
#include "engine/testing/alloc_count.h"
#include "engine/ui/recycling_list.h"
#include "game/app/boot_scene.h"
#include "game/dress_up/body_tab_item.h"
#include "game/dress_up/body_type_enhanced_scroller.h"
#include "game/dress_up/game_screen.h"
#include "game/home/home_screen.h"
#include "game/screens/transition_ui.h"
#include "game/screens/ui_manager.h"
#include "game_run.h"
#include "platform/network.h"
#include "platform/paths.h"
#include "platform/preference_store.h"

using namespace pellavine;

namespace {

struct DressUpRun : GameRun {
    template <class Fn>
    bool RunUntil(Fn done, int limit) {
        for (int i = 0; i < limit; ++i) {
            app->RunFrame();
            if (done()) return true;
        }
        return false;
    }

    bool Start(bool drawing) {
        if (!Boot(1080, 1920, true)) return false;
        if (!RunUntil([] { return UIManager::Instance() != nullptr; }, 60)) return false;
        app->Run(10);
        UIManager::Instance()->EndFirstLoading(false);
        auto home = [] {
            UIManager* ui = UIManager::Instance();
            return ui->IsShowing(UIKind::HomeScreen) && !ui->transitionUI->IsLoading();
        };
        if (!RunUntil(home, 600)) return false;
        app->Run(60);
        UIManager::Instance()->SlotAs<HomeScreen>(UIKind::HomeScreen)->avatarBtn->Click();
        if (!RunUntil([this] { return Screen() && Screen()->bodyTypeScroll->scroller->ViewAt(0); },
                      600))
            return false;
        app->Run(120);   // the slides and the curtain done
        if (!drawing) {  // the engine alone: no draw walk, no drawing, no present
            app->Draw().drawEachFrame = false;
            app->Draw().presentEachFrame = false;
        }
        return true;
    }
    GameScreen* Screen() const {
        UIManager* ui = UIManager::Instance();
        auto* s = ui ? ui->SlotAs<GameScreen>(UIKind::GameScreen) : nullptr;
        return s && s->Owner()->ActiveInHierarchy() ? s : nullptr;
    }
    // The next tab to the right, wrapping to the first (hair colours has the most rows).
    void ChangeTab(int& next) {
        GameScreen* s = Screen();
        s->ShowFullBodyPartType(next, s->tabs[static_cast<size_t>(next)]->myData);
        next = next == 1 ? 0 : 1;
    }
};

void BM_DressUpTabChange(benchmark::State& state) {
    DressUpRun run;
    if (!run.Start(state.range(0) != 0)) return state.SkipWithError("no dress-up screen");
    int next = 1;
    double rows = 0;
    for (auto _ : state) {
        run.ChangeTab(next);
        GameScreen* s = run.Screen();
        s->bodyTypeScroll->Init();  // what the next frame does for the tab change
        run.app->Draw().RunLayout();
        state.PauseTiming();
        rows = s->bodyTypeScroll->scroller->ActiveViewCount();
        run.app->Run(6);  // the deferred steps and the direction reset
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void BM_DressUpSlideFrame(benchmark::State& state) {
    DressUpRun run;
    if (!run.Start(state.range(0) != 0)) return state.SkipWithError("no dress-up screen");
    int next = 1;
    long frames = 0, allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run.ChangeTab(next);
        run.app->Run(2);  // the rows are rebuilt; their slides start
        state.ResumeTiming();
        const long before = alloccount::Count();
        for (int f = 0; f < 30; ++f) run.app->RunFrame();  // half a second of sliding rows
        allocs += alloccount::Count() - before;
        frames += 30;
    }
    state.counters["frames_per_iteration"] = 30;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / std::max(1L, frames);
}

void BM_DressUpIdleFrame(benchmark::State& state) {
    DressUpRun run;
    if (!run.Start(state.range(0) != 0)) return state.SkipWithError("no dress-up screen");
    run.app->Run(240);  // every slide and notice over
    alloccount::TimedFrames(state, [&] { run.app->RunFrame(); });
}

}  // namespace

BENCHMARK(BM_DressUpTabChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DressUpSlideFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DressUpIdleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
