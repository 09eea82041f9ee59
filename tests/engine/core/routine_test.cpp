/*
 * Checks when routines started on a component run, wait, stop and fail. Each test makes an owner,
 * starts coroutine bodies on it and steps time with Frame(), which moves the manual clock 0.25 s
 * and ticks the engine once, then compares what the bodies wrote. StartRoutine runs a body at once
 * up to its first wait, and later steps happen inside frames. The bodies write to locals of the
 * test, so those must outlive the last frame in which a body can resume.
 */
#include "engine/core/routine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../frame_fixture.h"
#include "engine/core/scene_object.h"

namespace {

struct Holder : eng::Component {};

// Resumes once a frame and counts.
eng::Routine CountFrames(int* n) {
    // No exit: the routine ends only when it is stopped or its owner goes. Counting after the wait
    // keeps n at 0 until the first frame.
    for (;;) {
        co_await eng::NextFrame();
        ++*n;
    }
}

class RoutineTest : public coretest::FrameTest {
  protected:
    Holder* MakeOwner(const char* name = "Owner") {
        return engine.CreateObject(name)->AddComponent<Holder>();
    }
};

TEST_F(RoutineTest, RunsToItsFirstWaitWhenStarted) {
    auto* o = MakeOwner();
    std::vector<int> steps;
    // The coroutine reads its captures through the lambda object, not from a copy, so the lambda
    // needs a name and must live until the body finishes. A temporary would leave dangling
    // captures after the first wait.
    auto body = [&]() -> eng::Routine {
        steps.push_back(1);
        co_await eng::NextFrame();
        steps.push_back(2);
    };
    eng::RoutineHandle h = o->StartRoutine(body());
    EXPECT_EQ(steps, std::vector<int>{1});
    EXPECT_TRUE(engine.Routines().IsRunning(h));
    Frame();
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    EXPECT_FALSE(engine.Routines().IsRunning(h));
    // One that never waits finishes inside StartRoutine and gets no handle.
    bool ran = false;
    auto quick = [&]() -> eng::Routine {
        ran = true;
        co_return;
    };
    EXPECT_FALSE(o->StartRoutine(quick()));
    EXPECT_TRUE(ran);
}

TEST_F(RoutineTest, DestroyedOwnersRoutinesNeverResume) {
    auto* o = MakeOwner();
    int n = 0;
    o->StartRoutine(CountFrames(&n));
    Frame();
    o->Owner()->Destroy();  // goes at the end of the next frame
    Frame();
    EXPECT_EQ(n, 2);
    Frames(3);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DisabledOwnersRoutinesDieAndDoNotComeBack) {
    auto* o = MakeOwner();
    auto* other = MakeOwner("Other");
    int n = 0, m = 0;
    o->StartRoutine(CountFrames(&n));
    other->StartRoutine(CountFrames(&m));
    Frame();
    o->Owner()->SetActive(false);
    Frames(2);
    o->Owner()->SetActive(true);
    Frames(2);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(m, 5);
    // Disabling only the component does the same.
    other->SetEnabled(false);
    // No frame passes between the two calls, so m staying at 5 shows that the routine dies on
    // disabling, not at a check in the next frame.
    other->SetEnabled(true);
    Frame();
    EXPECT_EQ(m, 5);
}

TEST_F(RoutineTest, InactiveComponentCannotStartARoutine) {
    coretest::LogCatcher log;
    auto* o = MakeOwner();
    o->Owner()->SetActive(false);
    int n = 0;
    EXPECT_FALSE(o->StartRoutine(CountFrames(&n)));
    Frames(2);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(log.Has("inactive"));
}

TEST_F(RoutineTest, StopByHandleEndsOnlyThatRoutine) {
    auto* o = MakeOwner();
    int a = 0, b = 0;
    eng::RoutineHandle ha = o->StartRoutine(CountFrames(&a));
    o->StartRoutine(CountFrames(&b));
    Frame();
    o->StopRoutine(ha);
    o->StopRoutine(ha);  // twice is harmless
    Frames(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 4);
    o->StopAllRoutines();
    Frame();
    EXPECT_EQ(b, 4);
}

TEST_F(RoutineTest, RoutineMayStopItselfOrItsNeighbour) {
    auto* o = MakeOwner();
    int later = 0, after = 0;
    // Captured by reference because they are filled only once StartRoutine returns. Without its
    // first wait the body would run before that and stop two empty handles.
    eng::RoutineHandle self, victim;
    auto selfStopper = [&]() -> eng::Routine {
        co_await eng::NextFrame();
        o->StopRoutine(self);
        // Still reached, since a routine that stops itself runs on to its next wait. The victim
        // started later and has not had its turn in this frame, so its count stays 0.
        o->StopRoutine(victim);
        co_await eng::NextFrame();
        ++after;  // never: it was stopped
    };
    self = o->StartRoutine(selfStopper());
    victim = o->StartRoutine(CountFrames(&later));
    Frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(later, 0);
}

TEST_F(RoutineTest, ExceptionIsLoggedAndOtherRoutinesGoOn) {
    coretest::LogCatcher log;
    auto* o = MakeOwner();
    int n = 0;
    auto failing = [&]() -> eng::Routine {
        co_await eng::NextFrame();
        throw std::runtime_error("broke after a frame");
    };
    auto failsAtOnce = []() -> eng::Routine {
        throw std::runtime_error("broke at once");
        // Not reached, but it makes the lambda a coroutine. Without it the plain call
        // failsAtOnce() would throw into the test before StartRoutine was entered.
        co_return;
    };
    o->StartRoutine(CountFrames(&n));
    eng::RoutineHandle h = o->StartRoutine(failing());
    EXPECT_FALSE(o->StartRoutine(failsAtOnce()));
    Frames(3);
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(engine.Routines().IsRunning(h));
    EXPECT_TRUE(log.Has("broke after a frame"));
    EXPECT_TRUE(log.Has("broke at once"));
}

struct FrameWaitCase {
    int frames;
    int resumesAtFrame;  // frame count seen after the wait
};

TEST_F(RoutineTest, WaitFramesResumesThatManyFramesLater) {
    // A wait of 0 or less does not suspend: the body goes on inside StartRoutine while the count
    // is still base. The case of 2 starts at frame 18, after three cases of six frames, and sees
    // 20.
    const FrameWaitCase cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {5, 5}};
    auto* o = MakeOwner();
    for (auto c : cases) {
        SCOPED_TRACE(c.frames);
        const int64_t base = time().frameCount;
        int64_t seen = -1;
        auto body = [&, c]() -> eng::Routine {
            co_await eng::WaitFrames{c.frames};
            seen = time().frameCount;
        };
        o->StartRoutine(body());
        // One frame more than the longest wait, so the body is done before its lambda leaves
        // scope. Had it not resumed, seen would still be -1 and the difference negative.
        Frames(6);
        EXPECT_EQ(seen - base, c.resumesAtFrame);
    }
}

