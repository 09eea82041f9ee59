/*
 * Runs one playback clock per track and reports when animations reach their end. SetAnimation puts
 * a fresh entry on a track, Update moves the clocks and queues a copy of an entry for each
 * completion, and only then raises onComplete. Apply poses from the lowest track up, so where two
 * tracks key the same value the higher one wins.
 */
#include "engine/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/log.h"
#include "engine/skeleton/skeleton.h"

namespace eng {

const std::string& TrackEntry::AnimationName() const {
    static const std::string kNone;
    return animation ? animation->name : kNone;
}

float TrackEntry::AnimationTime() const {
    float d = Duration();
    if (d <= 0) return 0;
    // A loop of 2 s played for 5 s poses at 1 s; at exactly 2 s it is back at 0.
    if (loop) return std::fmod(time, d);
    return std::min(time, d);
}

const TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const Animation* a = data_->FindAnimation(name);
    if (!a) {
        log::Warn("animation state: no animation \"" + std::string(name) + "\" in " + data_->name);
        return nullptr;
    }
    return SetAnimation(track, a, loop);
}

const TrackEntry* AnimationState::SetAnimation(int track, const Animation* animation, bool loop) {
    // The upper limit bounds the resize below, since a track number also sets how many entries the
    // vector holds.
    if (track < 0 || track > 63 || !animation) {
        log::Warn("animation state: bad track or animation");
        return nullptr;
    }
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(track + 1);
    TrackEntry e;
    e.trackIndex = track;
    e.animation = animation;
    e.loop = loop;
    // Replacing the whole entry also resets its completions, so a play-once animation set again
    // can complete again.
    tracks_[track] = e;
    return &*tracks_[track];
}

void AnimationState::ClearTrack(int track) {
    if (track >= 0 && static_cast<size_t>(track) < tracks_.size()) tracks_[track].reset();
}

void AnimationState::ClearTracks() {
    tracks_.clear();
}

const TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size() || !tracks_[track])
        return nullptr;
    return &*tracks_[track];
}

void AnimationState::Update(float dt) {
    float step = dt * timeScale;
    // Time never runs backwards: a negative dt or timeScale holds the tracks still.
    if (step < 0) step = 0;
    for (auto& t : tracks_) {
        if (!t) continue;
        float before = t->time;
        t->time += step;
        float d = t->Duration();
        if (t->loop) {
            if (d > 0) {
                // one completion per wrap passed in this step
                // (in double and capped before the cast: a tiny duration makes huge counts)
                const double wraps =
                    std::floor(double{t->time} / d) - std::floor(double{before} / d);
                // A 1 s loop going from 0.9 to 3.2 s passes floor(3.2) - floor(0.9) = 3 wraps;
                // beyond 8 in one step the rest go unreported.
                const int n = wraps > 0 ? static_cast<int>(std::min(wraps, 8.0)) : 0;
                for (int w = 0; w < n; ++w) {
                    ++t->completions;
                    queue_.push_back(*t);
                }
            } else if (t->completions == 0) {  // a zero-length loop completes once, not every frame
                ++t->completions;
                queue_.push_back(*t);
            }
        } else if (t->completions == 0 && t->time >= d) {
            // Time keeps growing past the end, so the completions test is what limits this to one
            // event.
            ++t->completions;
            queue_.push_back(*t);
        }
    }
    if (draining_) return;  // an Update from inside a handler: the outer loop delivers
    draining_ = true;
    // Handlers may set animations (which changes tracks_, not the queue copy) or queue more.
    for (size_t i = 0; i < queue_.size(); ++i) {
        // A copy, because a nested Update may append to queue_ and move its elements while the
        // handler still reads the entry.
        TrackEntry e = queue_[i];
        try {
            onComplete.Raise(e);
        } catch (const std::exception& ex) {  // one bad handler must not stop the doll
            log::Error(std::string("animation state: completion handler failed: ") + ex.what());
        }
    }
    queue_.clear();
    draining_ = false;
}

void AnimationState::Apply(Skeleton& skeleton) const {
    for (const auto& t : tracks_) {
        if (t && t->animation) t->animation->Apply(skeleton, t->AnimationTime());
    }
}

}  // namespace eng
