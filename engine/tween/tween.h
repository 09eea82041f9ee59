#pragma once
// One tween: a value moved from where it is to an end value over a duration, with an easing.
// Made by the TweenSystem (tween_system.h), then shaped with Set... options and On... callbacks:
//
//   Tweens().Scale(content, 1.0f, 0.33f).SetEase(Ease::OutBack).OnComplete([this] { ... });
//   TweenHandle h = Tweens().AnchorPos(bar, {0, -100}, 0.5f).SetDelay(0.2f);
//   Tweens().Kill(h);
//
// Rules:
// - The default easing is out-quad (kDefaultEase); sequences default to linear.
// - The start value is read when the tween starts moving (after its delay), so a tween may follow
//   another one on the same property.
// - A tween made for a target (scene object or component) dies, without completing, once that
//   target is freed; its OnKill still runs.
// - Set options before a tween runs or is put into a sequence.
// - Every callback is guarded: an exception is logged and the tweens go on.
// - A Tween& stays valid until the tween update of the frame after the tween ended; keep a
//   TweenHandle (which reads empty once the tween is over) for anything longer.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/block_pool.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace eng {

class TweenSystem;
class Sequence;

// Times closer than this (seconds) count as equal, so float sums such as 0.3 + 0.2 still land
// on a step's end in the frame they reach it.
inline constexpr float kTweenTimeEpsilon = 1e-5f;

enum class LoopType {
    Restart,  // each loop starts again from the start value
    Yoyo,     // every second loop plays backwards
};

struct TweenHandle {
    uint32_t index = 0;  // 0 is never used
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const TweenHandle&) const = default;
};

class Tween {
  public:
    using Callback = std::function<void()>;

    virtual ~Tween();
    Tween(const Tween&) = delete;
    // Recycled memory: screens make and drop tweens all the time.
    static void* operator new(std::size_t n) { return block_pool::Allocate(n); }
    static void operator delete(void* p, std::size_t n) noexcept { block_pool::Free(p, n); }
    Tween& operator=(const Tween&) = delete;

    // --- options ---
    Tween& SetEase(Ease ease);
    Tween& SetEase(std::string_view name);  // unknown names keep the current easing (logged)
    Tween& SetDelay(float seconds);         // before the first loop only
    // loops: number of plays, -1 for endless (0 counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: real time (runs while the time scale is 0); false (default): scaled game time.
    Tween& SetUpdate(bool unscaledTime);
    // Ties the tween's life to an object (virtual tweens and sequences have none by default).
    // Do not clear it on a tween made for an object: its setter reaches the object only while
    // the target check says the object lives.
    Tween& SetTarget(const Object* target);

    // --- callbacks ---
    Tween& OnStart(Callback cb);         // when it starts moving (after the delay)
    Tween& OnUpdate(Callback cb);        // after every change of value
    Tween& OnStepComplete(Callback cb);  // at the end of every loop
    Tween& OnComplete(Callback cb);      // once, at the end of the last loop
    Tween& OnKill(Callback cb);          // once, when the tween is over for any reason

    // --- control ---
    // Stops the tween where it is; with complete, first jumps to the end (OnComplete runs).
    void Kill(bool complete = false);
    // Jumps to the end of the last loop and completes (endless loops end after the current one).
    void Complete();
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    // --- state ---
    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_ && !complete_; }
    bool IsComplete() const { return complete_; }
    bool IsNested() const { return parent_ != nullptr; }
    float Duration() const { return duration_; }  // one loop, seconds
    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    int CompletedLoops() const { return completedLoops_; }
    Ease GetEase() const { return ease_; }
    ObjectId Target() const { return target_; }
    bool UsesRealTime() const { return unscaled_; }
    TweenHandle Handle() const { return handle_; }
    operator TweenHandle() const { return handle_; }  // NOLINT: keeps the fluent line short

  protected:
    explicit Tween(float duration);
    // Reads start values (once, when the tween starts moving).
    virtual void Begin() {}
    // Shows the state at `local` seconds into loop `loop` (0-based).
    virtual void Apply(float local, int loop);
    // Shows eased progress e (0 = start, 1 = end; may overshoot).
    virtual void ApplyEased(float /*e*/) {}
    // A new loop begins (after the previous one ended).
    virtual void OnLoopStart(int /*loop*/) {}
    virtual void OnKilled() {}
    virtual Sequence* AsSequence() { return nullptr; }

    bool Backward(int loop) const { return loopType_ == LoopType::Yoyo && (loop & 1); }
    void Call(const Callback& cb, const char* what);

  private:
    friend class TweenSystem;
    friend class Sequence;

    void Advance(float dt);            // top-level: one frame of dt seconds
    bool Step(float dt);               // moves by dt; true when the last loop has ended
    void Seek(float t, bool forward);  // nested: t seconds into the span (delay included)
    float Span() const;                // delay + all loops (nested tweens: finite)
    float Position() const;            // seconds into the loops, delay excluded
    bool TargetAlive() const { return !target_ || Object::Lookup(target_) != nullptr; }
    void StartMoving();
    void Finish();
    void MarkKilled();
    void FixLoops();

    TweenSystem* system_ = nullptr;
    Sequence* parent_ = nullptr;
    TweenHandle handle_;
    ObjectId target_;
    Ease ease_ = kDefaultEase;
    LoopType loopType_ = LoopType::Restart;
    float duration_ = 0;
    float delay_ = 0;
    float delayLeft_ = 0;
    float local_ = 0;  // seconds into the current loop
    int loops_ = 1;
    int completedLoops_ = 0;
    bool unscaled_ = false;
    bool paused_ = false;
    bool advanced_ = false;  // has had a frame (or been put in motion)
    bool started_ = false;   // start values read
    bool complete_ = false;
    bool killed_ = false;

    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

}  // namespace eng
