#pragma once
// The real game started headless for a benchmark: a throwaway player folder, the store, the
// network answer, both scenes, and the first one loaded. Shared by the benchmarks that time a
// screen of the running game.
//
//   GameRun run;
//   if (!run.Boot(1080, 1920, /*online=*/true)) return state.SkipWithError("no game");
//   run.app->Run(30);
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/app/application.h"
#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "game/app/boot_scene.h"
#include "platform/network.h"
#include "platform/paths.h"
#include "platform/preference_store.h"

struct GameRun {
    std::string dir;
    std::unique_ptr<eng::Application> app;

    // `w` x `h` device pixels; `online` is what the network check answers. `window`: a real
    // window on the display SDL finds (still the manual clock, and no frame cap), else headless.
    bool Boot(int w, int h, bool online, bool window = false) {
        if (!window) setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir = (std::filesystem::temp_directory_path() / "pv-bench-XXXXXX").string();
        if (!mkdtemp(dir.data())) return false;
        plat::SetWritableDir(dir);
        plat::PreferenceStore::SetDefault(
            plat::PreferenceStore::Open(plat::WritableDir() + plat::PreferenceStore::kFileName));
        plat::Network::SetOverride(online);
        eng::AppConfig cfg;
        cfg.headless = !window;
        cfg.manualClock = true;
        cfg.screenWidth = w;
        cfg.screenHeight = h;
        app = std::make_unique<eng::Application>(cfg);
        if (!app->Init()) return false;
        eng::Engine& engine = app->GetEngine();
        engine.targetFrameRate = 0;
        engine.GetService<eng::AssetStore>().SetDataRoot(plat::DataDir());
        pellavine::RegisterGameScenes(engine);
        engine.LoadScene(pellavine::kFirstSceneIndex);
        return true;
    }
    ~GameRun() {
        app.reset();
        plat::Network::ClearOverride();
        plat::PreferenceStore::SetDefault(nullptr);
        plat::SetWritableDir("");
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};
