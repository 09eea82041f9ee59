#pragma once
// Plays animations on numbered tracks over a skeleton. Later tracks are applied over earlier
// ones. Events are queued while the state changes and delivered at the end of Update, so a
// handler may set a new animation safely (it starts from time 0 and is applied this frame).
//
// Usage:
//   eng::AnimationState& st = anim->GetAnimationState();
//   st.onComplete.Add([](const eng::TrackEntry& e) { if (e.trackIndex == 0) ... });
//   st.SetAnimation(0, "Idle", true);
//   st.Update(dt);      // seconds; queued events fire here
//   st.Apply(skeleton);
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "engine/skeleton/animation.h"
#include "engine/skeleton/skeleton_data.h"

namespace eng {

class Skeleton;

struct TrackEntry {
    int trackIndex = 0;
    const Animation* animation = nullptr;
    bool loop = false;
    float time = 0;       // seconds played since it was set (not wrapped)
    int completions = 0;  // how many times it reached its end
    const std::string& AnimationName() const;
    float Duration() const { return animation ? animation->duration : 0; }
    // The animation time to pose at: wrapped for loops, held at the end for play-once.
    float AnimationTime() const;
};

class AnimationState {
  public:
    explicit AnimationState(const SkeletonData& data) : data_(&data) {}

    // Starts an animation on a track from time 0, replacing what the track played. Unknown
    // names (or a negative track) log a warning and return nullptr, leaving the track as it was.
    // The pointer is valid until the track changes.
    const TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    const TrackEntry* SetAnimation(int track, const Animation* animation, bool loop);
    void ClearTrack(int track);
    void ClearTracks();
    const TrackEntry* GetCurrent(int track) const;
    int TrackCount() const { return static_cast<int>(tracks_.size()); }

    // Advances every track by dt * timeScale seconds, then delivers the queued events.
    void Update(float dt);
    // Poses the skeleton from every track, lowest track first. Bones not keyed stay as they are.
    void Apply(Skeleton& skeleton) const;

    float timeScale = 1;
    // Raised once each time an animation reaches its end: play-once at its end (once), looping
    // at every wrap. Delivered after the state change, in track order.
    Event<const TrackEntry&> onComplete;

  private:
    const SkeletonData* data_;
    std::vector<std::optional<TrackEntry>> tracks_;
    std::vector<TrackEntry> queue_;
    bool draining_ = false;
};

}  // namespace eng
