// One frame of the loading screen, headless: the backdrop, the dressed doll, the title, caption
// and progress bar (input, updates, routines, layout, drawing offscreen).
//   BM_LoadingFrame/W/H   device W x H pixels; the network is held down so the screen stays
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/app/application.h"
#include "engine/assets/asset_store.h"
#include "game/app/boot_scene.h"
#include "game/app/loading_screen.h"
#include "game/screens/ui_manager.h"
#include "platform/network.h"
#include "platform/paths.h"
#include "platform/preference_store.h"

using namespace pellavine;

namespace {

struct LoadingRun {
    std::string dir;
    std::unique_ptr<eng::Application> app;

    bool Start(int w, int h) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir = (std::filesystem::temp_directory_path() / "pv-bench-loading-XXXXXX").string();
        if (!mkdtemp(dir.data())) return false;
        plat::SetWritableDir(dir);
        plat::PreferenceStore::SetDefault(
            plat::PreferenceStore::Open(plat::WritableDir() + plat::PreferenceStore::kFileName));
        plat::Network::SetOverride(false);  // the screen stays up however long the run
        eng::AppConfig cfg;
        cfg.headless = true;
        cfg.screenWidth = w;
        cfg.screenHeight = h;
        app = std::make_unique<eng::Application>(cfg);
        if (!app->Init()) return false;
        eng::Engine& engine = app->GetEngine();
        engine.GetService<eng::AssetStore>().SetDataRoot(plat::DataDir());
        RegisterGameScenes(engine);
        engine.LoadScene(kFirstSceneIndex);
        app->Run(30);  // into the main scene, the doll dressed, textures made
        auto* ui = UIManager::Instance();
        auto* loading = ui ? dynamic_cast<LoadingScreen*>(ui->loadingScr.Get()) : nullptr;
        return loading && loading->IsShowing();
    }
    ~LoadingRun() {
        app.reset();
        plat::Network::ClearOverride();
        plat::PreferenceStore::SetDefault(nullptr);
        plat::SetWritableDir("");
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

void BM_LoadingFrame(benchmark::State& state) {
    LoadingRun run;
    if (!run.Start(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("the loading screen did not come up");
        return;
    }
    for (auto _ : state) run.app->RunFrame();
}
BENCHMARK(BM_LoadingFrame)->Args({1080, 1920})->Args({720, 1280})->Unit(benchmark::kMillisecond);

}  // namespace
