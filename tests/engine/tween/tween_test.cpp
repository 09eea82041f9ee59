/*
 * Steps an engine in frames of 0.25 s and checks tween values, callback counts and handle state
 * against numbers worked out by hand. A typical test starts a tween on a local variable or scene
 * object, chains its settings before the first frame, then runs frames and compares. Settings go
 * through the returned tween reference, while questions asked after the tween may have ended go
 * through a handle. The loop table is the exception to the shared fixture: it builds a fresh
 * engine and clock for each row.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../frame_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Tween;
using eng::TweenHandle;
using eng::Vec2;
using eng::Vec3;

// A component with a plain value behind a getter and a setter, like a widget's alpha.
struct Fader : eng::Component {
    float alpha = 1;
    int sets = 0;
    float Get() const { return alpha; }
    void Set(float a) {
        alpha = a;
        ++sets;
    }
};

class TweenTest : public coretest::FrameTest {
  protected:
    // The base fixture is constructed first, so the engine exists by the time this reference
    // binds.
    eng::TweenSystem& tw = engine.GetService<eng::TweenSystem>();

    // The getter and setter hold the variable by reference, so it has to outlive the frames run on
    // it. The returned reference is the live tween, ready for chaining. With the default null
    // target, the tween is tied to no object.
    Tween& FloatTween(float& v, float end, float duration, const eng::Object* target = nullptr) {
        return tw.To(
            target, [&v] { return v; }, [&v](float x) { v = x; }, end, duration);
    }
};

TEST_F(TweenTest, ServiceIsOnePerEngineAndReachableFromTheRunningEngine) {
    // The global accessor and the lookup must both give the address the fixture holds; a second
    // instance would have its own list of tweens.
    EXPECT_EQ(&eng::Tweens(), &tw);
    EXPECT_EQ(engine.FindService<eng::TweenSystem>(), &tw);
}

TEST_F(TweenTest, MovesLinearlyToTheEndValueAndCompletesOnce) {
    float v = 10;
    int completes = 0, updates = 0, kills = 0;
    // Converting to a handle matters here: the tween is gone after the fourth frame, yet the
    // handle can still be asked about it.
    TweenHandle h = FloatTween(v, 20, 1.0f)
                        .SetEase(Ease::Linear)
                        .OnUpdate([&] { ++updates; })
                        .OnComplete([&] { ++completes; })
                        .OnKill([&] { ++kills; });
    // One frame is a quarter of the duration: 10 + (20 - 10) * 0.25 = 12.5.
    Frame();
    EXPECT_FLOAT_EQ(v, 12.5f);
    Frame();
    EXPECT_FLOAT_EQ(v, 15);
    EXPECT_TRUE(tw.IsActive(h));
    Frames(2);
    EXPECT_FLOAT_EQ(v, 20);
    EXPECT_EQ(completes, 1);
    // The kill callback also fires on a natural finish, not just on an explicit kill.
    EXPECT_EQ(kills, 1);
    // One update for each of the four frames, including the one that lands on the end value.
    EXPECT_EQ(updates, 4);
    EXPECT_FALSE(tw.IsActive(h));
    EXPECT_EQ(tw.Get(h), nullptr);
    Frames(3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tw.ActiveCount(), 0u);
}

// Out-quad at half time gives 1 - (1 - 0.5)^2 = 0.75, hence 75 where a linear tween would show 50.
TEST_F(TweenTest, DefaultEasingIsOutQuad) {
    float v = 0;
    Tween& t = FloatTween(v, 100, 1.0f);
    EXPECT_EQ(t.GetEase(), Ease::OutQuad);
    Frames(2);  // half way in time
    EXPECT_FLOAT_EQ(v, 75);
}

TEST_F(TweenTest, EasingCanBeSetByName) {
    float v = 0;
    coretest::LogCatcher log;
    Tween& t = FloatTween(v, 100, 1.0f).SetEase("in-quad");
    EXPECT_EQ(t.GetEase(), Ease::InQuad);
    // An unknown name leaves the earlier easing in place and puts the name in the log. The value
    // check below confirms it: in-quad at half time is 0.5^2 = 0.25, so 25.
    t.SetEase("wobbly");
    EXPECT_EQ(t.GetEase(), Ease::InQuad);
    EXPECT_TRUE(log.Has("wobbly"));
    Frames(2);
    EXPECT_FLOAT_EQ(v, 25);
}

TEST_F(TweenTest, DelayHoldsTheValueAndItsLeftoverMovesTheTween) {
    float v = 0;
    int starts = 0;
    // The delay is deliberately not a multiple of the frame time, so it runs out in the middle of
    // the second frame and the remainder has to count towards the movement.
    FloatTween(v, 100, 1.0f).SetEase(Ease::Linear).SetDelay(0.375f).OnStart([&] { ++starts; });
    Frame();
    EXPECT_FLOAT_EQ(v, 0);
    EXPECT_EQ(starts, 0);
    Frame();  // 0.5 s: 0.125 s past the delay
    EXPECT_FLOAT_EQ(v, 12.5f);
    EXPECT_EQ(starts, 1);
    // The clock reaches 1.5 s, past the 1.375 s of delay plus duration, so the value must stop at
    // 100 and not overshoot.
    Frames(4);
    EXPECT_FLOAT_EQ(v, 100);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEndsSoTweensCanFollowEachOther) {
    float v = 0;
    FloatTween(v, 100, 1.0f).SetEase(Ease::Linear);
    // The variable is still 0 when this tween is made. Had the start been read now, it would run
    // from 0 to 0 and the halfway check would see 0 instead of 50.
    FloatTween(v, 0, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f);
    // At 1.0 s the first tween lands on 100 and the second one's delay is just used up. The second
    // must read its start after that write: picking up the 75 of the frame before would give 37.5
    // halfway.
    Frames(4);
    EXPECT_FLOAT_EQ(v, 100);
    Frames(2);
    EXPECT_FLOAT_EQ(v, 50);
    Frames(2);
    EXPECT_FLOAT_EQ(v, 0);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompleting) {
    float v = 0;
    int completes = 0, kills = 0;
    TweenHandle h =
        FloatTween(v, 100, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] {
            ++kills;
        });
    Frame();
    // A plain kill leaves the value at the 25 reached after one frame, fires the kill callback and
    // skips the complete callback.
    tw.Kill(h);
    Frames(4);
    EXPECT_FLOAT_EQ(v, 25);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(tw.IsActive(h));
    tw.Kill(h);  // a dead handle is harmless
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    float v = 0;
    int completes = 0;
    TweenHandle h = FloatTween(v, 100, 1.0f).SetDelay(5).OnComplete([&] { ++completes; });
    // No frame has run and the 5 s delay is untouched, so the jump to the end value has to happen
    // inside this call, delay or not.
    tw.Kill(h, true);
    EXPECT_FLOAT_EQ(v, 100);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tw.IsActive(h));
    Frames(2);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, KillTweensOfStopsEveryTweenOfThatTargetOnly) {
    eng::SceneObject* box = engine.CreateObject("Box");
    eng::SceneObject* other = engine.CreateObject("Other");
    auto* fader = box->AddComponent<Fader>();
    tw.Scale(box, 2.0f, 1.0f);
    tw.AnchorPos(box, {100, 0}, 1.0f);
    // An endless tween would never leave by itself, so it shows that killing by target reaches
    // those as well.
    tw.RotateZ(box, 90, 1.0f).SetLoops(-1, LoopType::Yoyo);
    tw.Alpha(
        fader, [fader] { return fader->Get(); }, [fader](float a) { fader->Set(a); }, 0, 1.0f);
    tw.Scale(other, 3.0f, 1.0f).SetEase(Ease::Linear);
    Frame();
    // Both values are taken in mid-tween; comparing with them later shows that the kill neither
    // moved the object on nor put it back.
    const Vec3 scale = box->transform.localScale;
    const Vec2 pos = box->transform.anchoredPosition;
    EXPECT_TRUE(tw.IsTweening(box));
    // Three are counted: scale, position and rotation. The fader's tween is not, although the
    // component sits on this object.
    EXPECT_EQ(tw.KillTweensOf(box), 3);
    EXPECT_FALSE(tw.IsTweening(box));
    EXPECT_TRUE(tw.IsTweening(fader));  // a component is a target of its own
    Frames(4);
    EXPECT_EQ(box->transform.localScale, scale);
    EXPECT_EQ(box->transform.anchoredPosition, pos);
    EXPECT_FLOAT_EQ(other->transform.localScale.x, 3);
    EXPECT_FLOAT_EQ(fader->alpha, 0);
    EXPECT_EQ(tw.KillTweensOf(box), 0);
}

TEST_F(TweenTest, KillTweensOfWithCompleteFinishesThem) {
    eng::SceneObject* box = engine.CreateObject("Box");
    int completes = 0;
    tw.AnchorPos(box, {100, 50}, 1.0f).OnComplete([&] { ++completes; });
    // Still inside its 3 s delay when killed, so completing by target must also finish a tween
    // that has not started moving.
    tw.Scale(box, 2.0f, 1.0f).SetDelay(3).OnComplete([&] { ++completes; });
    Frame();
    EXPECT_EQ(tw.KillTweensOf(box, true), 2);
    EXPECT_EQ(box->transform.anchoredPosition, Vec2(100, 50));
    EXPECT_EQ(box->transform.localScale, Vec3(2, 2, 2));
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, FreedTargetEndsItsTweenWithoutTouchingIt) {
    eng::SceneObject* box = engine.CreateObject("Box");
    auto* fader = box->AddComponent<Fader>();
    int completes = 0, kills = 0, setsAfterFree = 0;
    bool freed = false;
    // The target is the component while the object that owns it gets destroyed, so the tween has
    // to notice the loss of a component through its owner.
    TweenHandle h = tw.Alpha(
                          fader, [fader] { return fader->Get(); },
                          [fader, &freed, &setsAfterFree](float a) {
                              // Once the object is freed the pointer dangles, so a late call is
                              // counted here instead of being written through it.
                              if (freed)
                                  ++setsAfterFree;
                              else
                                  fader->Set(a);
                          },
                          0, 1.0f)
                        .OnComplete([&] { ++completes; })
                        .OnKill([&] { ++kills; });
    Frame();
    box->Destroy();
    Frame();  // the tween still runs this frame: the object goes at its end
    // Set only after the frame that removes the object, since a setter call during that frame is
    // still legitimate.
    freed = true;
    Frames(4);
    EXPECT_EQ(setsAfterFree, 0);
    EXPECT_EQ(completes, 0);
    // Losing the target counts as a kill and not as a completion.
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(tw.IsActive(h));
}

TEST_F(TweenTest, ScaledTweensStopWithTheTimeScaleAndRealTimeOnesGoOn) {
    float scaled = 0, real = 0;
    FloatTween(scaled, 1, 1.0f).SetEase(Ease::Linear);
    // Passing true makes the tween run on unscaled time.
    FloatTween(real, 1, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    time().timeScale = 0;
    Frames(2);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(real, 0.5f);
    time().timeScale = 0.5f;
    // Two frames at half scale add 2 * 0.25 * 0.5 = 0.25 to the scaled tween, while the real-time
    // one gains the full 0.5 and finishes.
    Frames(2);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(real, 1);
}

struct LoopCase {
    // Negative means endless; 0 behaves like a single loop, as the last row of the table shows.
    int loops;
    LoopType type;
    int frames;  // of 0.25 s; one loop is 1 s, 0 -> 100 linear
    float value;
    // Counts finished loops, the final one included: two loops over 8 frames give 2.
    int stepCompletes;
    bool complete;
};

TEST(TweenLoops, LoopsRestartOrYoyoTheGivenNumberOfTimes) {
    // Example: 10 frames of a three-loop yoyo are 2.5 s, so two loops are done and the third,
    // forward again, is halfway at 50. A finished tween rests where its last loop ends: 100 for
    // restart, 0 for a yoyo with an even count.
    const LoopCase cases[] = {
        {2, LoopType::Restart, 5, 25, 1, false}, {2, LoopType::Restart, 8, 100, 2, true},
        {2, LoopType::Yoyo, 5, 75, 1, false},    {2, LoopType::Yoyo, 8, 0, 2, true},
        {3, LoopType::Yoyo, 12, 100, 3, true},   {3, LoopType::Yoyo, 10, 50, 2, false},
        {-1, LoopType::Yoyo, 42, 50, 10, false}, {-1, LoopType::Restart, 41, 25, 10, false},
        {0, LoopType::Restart, 4, 100, 1, true},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE("loops " + std::to_string(c.loops) + " frames " + std::to_string(c.frames));
        // Declared before the engine, which is given its address, so that it is destroyed after
        // it.
        eng::ManualClock clock;
        eng::Engine local(&clock);
        auto& sys = local.GetService<eng::TweenSystem>();
        float v = 0;
        int steps = 0, completes = 0;
        sys.To(
               nullptr, [&] { return v; }, [&](float x) { v = x; }, 100, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        for (int i = 0; i < c.frames; ++i) {
            // Time moves only by hand here, so the clock has to advance before the tick that is to
            // see it.
            clock.Advance(0.25);
            local.Tick();
        }
        EXPECT_FLOAT_EQ(v, c.value);
        EXPECT_EQ(steps, c.stepCompletes);
        EXPECT_EQ(completes, c.complete ? 1 : 0);
    }
}

TEST_F(TweenTest, CompletingAnEndlessLoopEndsItAfterTheCurrentLoop) {
    float v = 0;
    int completes = 0;
    Tween& t =
        FloatTween(v, 100, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
    Frames(5);  // in the second, backward loop
    // At 1.25 s the value is on its way back, so the end of the current loop is 0 and not the 100
    // passed to the tween.
    t.Complete();
    EXPECT_FLOAT_EQ(v, 0);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tw.ActiveCount(), 0u);
}

// One row of the transform table: how to start the tween on a fresh object, and a test of whether
// that object has reached the end value.
struct TransformCase {
    const char* name;
    std::function<Tween&(eng::TweenSystem&, eng::SceneObject*)> make;
    std::function<bool(eng::SceneObject*)> atEnd;
};

TEST_F(TweenTest, TransformTweensReachTheirEndValues) {
    eng::SceneObject* parent = engine.CreateObject("Parent");
    // The parent has a size and an offset, so local and world positions of its children differ and
    // a mix-up between the two move tweens would show.
    parent->transform.sizeDelta = {400, 200};
    parent->transform.anchoredPosition = {1000, 0};
    const TransformCase cases[] = {
        {"anchored position",
         [](auto& s, auto* o) -> Tween& {
             return s.AnchorPos(o, {30, -40}, 0.5f);
         },
         [](auto* o) { return o->transform.anchoredPosition == Vec2(30, -40); }},
        {"anchored x", [](auto& s, auto* o) -> Tween& { return s.AnchorPosX(o, 12, 0.5f); },
         [](auto* o) { return o->transform.anchoredPosition == Vec2(12, 0); }},
        {"anchored y", [](auto& s, auto* o) -> Tween& { return s.AnchorPosY(o, -8, 0.5f); },
         [](auto* o) { return o->transform.anchoredPosition == Vec2(0, -8); }},
        {"size",
         [](auto& s, auto* o) -> Tween& {
             return s.SizeDelta(o, {10, 20}, 0.5f);
         },
         [](auto* o) { return o->transform.sizeDelta == Vec2(10, 20); }},
        {"local move",
         [](auto& s, auto* o) -> Tween& {
             return s.LocalMove(o, Vec2{-200, 100}, 0.5f);
         },
         [](auto* o) { return o->LocalPosition() == Vec2(-200, 100); }},
        {"local move with depth",
         [](auto& s, auto* o) -> Tween& {
             return s.LocalMove(o, Vec3{5, 6, 7}, 0.5f);
         },
         [](auto* o) { return o->LocalPosition() == Vec2(5, 6) && o->transform.z == 7; }},
        {"world move",
         [](auto& s, auto* o) -> Tween& {
             return s.Move(o, {1100, 50}, 0.5f);
         },
         [](auto* o) {
             Vec2 p = o->WorldPosition();
             // The world position is worked out through the parent, so rounding is allowed for;
             // the other rows compare exactly.
             return std::abs(p.x - 1100) < 1e-3f && std::abs(p.y - 50) < 1e-3f;
         }},
        {"uniform scale", [](auto& s, auto* o) -> Tween& { return s.Scale(o, 0.5f, 0.5f); },
         [](auto* o) { return o->transform.localScale == Vec3(0.5f, 0.5f, 0.5f); }},
        {"scale",
         [](auto& s, auto* o) -> Tween& {
             return s.Scale(o, Vec3{2, 3, 1}, 0.5f);
         },
         [](auto* o) { return o->transform.localScale == Vec3(2, 3, 1); }},
        {"rotation",
         [](auto& s, auto* o) -> Tween& {
             // Angles are compared as plain numbers, so they must be stored as given, without
             // wrapping; the 720 degree row below depends on this too.
             return s.LocalRotate(o, {10, 180, -45}, 0.5f);
         },
         [](auto* o) { return o->transform.localEulerAngles == Vec3(10, 180, -45); }},
        {"rotation z", [](auto& s, auto* o) -> Tween& { return s.RotateZ(o, 720, 0.5f); },
         [](auto* o) { return o->transform.localEulerAngles == Vec3(0, 0, 720); }},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::SceneObject* o = parent->CreateChild(c.name);
        o->transform.sizeDelta = {50, 50};
        // Out-back overshoots: halfway in time it is already about 9 % past the end. The first
        // check thus sees a wrong value, and the second shows that the last update lands exactly
        // on the target.
        c.make(tw, o).SetEase(Ease::OutBack);
        Frame();
        EXPECT_FALSE(c.atEnd(o));
        Frame();
        EXPECT_TRUE(c.atEnd(o));
    }
}

TEST_F(TweenTest, AnyValueTweensThroughGetterAndSetter) {
    Vec2 v2{0, 0};
    Vec3 v3{0, 0, 0};
    eng::Color c = eng::Color::White();
    std::vector<float> counted;
    tw.To(
          nullptr, [&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{4, 8}, 1.0f)
        .SetEase(Ease::Linear);
    tw.To(
          nullptr, [&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{4, 8, 12}, 1.0f)
        .SetEase(Ease::Linear);
    tw.To(
          nullptr, [&] { return c; }, [&](eng::Color v) { c = v; }, eng::Color::Clear(), 1.0f)
        .SetEase(Ease::Linear);
    // There is no getter here: start and end are given, and the callback receives each value. The
    // list checked below has one entry per frame and none for the start value 100.
    tw.Virtual(nullptr, 100, 200, 1.0f, [&](float x) {
          counted.push_back(x);
      }).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_EQ(v2, Vec2(2, 4));
    EXPECT_EQ(v3, Vec3(2, 4, 6));
    EXPECT_EQ(c, eng::Color(0.5f, 0.5f, 0.5f, 0.5f));
    Frames(2);
    EXPECT_EQ(counted, (std::vector<float>{125, 150, 175, 200}));
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsTime) {
    int calls = 0;
    // 0.6 s lies between frames: two frames reach 0.5 s, the third 0.75 s, and that is where the
    // call is made.
    tw.DelayedCall(nullptr, 0.6f, [&] { ++calls; });
    Frames(2);
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(calls, 1);
    Frames(4);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ZeroDurationTweenLandsOnItsEndAtTheNextUpdate) {
    float v = 0;
    int completes = 0;
    // Endless loops of zero length could spin forever within one update, so this tween has to
    // complete after a single landing on its end value.
    FloatTween(v, 7, 0).SetLoops(-1).OnComplete([&] { ++completes; });
    EXPECT_FLOAT_EQ(v, 0);
    Frame();
    EXPECT_FLOAT_EQ(v, 7);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, FailingCallbackIsLoggedAndOtherTweensGoOn) {
    coretest::LogCatcher log;
    float a = 0, b = 0;
    int laterCompletes = 0;
    // Finishes in the first frame, so both callbacks throw in the same update. Both messages must
    // be logged, which means the failed update callback does not keep the complete callback from
    // running.
    FloatTween(a, 1, 0.25f)
        .OnUpdate([] { throw std::runtime_error("update broke"); })
        .OnComplete([] { throw std::runtime_error("complete broke"); });
    FloatTween(b, 1, 0.5f).OnComplete([&] { ++laterCompletes; });
    Frames(2);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_EQ(laterCompletes, 1);
    EXPECT_TRUE(log.Has("update broke"));
    EXPECT_TRUE(log.Has("complete broke"));
}

TEST_F(TweenTest, TweenMadeInACallbackStartsOnTheNextFrame) {
    float v = 0, w = 0;
    // The new tween is added while the system is in the middle of an update. It must not be
    // advanced in that same pass, so it shows 0 after this frame and 0.25 after the next.
    FloatTween(v, 1, 0.25f).OnComplete([&] { FloatTween(w, 1, 1.0f).SetEase(Ease::Linear); });
    Frame();
    EXPECT_FLOAT_EQ(w, 0);
    Frame();
    EXPECT_FLOAT_EQ(w, 0.25f);
}

TEST_F(TweenTest, KillingAnotherTweenFromACallbackIsSafe) {
    float a = 0, b = 0;
    TweenHandle hb = FloatTween(b, 1, 1.0f);
    // The kill arrives from inside the update of another tween, so ending one must not upset the
    // pass over the rest.
    FloatTween(a, 1, 0.25f).OnComplete([&] { tw.Kill(hb); });
    Frame();
    // Read after the frame instead of worked out, so the test does not depend on whether this
    // tween moved before it was killed.
    const float bAtKill = b;
    Frames(3);
    EXPECT_FLOAT_EQ(b, bAtKill);
    EXPECT_EQ(tw.ActiveCount(), 0u);
}

TEST_F(TweenTest, PausedTweenHoldsUntilPlayed) {
    float v = 0;
    Tween& t = FloatTween(v, 1, 1.0f).SetEase(Ease::Linear);
    TweenHandle h = t;
    Frame();
    tw.Get(h)->Pause();
    // These 0.75 s must not be caught up later: after resuming, one frame goes from 0.25 to 0.5.
    Frames(3);
    EXPECT_FLOAT_EQ(v, 0.25f);
    tw.Get(h)->Play();
    Frame();
    EXPECT_FLOAT_EQ(v, 0.5f);
}

}  // namespace