TEST_F(RoutineTest, ScaledWaitStopsWithTheTimeScaleAndRealWaitDoesNot) {
    auto* o = MakeOwner();
    bool scaledDone = false, realDone = false;
    auto scaled = [&]() -> eng::Routine {
        co_await eng::WaitSeconds{1.0f};
        scaledDone = true;
    };
    auto real = [&]() -> eng::Routine {
        co_await eng::WaitRealSeconds{1.0f};
        realDone = true;
    };
    // At scale 0 the scaled wait gains nothing, while the real one reaches 4 x 0.25 = 1 s in the
    // fourth frame. At scale 2 a frame is worth 0.5 s, so the scaled wait ends in the second.
    time().timeScale = 0;
    o->StartRoutine(scaled());
    o->StartRoutine(real());
    Frames(3);
    EXPECT_FALSE(realDone);
    Frame();
    EXPECT_TRUE(realDone);
    Frames(20);
    EXPECT_FALSE(scaledDone);
    time().timeScale = 2;
    Frames(1);
    EXPECT_FALSE(scaledDone);
    Frames(1);
    EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, WaitUntilAndChildRoutines) {
    auto* o = MakeOwner();
    bool ready = false;
    std::vector<std::string> steps;
    auto child = [&]() -> eng::Routine {
        steps.push_back("child");
        co_await eng::NextFrame();
        steps.push_back("child done");
    };
    auto parent = [&]() -> eng::Routine {
        co_await eng::WaitUntil{[&] { return ready; }};
        steps.push_back("ready");
        co_await child();
        steps.push_back("parent done");
    };
    o->StartRoutine(parent());
    Frames(2);
    EXPECT_TRUE(steps.empty());
    ready = true;
    Frame();
    EXPECT_EQ(steps, (std::vector<std::string>{"ready", "child"}));
    Frame();  // the parent goes on in the frame its child ends
    EXPECT_EQ(steps, (std::vector<std::string>{"ready", "child", "child done", "parent done"}));
}

