// A frame with nothing new to do must not touch the heap: the game runs for hours on phones.
// Counts every operator new of this test program (the count is only read inside these tests).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "../frame_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"

namespace {
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t align = static_cast<std::size_t>(a);
    std::size_t size = (n + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, size ? size : align)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
// The nothrow forms too (std::stable_sort's buffer uses them): every new of the program must come
// from here, or a sanitizer's own new would meet our free.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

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

    long before = g_allocations.load();
    Frames(5);
    EXPECT_EQ(g_allocations.load() - before, 0) << "idle frames allocated";
    EXPECT_EQ(ticks, 50 * 8);

    for (auto* o : objects) {
        tw.AnchorPos(o, {100, 0}, 1000).SetLoops(-1, eng::LoopType::Yoyo);
        tw.RotateZ(o, 90, 1000);
    }
    Frame();
    before = g_allocations.load();
    Frames(5);
    EXPECT_EQ(g_allocations.load() - before, 0) << "frames with live tweens allocated";
    EXPECT_NE(objects[0]->transform.anchoredPosition.x, 0);
}

}  // namespace
