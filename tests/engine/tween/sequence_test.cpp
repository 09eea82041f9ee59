/*
 * Tests sequences, which place tweens, pauses and callbacks on a shared timeline and play them as
 * a unit. Each test builds a sequence, steps the engine by frames of 0.25 s unless told otherwise,
 * and compares plain numbers and recorded calls with the expected timeline position. Adding a
 * tween hands it to the sequence: it then moves only with the sequence and ends when that is
 * killed. Loops, delays, nesting and the loss of a target are checked on top of this.
 */
#include "engine/tween/sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../frame_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Sequence;
using eng::Tween;

// Gives the tests two numbers to animate and a list that records callbacks in the order they fire.
// The tweens hold lambdas that capture the fixture, so they must not run after it is gone.
class SequenceTest : public coretest::FrameTest {
  protected:
    SequenceTest() { time().maximumDeltaTime = 1.0f; }  // some cases take one long frame
    eng::TweenSystem& tw = engine.GetService<eng::TweenSystem>();
    float x = 0, y = 0;
    std::vector<std::string> calls;

    // Has no target object, so only its handle or its sequence can reach it. The start value comes
    // from the getter, not from the caller, and Linear keeps the expected values simple: 0 to 100
    // over 1 s is 25 after one frame.
    Tween& X(float end, float duration) {
        return tw
            .To(
                nullptr, [this] { return x; }, [this](float v) { x = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    Tween& Y(float end, float duration) {
        return tw
            .To(
                nullptr, [this] { return y; }, [this](float v) { y = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackKeepTheirPlaces) {
    Sequence& s = tw.CreateSequence();
    s.Append(X(100, 1.0f))     // 0 .. 1
        .Join(Y(50, 0.5f))     // 0 .. 0.5
        .Append(X(200, 1.0f))  // 1 .. 2
        .AppendInterval(0.5f)  // 2 .. 2.5
        .AppendCallback([this] { calls.push_back("end"); })
        .InsertCallback(0.5f, [this] { calls.push_back("half"); });
    // Only what reaches past the end lengthens the timeline: 1 + 1 + 0.5. The joined tween and the
    // inserted callback fall inside it.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Frame();
    EXPECT_FLOAT_EQ(x, 25);
    EXPECT_FLOAT_EQ(y, 25);
    EXPECT_TRUE(calls.empty());
    Frame();
    EXPECT_FLOAT_EQ(y, 50);
    EXPECT_EQ(calls, (std::vector<std::string>{"half"}));
    Frames(4);  // 1.5 s: the second move reads its start (100) when it begins
    EXPECT_FLOAT_EQ(x, 150);
    Frames(3);  // 2.25 s
    EXPECT_FLOAT_EQ(x, 200);
    EXPECT_EQ(calls.size(), 1u);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"half", "end"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, LeftoverTimeOfAFinishedStepPassesToTheNext) {
    int firstDone = 0;
    Sequence& s = tw.CreateSequence();
    s.Append(X(100, 1.0f).OnComplete([&] { ++firstDone; })).Append(X(0, 1.0f));
    Frame(0.75);
    EXPECT_FLOAT_EQ(x, 75);
    // The first step uses 0.25 s of this frame and the second gets the other 0.25 s plus nothing
    // more from the first frame's budget; x therefore depends on passing the remainder on, and
    // would still be 100 if it were dropped.
    Frame(0.75);  // 1.5 s: 0.5 s into the second step
    EXPECT_EQ(firstDone, 1);
    EXPECT_FLOAT_EQ(x, 50);
    Frame(1.0);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbacksInOneFrameFireInTimeOrder) {
    Sequence& s = tw.CreateSequence();
    s.InsertCallback(0.3f, [this] { calls.push_back("b"); });
    s.InsertCallback(0.1f, [this] { calls.push_back("a"); });
    // The callback inserted at 0.3 has already stretched the timeline to that point, so this tween
    // starts there and not at 0.
    s.Append(X(1, 0.2f).OnComplete([this] { calls.push_back("x done"); }));  // 0.3 .. 0.5
    s.AppendCallback([this] { calls.push_back("c"); });
    s.OnComplete([this] { calls.push_back("sequence done"); });
    // One frame covers the whole timeline, so order has to come from the times: "a" at 0.1 was
    // added after "b" at 0.3 but fires first.
    Frame(1.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "x done", "c", "sequence done"}));
}

TEST_F(SequenceTest, RestartLoopsRewindAndCallbacksFireEachLoop) {
    int ends = 0, loops = 0;
    Sequence& s = tw.CreateSequence();
    s.Append(X(100, 1.0f)).Append(X(200, 1.0f)).AppendCallback([&] { ++ends; });
    s.SetLoops(2, LoopType::Restart).OnStepComplete([&] { ++loops; });
    // The second loop begins again at x = 0, the value first read, and not at the 200 where the
    // first loop ended.
    Frames(9);  // 2.25 s: a quarter into the second loop, from the first start value
    EXPECT_FLOAT_EQ(x, 25);
    EXPECT_EQ(ends, 1);
    Frames(7);
    EXPECT_FLOAT_EQ(x, 200);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(loops, 2);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
    Sequence& s = tw.CreateSequence();
    s.Append(X(100, 1.0f)).Append(X(200, 1.0f)).Join(Y(10, 1.0f));
    s.SetLoops(-1, LoopType::Yoyo);
    Frames(8);
    EXPECT_FLOAT_EQ(x, 200);
    EXPECT_FLOAT_EQ(y, 10);
    // At 2.5 s the timeline position is 4 - 2.5 = 1.5, so x is half way between 100 and 200 and y
    // is half of 10.
    Frames(2);  // 2.5 s: half way back through the second step
    EXPECT_FLOAT_EQ(x, 150);
    EXPECT_FLOAT_EQ(y, 5);
    // The position is now 0.5, before y's step begins, so y must have been put back to its start
    // of 0.
    Frames(4);  // 3.5 s: in the first step, backwards
    EXPECT_FLOAT_EQ(x, 50);
    EXPECT_FLOAT_EQ(y, 0);
    Frames(4);  // 4.5 s: forward again
    EXPECT_FLOAT_EQ(x, 50);
    Frames(4);
    EXPECT_FLOAT_EQ(x, 150);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, CompleteRunsEverythingToTheEndInOrder) {
    Sequence& s = tw.CreateSequence();
    s.Append(X(100, 1.0f)).AppendCallback([this] { calls.push_back("one"); });
    s.Append(Y(5, 1.0f)).AppendCallback([this] { calls.push_back("two"); });
    s.OnComplete([this] { calls.push_back("done"); });
    Frame();
    // Called at 0.25 s, it plays the rest in timeline order, so the callbacks that were skipped
    // over still fire before "done".
    s.Complete();
    EXPECT_FLOAT_EQ(x, 100);
    EXPECT_FLOAT_EQ(y, 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"one", "two", "done"}));
}

TEST_F(SequenceTest, KillingTheSequenceEndsWhatItHolds) {
    Tween& inner = X(100, 1.0f);
    // The handles are used to ask about the tweens once they have been killed.
    eng::TweenHandle innerHandle = inner;
    Sequence& s = tw.CreateSequence();
    eng::TweenHandle seq = s;
    s.Append(inner);
    Frame();
    EXPECT_TRUE(tw.IsActive(innerHandle));
    tw.Kill(seq);
    EXPECT_FALSE(tw.IsActive(innerHandle));
    Frames(4);
    // Killing leaves the value where the one frame put it; it neither jumps to the end nor goes
    // back to the start.
    EXPECT_FLOAT_EQ(x, 25);
    EXPECT_EQ(tw.ActiveCount(), 0u);
}

TEST_F(SequenceTest, NestedTweenIsNoLongerUpdatedOnItsOwn) {
    Sequence& s = tw.CreateSequence();
    s.AppendInterval(1.0f).Append(X(100, 1.0f));
    Frames(2);
    // Had the tween also run by itself, x would be 50 by now; it waits for the interval to end.
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_EQ(tw.ActiveCount(), 1u);
}

TEST_F(SequenceTest, NestedTweenOfAFreedTargetDropsOutAndTheRestGoesOn) {
    eng::SceneObject* a = engine.CreateObject("A");
    eng::SceneObject* b = engine.CreateObject("B");
    Sequence& s = tw.CreateSequence();
    s.Append(tw.AnchorPosX(a, 100, 1.0f).SetEase(Ease::Linear))
        .Join(tw.AnchorPosX(b, 100, 1.0f).SetEase(Ease::Linear));
    bool done = false;
    s.OnComplete([&] { done = true; });
    Frame();
    // The tween on A loses its object after 0.25 s. The one on B must still finish, and the
    // sequence must still report completion.
    a->Destroy();
    Frames(4);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(b->transform.anchoredPosition.x, 100);
}

TEST_F(SequenceTest, KillTweensOfReachesIntoSequences) {
    eng::SceneObject* a = engine.CreateObject("A");
    eng::SceneObject* b = engine.CreateObject("B");
    Sequence& s = tw.CreateSequence();
    s.Append(tw.AnchorPosX(a, 100, 1.0f).SetEase(Ease::Linear))
        .Join(tw.AnchorPosX(b, 100, 1.0f).SetEase(Ease::Linear));
    Frame();
    EXPECT_TRUE(tw.IsTweening(a));
    // Counts just the tween on A, although it sits inside a sequence; the sequence and the tween
    // on B carry on.
    EXPECT_EQ(tw.KillTweensOf(a), 1);
    EXPECT_FALSE(tw.IsTweening(a));
    Frames(3);
    EXPECT_FLOAT_EQ(a->transform.anchoredPosition.x, 25);
    EXPECT_FLOAT_EQ(b->transform.anchoredPosition.x, 100);
}

TEST_F(SequenceTest, SequenceWithATargetDiesWithIt) {
    eng::SceneObject* a = engine.CreateObject("A");
    int completes = 0;
    Sequence& s = tw.CreateSequence();
    // Append returns the sequence, so the target is set on the sequence and not on the tween
    // inside it. Killing by that target stops everything before the first frame, without a
    // completion call.
    s.Append(X(100, 1.0f)).SetTarget(a);
    s.OnComplete([&] { ++completes; });
    EXPECT_EQ(tw.KillTweensOf(a), 1);
    Frames(5);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_EQ(completes, 0);
}

TEST_F(SequenceTest, SequencesNest) {
    Sequence& inner = tw.CreateSequence();
    inner.Append(X(100, 1.0f)).Append(X(0, 1.0f));
    Sequence& outer = tw.CreateSequence();
    outer.Append(Y(10, 1.0f)).Append(inner);
    // The inner sequence counts with its full two seconds, starting at 1 s. At 1.5 s it is
    // therefore 0.5 s into its own timeline.
    EXPECT_FLOAT_EQ(outer.Duration(), 3);
    Frames(6);  // 1.5 s: half way through the inner's first step
    EXPECT_FLOAT_EQ(y, 10);
    EXPECT_FLOAT_EQ(x, 50);
    Frames(6);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceTest, RunningOrForeignTweensAreRefused) {
    coretest::LogCatcher log;
    Tween& running = X(100, 1.0f);
    // This frame sets the tween going; a tween that has started can no longer be added to a
    // sequence.
    Frame();
    Sequence& s = tw.CreateSequence();
    s.Append(running);
    // A sequence cannot hold itself either. Each of the two refusals logs a warning and adds no
    // item.
    s.Append(s);
    EXPECT_EQ(s.ItemCount(), 0u);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2);
    Sequence& started = tw.CreateSequence();
    started.Append(Y(1, 1.0f));
    Frame();
    // Once a sequence has been played for a frame, its list is closed, so the count stays at 1.
    started.Append(Y(2, 1.0f));
    EXPECT_EQ(started.ItemCount(), 1u);
}

TEST_F(SequenceTest, NestedLoopsAndDelaysPlayInsideTheirSlot) {
    int xSteps = 0;
    Sequence& s = tw.CreateSequence();
    // Loops and delays count towards a nested tween's slot: two loops of 0.5 s fill one second,
    // and 0.5 s of delay plus 0.5 s of motion fill the next.
    s.Append(X(100, 0.5f).SetLoops(2, LoopType::Yoyo).OnStepComplete([&] { ++xSteps; }))  // 0 .. 1
        .Append(Y(10, 0.5f).SetDelay(0.5f));                                              // 1 .. 2
    s.SetDelay(0.25f);
    eng::TweenHandle h = s;
    // The sequence's own delay of 0.25 s is not part of its duration, so the whole takes 2.25 s,
    // or nine frames, to play.
    EXPECT_FLOAT_EQ(s.Duration(), 2);
    Frames(4);  // 1.0 s: 0.75 s into the timeline, backwards in the yoyo
    EXPECT_FLOAT_EQ(x, 50);
    EXPECT_EQ(xSteps, 1);
    Frames(2);  // 1.25 s into the timeline: x back home, y still in its delay
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_EQ(xSteps, 2);
    EXPECT_FLOAT_EQ(y, 0);
    // At 1.75 s into the timeline y is 0.25 s past its delay, half of its 0.5 s of motion.
    Frames(2);
    EXPECT_FLOAT_EQ(y, 5);
    Frames(2);
    EXPECT_FLOAT_EQ(y, 10);
    EXPECT_FALSE(tw.IsActive(h));
}

// With nothing to play, the sequence still completes, once, on its first frame.
TEST_F(SequenceTest, EmptySequenceCompletesAtOnce) {
    int completes = 0;
    tw.CreateSequence().OnComplete([&] { ++completes; });
    Frame();
    EXPECT_EQ(completes, 1);
}

}  // namespace
