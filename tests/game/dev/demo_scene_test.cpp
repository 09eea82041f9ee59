// The demo scene headless: the same frames give the same pixels in two runs, and its button
// counts taps that come through the real input path.
#include <gtest/gtest.h>

#include <set>

#include "engine/app/application.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/draw_system.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/text.h"
#include "game/dev/demo_scene.h"

using namespace pellavine;

namespace {

eng::Pixels RunDemo(int frames, int taps) {
    eng::AppConfig cfg;
    cfg.headless = true;
    cfg.screenWidth = 540;
    cfg.screenHeight = 960;
    eng::Application app(cfg);
    EXPECT_TRUE(app.Init());
    pellavine::BuildDemoScene(app.GetEngine());
    app.Run(frames);
    for (int i = 0; i < taps; ++i) {
        app.GetInput().InjectTap(app.GetEngine().Find("DemoButton")->WorldPosition());
        app.RunFrame();
    }
    return app.Draw().Capture();
}

TEST(DemoScene, HeadlessRunsDrawTheSamePixels) {
    eng::Pixels a = RunDemo(30, 0);
    eng::Pixels b = RunDemo(30, 0);
    ASSERT_EQ(a.width, 540);
    ASSERT_EQ(a.height, 960);
    EXPECT_TRUE(a.rgba == b.rgba);
    // Not a blank frame: many distinct colours.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4 * 97) {
        colours.insert(a.rgba[i] | a.rgba[i + 1] << 8 | a.rgba[i + 2] << 16);
    }
    EXPECT_GT(colours.size(), 50u);
    // A tap changes the picture (the count), and the change is the same in every run.
    eng::Pixels c = RunDemo(28, 2);
    EXPECT_FALSE(a.rgba == c.rgba);
    EXPECT_TRUE(c.rgba == RunDemo(28, 2).rgba);
}

TEST(DemoScene, ButtonCountsTapsAndTheListKeepsFewRowsAlive) {
    eng::AppConfig cfg;
    cfg.headless = true;
    eng::Application app(cfg);
    ASSERT_TRUE(app.Init());
    eng::Engine& engine = app.GetEngine();
    pellavine::BuildDemoScene(engine);
    app.Run(2);
    eng::SceneObject* count = engine.Find("DemoButton/Count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetComponent<eng::Text>()->GetText(), "Taps: 0");
    for (int i = 0; i < 3; ++i) {
        app.GetInput().InjectTap(engine.Find("DemoButton")->WorldPosition());
        app.RunFrame();
    }
    EXPECT_EQ(count->GetComponent<eng::Text>()->GetText(), "Taps: 3");
    auto* list = engine.FindObjectOfType<eng::RecyclingList>();
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->ActiveViewCount(), 5);
    EXPECT_LT(list->ActiveViewCount(), 15);
    EXPECT_NEAR(list->ContentLength(), pellavine::kDemoRowCount * 104.0f, 1);
}

}  // namespace
