/*
 * Builds a timeline of tweens and callbacks sorted by start time, then plays it by converting the
 * sequence's own time into a position for each item. The adding calls go through Place, except for
 * intervals, which only push the end further out. When the sequence is stepped, the base class
 * calls Apply with the time in the current loop, and Apply seeks the nested tweens; OnLoopStart
 * prepares them for another pass. Adding is refused once the sequence has advanced or been nested,
 * so the item list stays fixed during playback.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_system.h"

namespace eng {

bool Sequence::CanAdd(Tween& t, const char* what) const {
    const char* why = nullptr;
    if (advanced_ || parent_) {
        why = "the sequence is already running or nested";
    } else if (killed_) {
        why = "the sequence is over";
    } else if (&t == this) {
        why = "a sequence cannot hold itself";
    } else if (t.system_ != system_) {
        why = "the tween belongs to another engine";
    } else if (t.parent_) {
        why = "the tween is already in a sequence";
    } else if (t.killed_ || t.advanced_) {
        why = "the tween is already running or over";
    }
    if (why) log::Warn(std::string("Sequence::") + what + " ignored: " + why);
    return why == nullptr;
}

void Sequence::Place(float start, Tween* t, Callback cb) {
    start = start > 0 ? start : 0;
    Item item;
    item.start = start;
    item.tween = t;
    item.callback = std::move(cb);
    float end = start;
    if (t) {
        if (t->loops_ < 0) {
            log::Warn("Sequence: a nested tween cannot loop forever; it plays once");
            t->loops_ = 1;
        }
        // Must come before Span below, which multiplies by the loop count.
        t->FixLoops();
        t->parent_ = this;
        t->delayLeft_ = 0;
        system_->needsCompact_ = true;  // drop it from the top-level list
        end = start + t->Span();
    }
    // Keep time order; things placed at the same time keep the order they were added in.
    auto it = std::upper_bound(items_.begin(), items_.end(), start,
                               [](float s, const Item& i) { return s < i.start; });
    items_.insert(it, std::move(item));
    duration_ = std::max(duration_, end);
    lastStart_ = start;
}

Sequence& Sequence::Append(Tween& t) {
    if (CanAdd(t, "Append")) Place(duration_, &t, nullptr);
    return *this;
}

Sequence& Sequence::Join(Tween& t) {
    if (CanAdd(t, "Join")) Place(lastStart_, &t, nullptr);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween& t) {
    if (CanAdd(t, "Insert")) Place(atSeconds, &t, nullptr);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (advanced_ || parent_) {
        log::Warn("Sequence::AppendInterval ignored: the sequence is already running or nested");
        return *this;
    }
    // A Join after an interval starts together with the interval, not after it.
    lastStart_ = duration_;
    duration_ += seconds > 0 ? seconds : 0;
    return *this;
}

Sequence& Sequence::AppendCallback(Callback cb) {
    return InsertCallback(duration_, std::move(cb));
}

Sequence& Sequence::InsertCallback(float atSeconds, Callback cb) {
    if (advanced_ || parent_) {
        log::Warn("Sequence: callback ignored: the sequence is already running or nested");
        return *this;
    }
    Place(atSeconds, nullptr, std::move(cb));
    return *this;
}

void Sequence::Apply(float local, int loop) {
    const float d = duration_;
    const bool backward = Backward(loop);
    float q = backward ? d - local : local;  // the timeline's own time
    if (ease_ != Ease::Linear && d > 0) {
        float u = local / d;
        if (backward) u = 1 - u;
        q = d * EaseValue(ease_, u);
    }
    // Overshooting easings would otherwise run past either end of the timeline.
    q = std::clamp(q, 0.0f, d);
    const float reach = q + kTweenTimeEpsilon;
    if (!backward) {
        for (size_t i = 0; i < items_.size(); ++i) {
            Item& it = items_[i];
            if (it.callback) {
                if (!it.fired && reach >= it.start) {
                    it.fired = true;
                    Callback cb = it.callback;  // the callback may touch the sequence
                    Call(cb, "sequence");
                    if (killed_) return;
                }
                continue;
            }
            Tween* t = it.tween;
            if (t->killed_ || reach < it.start) continue;
            const float span = t->Span();
            const float target = reach - it.start >= span ? span : std::max(0.0f, q - it.start);
            // Normally no movement means no work. The exception is an unfinished tween at its end:
            // a zero-length one has target 0 and last 0, yet still has to run and complete.
            if (target == it.last && !(target >= span && !t->complete_)) continue;
            it.last = target;
            t->Seek(target, true);
            if (killed_) return;
        }
        return;
    }
    // Backwards: latest first, so earlier tweens of the same property win, as they did forward.
    for (size_t i = items_.size(); i-- > 0;) {
        Item& it = items_[i];
        Tween* t = it.tween;
        // Callbacks do not fire backwards, and a tween that has not started has no start value to
        // return to.
        if (!t || t->killed_ || !t->started_) continue;
        const float span = t->Span(), rel = q - it.start;
        const float target =
            rel <= kTweenTimeEpsilon ? 0 : (rel >= span - kTweenTimeEpsilon ? span : rel);
        if (target == it.last) continue;
        it.last = target;
        t->Seek(target, false);
        if (killed_) return;
    }
}

void Sequence::OnLoopStart(int loop) {
    if (loopType_ == LoopType::Restart) {
        for (size_t i = items_.size(); i-- > 0;) {  // latest first: the first start value wins
            Item& it = items_[i];
            Tween* t = it.tween;
            if (!t || t->killed_) continue;
            // Seeking backwards to 0 shows the start value again without running completion
            // callbacks.
            if (t->started_ && it.last != 0) t->Seek(0, false);
            it.last = 0;
            if (killed_) return;
        }
    }
    // Callbacks keep their fired mark through a backward loop and are armed again by the next
    // forward one.
    if (Backward(loop)) return;
    for (Item& it : items_) {
        it.fired = false;
        // A forward Seek returns at once on a completed tween, so its progress is cleared for the
        // replay. started_ stays set: the start value is not read again and OnStart does not
        // repeat.
        if (it.tween && it.last <= 0) {
            it.tween->completedLoops_ = 0;
            it.tween->local_ = 0;
            it.tween->complete_ = false;
        }
    }
}

void Sequence::OnKilled() {
    for (Item& it : items_) {
        // For a nested sequence MarkKilled leads back here, so the whole tree is marked.
        if (it.tween) it.tween->MarkKilled();
    }
}

}  // namespace eng
