/*
 * Runs the life of a tween: delay, start, loops, completion and kill. A top-level tween is driven
 * by Advance with frame deltas, a nested one by Seek with a position chosen by its sequence; going
 * forward, both move through Step, which shows values through the virtual Apply. User callbacks
 * may kill the tween at nearly any point, so killed_ is tested again after the calls that can run
 * them. Killing only marks the tween; its memory is released later by the system.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_system.h"

namespace eng {

namespace {
float NonNegative(float v) {
    return v > 0 ? v : 0;
}  // also turns NaN into 0
}  // namespace

Tween::Tween(float duration) : duration_(NonNegative(duration)) {}

Tween::~Tween() = default;

// --- options ---

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetEase(std::string_view name) {
    if (auto e = EaseFromName(name)) {
        ease_ = *e;
    } else {
        log::Warn("tween: unknown easing '" + std::string(name) + "', keeping " +
                  std::string(EaseName(ease_)));
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = NonNegative(seconds);
    // Once the tween has advanced, the running countdown is left alone.
    if (!advanced_) delayLeft_ = delay_;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    unscaled_ = unscaledTime;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    // A null target stores an empty id, which TargetAlive accepts, so the tween is not tied to any
    // object.
    target_ = target ? target->Id() : ObjectId{};
    return *this;
}

Tween& Tween::OnStart(Callback cb) {
    onStart_ = std::move(cb);
    return *this;
}
Tween& Tween::OnUpdate(Callback cb) {
    onUpdate_ = std::move(cb);
    return *this;
}
Tween& Tween::OnStepComplete(Callback cb) {
    onStepComplete_ = std::move(cb);
    return *this;
}
Tween& Tween::OnComplete(Callback cb) {
    onComplete_ = std::move(cb);
    return *this;
}
Tween& Tween::OnKill(Callback cb) {
    onKill_ = std::move(cb);
    return *this;
}

void Tween::Call(const Callback& cb, const char* what) {
    if (!cb) return;
    try {
        cb();
    } catch (const std::exception& ex) {
        log::Error(std::string("tween ") + what + " callback failed: " + ex.what());
    } catch (...) {
        log::Error(std::string("tween ") + what + " callback failed");
    }
}

// --- time ---

float Tween::Span() const {
    // A delay of 0.2 and two loops of 0.5 span 1.2 seconds; the delay counts once.
    return delay_ + duration_ * static_cast<float>(std::max(loops_, 1));
}

float Tween::Position() const {
    const float p = duration_ * static_cast<float>(completedLoops_) + local_;
    // After the last loop local_ still holds a full duration, so two loops of 0.5 would add up to
    // 1.5; the cap gives 1.0.
    return loops_ < 0 ? p : std::min(p, duration_ * static_cast<float>(loops_));
}

// Parity is kept because it decides where a yoyo ends: 4 loops become 2 and still finish on a
// backward loop, 3 become 1 and finish forward. Endless becomes 1.
void Tween::FixLoops() {
    // Zero-length loops would spin forever (or for billions of turns) inside one frame.
    if (duration_ <= 0) loops_ = (loops_ > 0 && loops_ % 2 == 0) ? 2 : 1;
}

void Tween::StartMoving() {
    started_ = true;
    FixLoops();
    // The start value is read before OnStart runs, so a change made in that callback does not
    // alter it.
    Begin();
    Call(onStart_, "OnStart");
}

void Tween::Apply(float local, int loop) {
    float u = duration_ > 0 ? local / duration_ : 1;
    // Flipped before easing, so a yoyo retraces the same curve in reverse.
    if (Backward(loop)) u = 1 - u;
    ApplyEased(EaseValue(ease_, u));
}

// Leftover time carries into the next loop: with duration 0.5, local_ 0.4 and dt 0.3, the first
// loop ends and the second stands at 0.2. An infinite dt runs through every remaining loop, so
// callers passing it need a finite loops_.
bool Tween::Step(float dt) {
    for (;;) {
        const float room = duration_ - local_;
        if (dt < room - kTweenTimeEpsilon) {
            local_ += dt;
            Apply(local_, completedLoops_);
            return false;
        }
        dt = std::max(0.0f, dt - room);
        local_ = duration_;
        Apply(duration_, completedLoops_);
        if (killed_) return false;
        ++completedLoops_;
        Call(onStepComplete_, "OnStepComplete");
        if (killed_) return false;
        if (loops_ >= 0 && completedLoops_ >= loops_) return true;
        local_ = 0;
        OnLoopStart(completedLoops_);
        if (killed_) return false;
    }
}

void Tween::Advance(float dt) {
    if (!TargetAlive()) {
        Kill();
        return;
    }
    advanced_ = true;
    if (delayLeft_ > 0) {
        if (dt < delayLeft_) {
            delayLeft_ -= dt;
            return;
        }
        // Time beyond the delay is kept: 0.25 against a remaining 0.2 moves the tween by 0.05.
        dt -= delayLeft_;
        delayLeft_ = 0;
    }
    if (!started_) {
        StartMoving();
        if (killed_) return;
    }
    const bool done = Step(dt);
    if (killed_) return;
    Call(onUpdate_, "OnUpdate");
    if (done && !killed_) Finish();
}

void Tween::Seek(float t, bool forward) {
    if (killed_) return;
    if (!TargetAlive()) {
        Kill();
        return;
    }
    advanced_ = true;
    float p = t - delay_;
    if (p < 0) {
        if (!started_) return;
        p = 0;
    }
    if (!started_) {
        // A tween that has not begun is left untouched by a backward pass.
        if (!forward) return;
        StartMoving();
        if (killed_) return;
    }
    const float total = duration_ * static_cast<float>(loops_);
    if (forward) {
        if (complete_) return;
        const float cur = Position();
        bool done = false;
        if (p >= total - kTweenTimeEpsilon) {
            // Asking for infinity avoids missing the end through rounding in p - cur.
            done = Step(std::numeric_limits<float>::infinity());
        } else if (p > cur) {
            done = Step(p - cur);
        } else {
            return;
        }
        if (killed_) return;
        Call(onUpdate_, "OnUpdate");
        if (done && !killed_) {
            // Unlike Finish, this does not kill: the sequence may play the tween again in its next
            // loop.
            complete_ = true;
            Call(onComplete_, "OnComplete");
        }
        return;
    }
    // Backwards (a yoyo of the sequence): placed directly, no callbacks but OnUpdate.
    int idx = 0;
    float local = 0;
    if (duration_ > 0) {
        // At the very end p / duration_ is one loop too high: two loops of 0.5 at p = 1.0 give 2,
        // capped to 1, with local 0.5.
        idx = std::min(static_cast<int>(p / duration_), loops_ - 1);
        local = std::min(p - duration_ * static_cast<float>(idx), duration_);
    }
    completedLoops_ = idx;
    local_ = local;
    complete_ = false;
    Apply(local, idx);
    if (!killed_) Call(onUpdate_, "OnUpdate");
}

void Tween::Finish() {
    // Set before the callback, so a Kill(true) inside it does not complete the tween a second
    // time.
    complete_ = true;
    Call(onComplete_, "OnComplete");
    Kill();
}

// --- control ---

void Tween::Complete() {
    if (killed_ || complete_) return;
    if (parent_) {
        Seek(Span(), true);
        return;
    }
    if (!TargetAlive()) {
        Kill();
        return;
    }
    advanced_ = true;
    delayLeft_ = 0;
    if (!started_) {
        StartMoving();
        if (killed_) return;
    }
    // Gives an endless tween a last loop, the current one; otherwise the infinite step below would
    // not return.
    if (loops_ < 0) loops_ = completedLoops_ + 1;
    const bool done = Step(std::numeric_limits<float>::infinity());
    if (killed_) return;
    Call(onUpdate_, "OnUpdate");
    if (done && !killed_) Finish();
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete && !complete_ && TargetAlive()) {
        Complete();
        if (killed_) return;  // completing a top-level tween kills it
    }
    MarkKilled();
    Call(onKill_, "OnKill");
}

void Tween::MarkKilled() {
    if (killed_) return;
    // Set before OnKilled and the OnKill callback, so a further kill from either returns at once.
    killed_ = true;
    paused_ = false;
    if (system_) system_->needsCompact_ = true;
    OnKilled();
}

}  // namespace eng
