// Focus and background as the application hands them to components: SDL events pushed into
// a headless application, one frame each.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/scene_object.h"

namespace {

struct Probe : eng::Component {
    std::vector<std::string> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};

class AppLifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::AppConfig cfg;
        cfg.headless = true;
        cfg.screenWidth = 90;
        cfg.screenHeight = 160;
        app = std::make_unique<eng::Application>(cfg);
        ASSERT_TRUE(app->Init());
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    Probe* NewProbe() { return app->GetEngine().CreateObject("Probe")->AddComponent<Probe>(); }
    static void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    static void App(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    // What the probe saw during the next frame.
    std::vector<std::string> Frame(Probe* p) {
        p->seen.clear();
        app->RunFrame();
        return p->seen;
    }
    using Seen = std::vector<std::string>;
    std::unique_ptr<eng::Application> app;
};

TEST_F(AppLifecycle, EachComponentHearsOneResumeAtTheEndOfItsFirstFrame) {
    app->RunFrame();
    Probe* first = NewProbe();
    EXPECT_EQ(Frame(first), Seen{"resume"});
    EXPECT_EQ(Frame(first), Seen{});
    Probe* later = NewProbe();  // one made long after launch hears its own, once
    EXPECT_EQ(Frame(later), Seen{"resume"});
    EXPECT_TRUE(first->seen.empty());
    EXPECT_EQ(Frame(later), Seen{});
}

TEST_F(AppLifecycle, AComponentHearsItsResumeInTheFrameItFirstGoesLive) {
    app->RunFrame();
    eng::SceneObject* hidden = app->GetEngine().CreateObject("Hidden");
    hidden->SetActive(false);
    Probe* p = hidden->AddComponent<Probe>();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(p), Seen{});  // not live: nothing to hear
    hidden->SetActive(true);
    EXPECT_EQ(Frame(p), Seen{"resume"});
    EXPECT_EQ(Frame(p), Seen{});
    // Switched off and on again it has been told already; a newcomer beside it is told.
    p->SetEnabled(false);
    EXPECT_EQ(Frame(p), Seen{});
    p->SetEnabled(true);
    Probe* beside = hidden->AddComponent<Probe>();
    EXPECT_EQ(Frame(p), Seen{});
    EXPECT_EQ(beside->seen, Seen{"resume"});
}

TEST_F(AppLifecycle, AFocusChangeIsNotAPause) {
    Probe* p = NewProbe();
    app->RunFrame();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(Frame(p), Seen{"blur"});
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Frame(p), Seen{"focus"});
    // A maximised window restored without ever being minimised stays in the foreground.
    Window(SDL_WINDOWEVENT_MAXIMIZED);
    Window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(Frame(p), Seen{});
    EXPECT_FALSE(app->InBackground());
}

TEST_F(AppLifecycle, BackgroundAndMinimisingPauseAndTheReturnResumes) {
    Probe* p = NewProbe();
    app->RunFrame();
    // A phone: the app leaves and comes back.
    App(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_EQ(Frame(p), (Seen{"blur", "pause"}));
    EXPECT_TRUE(app->InBackground());
    App(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_EQ(Frame(p), (Seen{"resume", "focus"}));
    EXPECT_FALSE(app->InBackground());
    // A desktop: the window is minimised (it loses focus too) and restored.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(Frame(p), (Seen{"blur", "pause"}));
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Frame(p), (Seen{"resume", "focus"}));
    // Leaving twice pauses once.
    Window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(Frame(p), Seen{"pause"});
    Window(SDL_WINDOWEVENT_MINIMIZED);
    App(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_EQ(Frame(p), Seen{"blur"});
}

TEST_F(AppLifecycle, TheFirstReturnFromTheBackgroundIsNotTheFirstResume) {
    // A game that skips the first resume after launch (it is not a return) must still see the
    // first real return: the launch resume comes before it.
    Probe* p = NewProbe();
    app->RunFrame();
    ASSERT_EQ(p->seen, Seen{"resume"});
    App(SDL_APP_WILLENTERBACKGROUND);
    app->RunFrame();
    // Made while the app is away: no resume until it comes back, then exactly one.
    Probe* away = NewProbe();
    EXPECT_EQ(Frame(away), Seen{});
    App(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_EQ(Frame(away), (Seen{"resume", "focus"}));
    EXPECT_EQ(Frame(away), Seen{});
    EXPECT_EQ(p->seen, (Seen{"resume", "blur", "pause", "resume", "focus"}));
}

}  // namespace
