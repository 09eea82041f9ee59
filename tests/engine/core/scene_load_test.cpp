/*
 * Checks when a scene change takes effect and what outlives it. The fixture registers two scenes
 * whose builders count their runs and create one named object each, so Find() and built[] tell
 * which scene is present. A load is only requested by the call; the tests must run Frame() to see
 * the new scene.
 */
#include <gtest/gtest.h>

#include "../frame_fixture.h"
#include "engine/core/scene_object.h"

namespace {

struct Marker : eng::Component {
    int* destroyed = nullptr;
    void OnDestroy() override {
        if (destroyed) ++*destroyed;
    }
};

class SceneLoadTest : public coretest::FrameTest {
  protected:
    SceneLoadTest() {
        engine.RegisterScene(0, "Loading", [this](eng::Engine& e) {
            ++built[0];
            e.CreateObject("LoadingScreen");
        });
        engine.RegisterScene(1, "Main", [this](eng::Engine& e) {
            ++built[1];
            e.CreateObject("UIManager");
        });
    }
    int built[2] = {0, 0};
};

TEST_F(SceneLoadTest, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    ASSERT_TRUE(engine.LoadScene(0));
    Frame();
    EXPECT_EQ(built[0], 1);
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
    eng::SceneObject* services = engine.CreateObject("Services");
    services->dontDestroyOnLoad = true;
    int destroyed = 0;
    engine.Find("LoadingScreen")->AddComponent<Marker>()->destroyed = &destroyed;

    // A Ref turns false once its object is freed, so it can be tested after the frame, when a raw
    // pointer would dangle.
    eng::Ref<eng::SceneObject> old = engine.Find("LoadingScreen");
    ASSERT_TRUE(engine.LoadScene(1));
    EXPECT_TRUE(old);  // freed at the end of the frame; no longer found meanwhile
    EXPECT_EQ(engine.Find("LoadingScreen"), nullptr);
    Frame();
    EXPECT_FALSE(old);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(engine.Find("LoadingScreen"), nullptr);
    EXPECT_NE(engine.Find("UIManager"), nullptr);
    EXPECT_EQ(engine.Find("Services"), services);
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);
    EXPECT_EQ(built[1], 1);
}

TEST_F(SceneLoadTest, AsyncLoadKeepsTheOldSceneForOneMoreFrame) {
    engine.LoadScene(0);
    Frame();
    ASSERT_TRUE(engine.LoadSceneAsync(1));
    // An async load needs two frames where LoadScene needs one: after this one the old scene is
    // still found and the builder of the new one has not run.
    Frame();
    EXPECT_NE(engine.Find("LoadingScreen"), nullptr);  // the old scene is whole for a frame more
    EXPECT_EQ(built[1], 0);
    Frame();
    EXPECT_EQ(engine.Find("LoadingScreen"), nullptr);
    EXPECT_NE(engine.Find("UIManager"), nullptr);
    EXPECT_EQ(built[1], 1);
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);
}

TEST_F(SceneLoadTest, UnknownSceneIsRefusedWithALogLine) {
    coretest::LogCatcher log;
    EXPECT_FALSE(engine.LoadScene(7));
    EXPECT_FALSE(engine.LoadSceneAsync(7));
    Frame();
    EXPECT_TRUE(log.Has("7"));
    EXPECT_EQ(engine.ActiveSceneIndex(), -1);
}

}  // namespace
