#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the engine's scheduler.
//
// Usage:
//   Routine Blink(Image* img) {
//       co_await WaitSeconds{0.5f};       // scaled game time
//       img->SetAlpha(0);
//       co_await NextFrame();
//       co_await WaitUntil{[&] { return ready; }};
//       co_await OtherRoutine();          // runs a child routine to its end
//   }
//   RoutineHandle h = component->StartRoutine(Blink(img));
//   component->StopRoutine(h);
//
// A routine runs synchronously up to its first wait when started. It dies, without being
// resumed, when its owner is disabled or destroyed, or when stopped by handle (a routine waiting
// on a child takes the child with it). A parent goes on in the same frame its child ends. An
// exception that escapes a routine is logged and ends that routine only.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/object.h"

namespace eng {

struct Time;
class Scheduler;

enum class WaitKind : uint8_t { Ready, Frames, EndOfFrame, Seconds, RealSeconds, Until, Child };

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
  public:
    struct promise_type {
        WaitKind kind = WaitKind::Ready;
        int64_t frame = 0;  // resume at or after this frame count
        double until = 0;   // resume at or after this (scaled or real) time
        std::function<bool()> predicate;
        uint64_t child = 0;  // routine id waited for
        std::exception_ptr error;

        // Frames are recycled: a screen that keeps starting routines stops asking the heap.
        static void* operator new(std::size_t n) { return block_pool::Allocate(n); }
        static void operator delete(void* p, std::size_t n) noexcept { block_pool::Free(p, n); }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }
    bool Valid() const { return static_cast<bool>(h_); }

    // co_await on a routine runs it as a child, owned by the same owner, to its end.
    struct ChildAwaiter {
        Handle child;
        uint64_t childId = 0;
        bool await_ready();
        bool await_suspend(Handle parent);
        void await_resume() {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

  private:
    Handle h_;
};

// --- Waits -------------------------------------------------------------------------------

struct WaitFrames {  // wait n frames (n <= 0 does not wait)
    int frames = 1;
    bool await_ready() const { return frames <= 0; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};
inline WaitFrames NextFrame() {
    return WaitFrames{1};
}

struct WaitForEndOfFrame {  // the point after the frame has been drawn
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

struct WaitSeconds {  // scaled game time: stops while the time scale is 0
    float seconds = 0;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

struct WaitRealSeconds {  // real time: ignores the time scale
    float seconds = 0;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

struct WaitUntil {  // checked once a frame, after the updates
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const {}
};

// --- Scheduler ---------------------------------------------------------------------------

class Scheduler {
  public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts a routine for an owner; runs it to its first wait. Returns an empty handle if it
    // finished at once.
    RoutineHandle Start(ObjectId owner, Routine routine);
    void Stop(RoutineHandle h);
    void StopAll(ObjectId owner);
    bool IsRunning(RoutineHandle h) const;
    size_t Count() const;

    // Frame phases.
    void ResumeUpdateWaits();  // frames, seconds, real seconds, conditions, children
    void ResumeEndOfFrame();

    static Scheduler* Current();  // the scheduler whose routine is running or starting

  private:
    struct Entry {
        uint64_t id;
        ObjectId owner;
        Routine::Handle handle;
        bool running = false;
        bool dead = false;
        uint64_t parent = 0;  // the routine waiting for this one (co_await), if any
    };
    friend struct Routine::ChildAwaiter;
    uint64_t StartHandle(ObjectId owner, Routine::Handle h);
    void ResumeAt(size_t index);
    void Kill(Entry& e);
    void Compact();
    Entry* FindEntry(uint64_t id);
    const Entry* FindEntry(uint64_t id) const;
    bool ShouldResume(const Routine::promise_type& p) const;

    const Time& time_;
    std::vector<Entry> entries_;
    uint64_t nextId_ = 0;
    int depth_ = 0;  // nested resumes/starts in progress
    bool needsCompact_ = false;
    ObjectId currentOwner_;
    uint64_t currentId_ = 0;  // the routine being resumed
    std::vector<uint64_t> scratch_;
};

}  // namespace eng
