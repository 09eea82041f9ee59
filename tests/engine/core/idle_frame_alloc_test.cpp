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

}  // namespace
