#pragma once
// A component that plays one clip at a time, like a speaker on the object.
//
//   auto* src = obj->AddComponent<eng::AudioSource>();
//   src->clip = assets.LoadAudioClip("Sounds/Tap");
//   src->loop = false;
//   src->volume = 1;
//   src->PlayDelayed(0.5f);   // or Play()
//   if (!src->IsPlaying()) ...
//
// IsPlaying is true from Play (also while a delayed start waits) until the clip ends, Stop, or
// the object is disabled. A paused source counts as not playing. Times are real seconds.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace eng {

class AudioSource : public Component {
  public:
    PV_CLONEABLE(AudioSource)
    AudioSource() = default;
    AudioSource(const AudioSource& o)
        : Component(o), clip(o.clip), loop(o.loop), volume(o.volume) {}

    AudioClip* clip = nullptr;  // borrowed from the asset store
    bool loop = false;
    float volume = 1;  // 0..1; a change while playing applies from the next frame

    void Play() { PlayDelayed(0); }
    void PlayDelayed(float seconds);  // <= 0 starts at once
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const { return state_ == State::Waiting || state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    float Time() const;  // position in the clip, seconds

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

  private:
    friend class AudioSystem;
    enum class State { Stopped, Waiting, Playing, Paused };
    State state_ = State::Stopped;
    double startAt_ = 0;    // Waiting: when to start; Playing: when position 0 was
    double pausedPos_ = 0;  // Paused: position, seconds
    bool pausedWaiting_ = false;
    int voice_ = -1;
    float appliedVolume_ = -1;  // volume * master last given to the mixer
    const AudioClip* playingClip_ = nullptr;
};

}  // namespace eng
