/*
 * Keeps the play state of one source and measures its position on the audio system's clock, not by
 * asking the mixer. Calls here change the state and ask AudioSystem for a voice; its per-frame
 * step later starts the waiting sources and ends the finished ones. Without a current engine,
 * starting and pausing do nothing.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

namespace eng {

namespace {
AudioSystem* System() {
    Engine* e = Engine::Current();
    return e ? &e->GetService<AudioSystem>() : nullptr;
}
}  // namespace

void AudioSource::PlayDelayed(float seconds) {
    AudioSystem* sys = System();
    if (!sys) return;
    Stop();  // a second Play starts the clip again, from the beginning
    if (!clip) return;
    // Tracked before it starts, because the system's step only visits sources in its list and
    // drops stopped ones from it.
    sys->Track(this);
    playingClip_ = clip;
    startAt_ = sys->Now() + std::max(0.f, seconds);
    state_ = State::Waiting;
    if (seconds <= 0) {
        if (sys->StartVoice(*this)) {
            state_ = State::Playing;
        } else {
            state_ = State::Stopped;
            playingClip_ = nullptr;
        }
    }
}

void AudioSource::Stop() {
    if (state_ == State::Stopped) return;
    if (auto* sys = System()) sys->StopVoice(*this);
    state_ = State::Stopped;
    playingClip_ = nullptr;
    voice_ = -1;
}

void AudioSource::Pause() {
    AudioSystem* sys = System();
    if (!sys || (state_ != State::Playing && state_ != State::Waiting)) return;
    pausedWaiting_ = state_ == State::Waiting;
    // Waiting: remember the time left before the start; playing: the position in the clip.
    pausedPos_ = pausedWaiting_ ? startAt_ - sys->Now() : sys->Now() - startAt_;
    sys->PauseVoice(*this, true);
    state_ = State::Paused;
}

void AudioSource::UnPause() {
    AudioSystem* sys = System();
    if (!sys || state_ != State::Paused) return;
    if (pausedWaiting_) {
        startAt_ = sys->Now() + pausedPos_;
        state_ = State::Waiting;
    } else {
        // Moves the start so that the pause does not count: paused at 2 s and resumed at clock 30,
        // the clip counts as started at 28.
        startAt_ = sys->Now() - pausedPos_;
        sys->PauseVoice(*this, false);
        state_ = State::Playing;
    }
}

float AudioSource::Time() const {
    const AudioSystem* sys = System();
    if (!sys || !playingClip_) return 0;
    double pos = 0;
    if (state_ == State::Playing) pos = sys->Now() - startAt_;
    if (state_ == State::Paused && !pausedWaiting_) pos = pausedPos_;
    const double len = playingClip_->length;
    if (loop && len > 0) pos = std::fmod(pos, len);
    // A finished clip may be past its end until the next step, hence the clamp.
    return static_cast<float>(std::clamp(pos, 0.0, len));
}

}  // namespace eng
