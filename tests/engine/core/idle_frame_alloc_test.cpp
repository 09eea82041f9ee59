// A frame with nothing new to do must not touch the heap: the game runs for hours on phones.
// Counts every operator new of this test program (the count is only read inside these tests).
#include <gtest/gtest.h>

#include "../frame_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/testing/alloc_count.h"
#include "engine/tween/tween_system.h"

namespace {

struct Spinner : eng::Component {
    int updates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++updates; }
};

eng::Routine Waiter() {
    for (;;) {
        co_await eng::WaitSeconds{1000};
        co_await eng::NextFrame();
    }
}

eng::Routine Ticker(int* n) {
    for (;;) {
        co_await eng::NextFrame();
        ++*n;
    }
}

eng::Routine Blink(int* n) {
    co_await eng::NextFrame();
    ++*n;
}

class IdleFrameTest : public coretest::FrameTest {};

TEST_F(IdleFrameTest, FrameOfLiveObjectsWaitingRoutinesAndTweensAllocatesNothing) {
    auto& tw = engine.GetService<eng::TweenSystem>();
    int ticks = 0;
    std::vector<eng::SceneObject*> objects;
    for (int i = 0; i < 50; ++i) {
        eng::SceneObject* o = engine.CreateObject(std::to_string(i));
        auto* s = o->AddComponent<Spinner>();
        s->StartRoutine(Waiter());
        s->StartRoutine(Ticker(&ticks));
        objects.push_back(o);
    }
    Frames(3);  // starts and first resumes settle

    long before = alloccount::Count();
    Frames(5);
    EXPECT_EQ(alloccount::Count() - before, 0) << "idle frames allocated";
    EXPECT_EQ(ticks, 50 * 8);

    for (auto* o : objects) {
        tw.AnchorPos(o, {100, 0}, 1000).SetLoops(-1, eng::LoopType::Yoyo);
        tw.RotateZ(o, 90, 1000);
    }
    Frame();
    before = alloccount::Count();
    Frames(5);
    EXPECT_EQ(alloccount::Count() - before, 0) << "frames with live tweens allocated";
    EXPECT_NE(objects[0]->transform.anchoredPosition.x, 0);
}

// A screen that keeps starting short routines and tweens (the scoring screen's marks and bursts)
// takes the memory of those that ended: after the first rounds, a round allocates nothing.
TEST_F(IdleFrameTest, RoutinesAndTweensMadeAgainAndAgainReuseTheMemoryOfThoseThatEnded) {
    auto& tw = engine.GetService<eng::TweenSystem>();
    eng::SceneObject* o = engine.CreateObject("o");
    auto* s = o->AddComponent<Spinner>();
    Frame();
    int blinks = 0;
    auto round = [&] {
        for (int i = 0; i < 20; ++i) s->StartRoutine(Blink(&blinks));
        for (int i = 0; i < 20; ++i) tw.Scale(o, 1.0f + static_cast<float>(i), 0.2f);
        Frames(3);  // the routines end in the first frame, the tweens in the first two
    };
    round();
    round();
    const long before = alloccount::Count();
    for (int r = 0; r < 5; ++r) round();
    EXPECT_EQ(alloccount::Count() - before, 0) << "ended routines' and tweens' memory not reused";
    EXPECT_EQ(blinks, 20 * 7);
    EXPECT_FLOAT_EQ(o->transform.localScale.x, 20.0f);  // the last tween made ran to its end
}

}  // namespace
