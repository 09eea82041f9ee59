/*
 * Checks where work put off by frames, real time or scaled time lands among the phases of a frame,
 * and what ends it early. The owner component carries the waits, and its Update can start one from
 * inside a frame. Draw and end-of-frame hooks write numbered entries into a shared list, so an
 * action's own entry shows its place in the order. The tests then step frames and compare what
 * ran, what was logged and what stayed uncalled.
 */
#include "game/core/delay_actions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../../engine/frame_fixture.h"
#include "engine/core/scene_object.h"
#include "game/core/extensions.h"

using namespace pellavine;

namespace {

// Starts deferred actions from inside a frame, as the screen manager does.
struct Starter : eng::Component {
    std::function<void()> onUpdate;
    // The callback is moved out and the member cleared before the call, so it runs once and may
    // set a new onUpdate for the next frame without it being wiped.
    void Update() override {
        if (onUpdate) {
            auto f = std::move(onUpdate);
            onUpdate = nullptr;
            f();
        }
    }
};

class DelayActionsTest : public coretest::FrameTest {
  protected:
    DelayActionsTest() {
        owner = engine.CreateObject("UIManager")->AddComponent<Starter>();
        engine.AddPhaseHook(eng::Phase::Draw, [this] { events.push_back("draw " + Frame_()); });
        engine.AddPhaseHook(eng::Phase::EndOfFrame,
                            [this] { events.push_back("end " + Frame_()); });
    }
    std::string Frame_() { return std::to_string(time().frameCount); }
    Starter* owner = nullptr;
    std::vector<std::string> events;
};

// With 0 or a negative count the action runs inside Start, ahead of the frame's draw. A count of 1
// means the end of the starting frame, 2 the end of the next one.
struct FrameCountCase {
    int frames;
    std::vector<std::string> expected;  // frame 1 starts the action in its update
};

TEST(DelayActions, FrameCountedActionRunsAtTheEndOfTheRightFrame) {
    // Only two frames are ticked, so the action with count 3, due at the end of frame 3, leaves no
    // entry.
    const FrameCountCase cases[] = {
        {-3, {"act 1", "draw 1", "end 1", "draw 2", "end 2"}},
        {0, {"act 1", "draw 1", "end 1", "draw 2", "end 2"}},
        {1, {"draw 1", "act 1", "end 1", "draw 2", "end 2"}},
        {2, {"draw 1", "end 1", "draw 2", "act 2", "end 2"}},
        {3, {"draw 1", "end 1", "draw 2", "end 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        eng::ManualClock clock;
        // A new engine for each case starts the frame count again, which keeps the expected
        // numbers the same from row to row.
        eng::Engine run(&clock);
        std::vector<std::string> log;
        auto* starter = run.CreateObject("UIManager")->AddComponent<Starter>();
        auto frame = [&run] { return std::to_string(run.GetTime().frameCount); };
        run.AddPhaseHook(eng::Phase::Draw, [&] { log.push_back("draw " + frame()); });
        run.AddPhaseHook(eng::Phase::EndOfFrame, [&] { log.push_back("end " + frame()); });
        bool ranBeforeReturn = false;
        starter->onUpdate = [&] {
            DelayActions::Start(*starter, c.frames, [&] { log.push_back("act " + frame()); });
            // Update comes before the first draw, so at this point the log can only hold an entry
            // if Start itself has called the action.
            ranBeforeReturn = !log.empty();
        };
        for (int i = 0; i < 2; ++i) {
            clock.Advance(0.25);
            run.Tick();
        }
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(ranBeforeReturn, c.frames <= 0);
    }
}

// A wait in seconds must not hang on the time scale, or it would never end in a paused game. Three
// frames leave the 1 s wait open and the fourth ends it.
TEST_F(DelayActionsTest, TimedActionUsesRealTimeEvenWhenTheGameIsStopped) {
    bool done = false;
    time().timeScale = 0;
    DelayActions::Start(*owner, 1.0f, [&] { done = true; });
    Frames(3);
    EXPECT_FALSE(done);
    Frame();
    EXPECT_TRUE(done);
}

TEST_F(DelayActionsTest, FailingActionIsLoggedOnceAndLaterOnesRun) {
    coretest::LogCatcher log;
    std::vector<int> ran;
    DelayActions::Start(*owner, 1, [] { throw std::runtime_error("boom"); });
    DelayActions::Start(*owner, 1, [&] { ran.push_back(1); });
    // An int carries no message, so this failure covers the path for things thrown that are not a
    // std::exception.
    DelayActions::Start(*owner, 0.5f, [] { throw 42; });
    DelayActions::Start(*owner, 0.5f, [&] { ran.push_back(2); });
    DelayActions::Start(*owner, 0, [] { throw std::runtime_error("at once"); });
    Frames(2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    ASSERT_EQ(log.lines.size(), 3u);  // one line a failure, with what it said when it could
    // The action with delay 0 fails inside Start, before any frame has run, so its line comes
    // first although it was started last.
    EXPECT_NE(log.lines[0].second.find("at once"), std::string::npos);
    EXPECT_TRUE(owner->IsActiveAndEnabled());
}

TEST_F(DelayActionsTest, ActionsEndUncalledWithTheirOwner) {
    bool byFrame = false, byTime = false;
    DelayActions::Start(*owner, 2, [&] { byFrame = true; });
    DelayActions::Start(*owner, 0.5f, [&] { byTime = true; });
    // Hiding the owner ends both waits for good: showing it again and running four more frames
    // does not bring them back.
    owner->Owner()->SetActive(false);
    Frames(4);
    owner->Owner()->SetActive(true);
    Frames(4);
    EXPECT_FALSE(byFrame);
    EXPECT_FALSE(byTime);
    DelayActions::Start(*owner, 1, [&] { byFrame = true; });
    owner->Owner()->Destroy();
    Frames(2);
    EXPECT_TRUE(byFrame);  // it was due at the end of that frame, before the destroy
    bool never = false;
    DelayActions::Start(*engine.CreateObject("B")->AddComponent<Starter>(), 2,
                        [&] { never = true; });
    // The wait needs two frame ends, but the object is gone after the first, so the action is
    // dropped.
    engine.Find("B")->Destroy();
    Frames(2);
    EXPECT_FALSE(never);
}

TEST_F(DelayActionsTest, EmptyActionIsHarmless) {
    DelayActions::Start(*owner, 0, nullptr);
    DelayActions::Start(*owner, 1, nullptr);
    DelayActions::Start(*owner, 0.25f, nullptr);
    Frames(2);
    // An empty action must not leave a routine behind, whichever of the three ways of waiting it
    // was given.
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(DelayActionsTest, ScaledCallbackIsFrozenWhileTheTimeScaleIsZero) {
    bool fired = false;
    time().timeScale = 0;
    owner->StartRoutine(Extensions::DelayCallBackByTime([&] { fired = true; }, 1.0f));
    // However many frames pass at scale 0, none of them counts towards the wait: afterwards it
    // still takes four full frames.
    Frames(40);
    EXPECT_FALSE(fired);
    time().timeScale = 1;
    Frames(3);
    EXPECT_FALSE(fired);
    Frame();
    EXPECT_TRUE(fired);
}

TEST_F(DelayActionsTest, ScaledCallbackCanBeStoppedAndItsFailureIsLogged) {
    coretest::LogCatcher log;
    bool fired = false;
    eng::RoutineHandle h =
        owner->StartRoutine(Extensions::DelayCallBackByTime([&] { fired = true; }, 0.5f));
    Frame();
    // One frame is half of the 0.5 s wait, so the routine is stopped while it is still pending.
    owner->StopRoutine(h);
    Frames(4);
    EXPECT_FALSE(fired);
    owner->StartRoutine(Extensions::DelayCallBackByTime(
        [] { throw std::runtime_error("effect off failed"); }, 0.25f));
    Frame();
    EXPECT_TRUE(log.Has("effect off failed"));
}

TEST_F(DelayActionsTest, FrameCallbackRunsAtTheEndOfThisFrame) {
    owner->onUpdate = [this] {
        owner->StartRoutine(
            Extensions::DelayCallBackByFrame([this] { events.push_back("callback " + Frame_()); }));
    };
    Frames(2);
    EXPECT_EQ(events,
              (std::vector<std::string>{"draw 1", "callback 1", "end 1", "draw 2", "end 2"}));
}

}  // namespace