TEST_F(RoutineTest, NestedChildrenHandBackInTheSameFrameAndFailuresEndOnlyTheChild) {
    coretest::LogCatcher log;
    auto* o = MakeOwner();
    std::vector<std::string> steps;
    auto note = [&](const char* what) {
        std::string line = what;
        line += ' ';
        line += std::to_string(time().frameCount);
        steps.push_back(line);
    };
    auto leaf = [&]() -> eng::Routine {
        co_await eng::WaitForEndOfFrame{};
        note("leaf");
    };
    auto middle = [&]() -> eng::Routine {
        co_await leaf();
        note("middle");
        co_await eng::NextFrame();
    };
    auto broken = [&]() -> eng::Routine {
        co_await eng::NextFrame();
        throw std::runtime_error("child broke");
    };
    auto top = [&]() -> eng::Routine {
        co_await middle();
        note("top");
        co_await broken();
        note("after broken child");
    };
    // Frame 1: leaf resumes at the end of the frame and middle goes on in it. Frame 2: middle
    // ends, top starts broken. Frame 3: broken throws, which is logged but not passed on, so top
    // continues as after a normal end.
    o->StartRoutine(top());
    Frames(4);
    EXPECT_EQ(steps,
              (std::vector<std::string>{"leaf 1", "middle 1", "top 2", "after broken child 3"}));
    EXPECT_TRUE(log.Has("child broke"));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, StoppingAParentAlsoStopsTheChildItWaitsFor) {
    auto* o = MakeOwner();
    int childFrames = 0;
    auto parent = [&]() -> eng::Routine { co_await CountFrames(&childFrames); };
    eng::RoutineHandle h = o->StartRoutine(parent());
    Frames(2);
    EXPECT_EQ(childFrames, 2);
    o->StopRoutine(h);
    Frames(3);
    EXPECT_EQ(childFrames, 2);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, ConditionThatStopsAnotherRoutineDoesNotMakeOthersMissAFrame) {
    auto* o = MakeOwner();
    int victim = 0, a = 0, b = 0;
    // Started first, so it takes its turn before the condition stops it. If its removal shifted
    // the routines behind it in mid-pass, a or b would miss a turn and end at 2 instead of 3.
    eng::RoutineHandle hv = o->StartRoutine(CountFrames(&victim));
    auto stopper = [&]() -> eng::Routine {
        co_await eng::WaitUntil{[&] {
            o->StopRoutine(hv);
            return false;
        }};
    };
    o->StartRoutine(stopper());
    o->StartRoutine(CountFrames(&a));
    o->StartRoutine(CountFrames(&b));
    Frames(3);
    EXPECT_EQ(victim, 1);  // it ran once before the condition stopped it
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
}

}  // namespace
