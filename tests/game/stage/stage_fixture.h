/*
 * Builds a fresh set of objects for each test: a preference store in a temporary folder, then an
 * application, then the data, doll, sound and stage components inside it. Time moves by running
 * frames, through Frames or Seconds, so a test decides exactly how far a tween or a load has come.
 * The two helper classes give a test a dress-up screen whose zoom it can set, and a record of what
 * was logged.
 */
#pragma once
// A headless application with the stage built on its own (no screen manager), the store, the
// catalog and the sound pool; a manual clock at 1/60 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/data/data_base_manager.h"
#include "game/doll/category_controller.h"
#include "game/doll/character_controller.h"
#include "game/sound/sound_manager.h"
#include "game/stage/stage.h"
#include "game/stage/stage_zoom_screen.h"
#include "platform/preference_store.h"
#include "platform/temp_dir.h"

using namespace pellavine;

namespace stagetest {

class FakeDressUp : public StageZoomScreen {
  public:
    bool zoom = false;
    bool IsScaleUpCharacter() const override { return zoom; }
};

// Records warnings and errors while alive.
class Warnings {
  public:
    Warnings() {
        previous_ = eng::log::SetSink([this](eng::LogLevel level, const std::string& line) {
            if (level != eng::LogLevel::Info) lines.push_back(line);
        });
    }
    // The old sink comes back here, so two of these objects that overlap must end in the reverse
    // order of their creation.
    ~Warnings() { eng::log::SetSink(previous_); }
    bool Has(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

  private:
    eng::log::Sink previous_;
};

class StageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The store is set before the application exists, so that whatever reads preferences
        // during set-up finds this test's own file.
        plat::PreferenceStore::SetDefault(plat::PreferenceStore::Open(dir / "p.db"));
        eng::AppConfig cfg;
        cfg.headless = true;
        cfg.screenWidth = screen.first;
        cfg.screenHeight = screen.second;
        app = std::make_unique<eng::Application>(cfg);
        ASSERT_TRUE(app->Init());
        eng::Engine& e = app->GetEngine();
        eng::SceneObject* managers = e.CreateObject("Managers");
        managers->CreateChild("DataBaseManager")->AddComponent<DataBaseManager>();
        managers->CreateChild("CategoryController")->AddComponent<CategoryController>();
        sound = SoundManager::Create(*managers, 4);
        stage = managers->CreateChild("Stage")->AddComponent<Stage>();
        stage->BuildStage(e.Root());
        ASSERT_NE(stage->player.Get(), nullptr);
    }
    void TearDown() override {
        app.reset();
        plat::PreferenceStore::SetDefault(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->RunFrame();
    }
    // Half a frame is added before the cut to int, which rounds to the nearest frame: 0.25 s gives
    // 15.5 and so 15 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    eng::SceneObject* Doll() { return stage->player.Get()->Owner(); }

    // SetUp reads this, so a derived fixture has to change it in its constructor.
    std::pair<int, int> screen{270, 480};  // device pixels: small, so frames draw fast
    TempDir dir;
    std::unique_ptr<eng::Application> app;
    SoundManager* sound = nullptr;
    Stage* stage = nullptr;
};

}  // namespace stagetest
