#pragma once
// The real start-up played headless through the test driver: a fresh data folder and
// preference store, the network answer set by the test, both scenes registered and the first
// one loaded. The device is small by default (same 9:16 aspect) so long runs stay quick.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/application.h"
#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/testing/driver.h"
#include "game/app/boot_scene.h"
#include "game/app/loading_screen.h"
#include "game/screens/transition_ui.h"
#include "game/screens/ui_manager.h"
#include "game/services/qf_data.h"
#include "platform/log_capture.h"
#include "platform/network.h"
#include "platform/paths.h"
#include "platform/preference_store.h"
#include "platform/sdk/sim.h"
#include "platform/temp_dir.h"

using namespace pellavine;

namespace boottest {

class BootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::SetWritableDir(dir.Path());
        plat::PreferenceStore::SetDefault(
            plat::PreferenceStore::Open(plat::WritableDir() + plat::PreferenceStore::kFileName));
        QuenfoldSDK::QF_Data::ResetRemoteConfig();
        plat::sdk::SimSettings::Reset();
        plat::Network::SetOverride(true);
    }
    void TearDown() override {
        driver.reset();
        app.reset();
        plat::Network::ClearOverride();
        plat::sdk::SimSettings::Reset();
        QuenfoldSDK::QF_Data::ResetRemoteConfig();
        plat::PreferenceStore::SetDefault(nullptr);
        plat::SetWritableDir("");
    }

    // Starts the game on a device of `w` x `h` pixels and runs frames until the loading screen
    // shows (false if it never does).
    bool Boot(int w = 270, int h = 480) {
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
        driver = std::make_unique<eng::Driver>(*app);
        for (int i = 0; i < 20; ++i) {
            driver->Step();
            if (Loading() && Loading()->IsShowing()) return true;
        }
        return false;
    }

    UIManager* UI() const { return UIManager::Instance(); }
    LoadingScreen* Loading() const {
        UIManager* ui = UI();
        return ui ? dynamic_cast<LoadingScreen*>(ui->loadingScr.Get()) : nullptr;
    }
    TransitionUI* Curtain() const { return UI() ? UI()->transitionUI.Get() : nullptr; }

    // Frames until `done` holds (at most `limit`); the frames run, or -1.
    template <class Fn>
    int StepUntil(Fn done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            driver->Step();
            if (done()) return i;
        }
        return -1;
    }

    static constexpr double kFrame = 1.0 / 60;

    TempDir dir;
    LogCapture log;
    std::unique_ptr<eng::Application> app;
    std::unique_ptr<eng::Driver> driver;
};

}  // namespace boottest
