/*
 * Opens the mixer, decodes clips and hands out voices, while the engine's clock decides when
 * sounds start and end. A source asks for a voice through StartVoice, either at once or from Step
 * when its delay is over, and Step returns the voice once the clip's length has passed. A voice
 * number is also a mixer channel number, so the busy table and the channel count change together.
 * Streamed music takes a voice too, but sounds on the mixer's single music stream, and
 * `musicVoice_` says which voice owns it.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace eng {

namespace {
constexpr int kBufferFrames = 512;  // about 23 ms at the clips' rate

// The mixer runs at the clips' own rate and channels, and SDL may not change them (it converts
// the mixed output for the device instead): a clip loads as it is, never resampled or widened.
bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudioDevice(kClipRate, AUDIO_S16SYS, kClipChannels, kBufferFrames, nullptr, 0) !=
        0) {
        // Undoes the init above, so that a second attempt can start the subsystem again with
        // another driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64. Values outside the range are clamped, as a
// source's volume and the master can be set to anything.
int Volume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}

// Seconds of sound in a chunk of the mixer's own format.
float ChunkSeconds(const Mix_Chunk* chunk) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk || !Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0;
    const int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    if (bytesPerSample <= 0) return 0;
    // At 22050 frames a second, mono and 16 bits, 44100 bytes make one second.
    return static_cast<float>(chunk->alen) / (static_cast<float>(freq) * channels * bytesPerSample);
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
    // Early in the frame, so a clip that ended is seen as ended by this frame's updates.
    hook_ = engine_.AddPhaseHook(
        Phase::Input, [this] { Step(); }, 100);
    voiceBusy_.assign(static_cast<size_t>(maxVoices_), 0);
}

AudioSystem::~AudioSystem() {
    // The hook holds `this`, so it has to go before the object does.
    engine_.RemovePhaseHook(hook_);
    for (auto& r : sources_) {
        if (auto* s = r.Get()) {
            // Sources can outlive the system. Once marked stopped, a later Stop() on them returns
            // early and does not ask for a voice to be released.
            s->state_ = AudioSource::State::Stopped;
            s->voice_ = -1;
        }
    }
    if (output_ == AudioOutput::Device || output_ == AudioOutput::Silent) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
        Mix_Quit();
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

AudioOutput AudioSystem::Open() {
    // A result of None is kept as well: failing to open is not tried again on each clip or start.
    if (output_ != AudioOutput::Closed) return output_;
    if (OpenMixer()) {
        const char* driver = SDL_GetCurrentAudioDriver();
        const bool dummy =
            driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
        output_ = dummy ? AudioOutput::Silent : AudioOutput::Device;
    } else {
        // Copied now, because the second attempt can overwrite the error text.
        const std::string why = Mix_GetError();
        // No device (a server, CI, a phone without audio focus): mix into SDL's dummy driver so
        // clips still decode and play silently.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (OpenMixer()) {
            output_ = AudioOutput::Silent;
            log::Warn("audio: no audio device (" + why + "); playing silently");
        } else {
            output_ = AudioOutput::None;
            log::Warn(std::string("audio: no mixer (") + Mix_GetError() +
                      "); sounds are only recorded");
        }
    }
    if (output_ != AudioOutput::None) {
        ownsSubsystem_ = true;
        Mix_Init(MIX_INIT_OGG |
                 MIX_INIT_MP3);  // WAV needs none; a missing decoder only fails its clips
        Mix_AllocateChannels(maxVoices_);
        log::Info(std::string("audio: ") +
                  (output_ == AudioOutput::Device ? "playing on " : "silent on ") +
                  (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    }
    return output_;
}

std::unique_ptr<AudioClip> AudioSystem::DecodeClip(const std::string& name, const void* data,
                                                   size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    return DecodeClip(name, bytes ? std::string(bytes, size) : std::string());
}

std::unique_ptr<AudioClip> AudioSystem::DecodeClip(const std::string& name, std::string bytes) {
    Open();
    // The content decides, not the name. Whatever lacks the Ogg mark goes to the WAV reader, which
    // refuses what it does not know.
    const bool ogg = bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0;
    WavHeader wav;
    OggHeader vorbis;
    std::string why;
    // SDL takes the length of a memory block as an int.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) why = "too large";
    const bool fine = why.empty() && (ogg ? ReadOggHeader(bytes.data(), bytes.size(), vorbis, &why)
                                          : ReadWavHeader(bytes.data(), bytes.size(), wav, &why));
    if (!fine) {
        log::Warn("audio: '" + name + "' refused before decoding: " + why);
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->name = name;
    const double seconds = ogg ? vorbis.Seconds() : wav.Seconds();
    // The clip has a length but no samples, so sources still run for the right time without a
    // mixer.
    if (output_ == AudioOutput::None) {  // no mixer: the header still tells the length
        clip->length = static_cast<float>(seconds);
        return clip;
    }
    if (ogg && seconds > kStreamAfterSeconds) {
        // Music: the mixer decodes it while it plays, from the bytes the clip keeps.
        clip->encoded = std::move(bytes);
        // This points into the clip's own string and copies nothing, so `encoded` must be filled
        // before and left unchanged while the music exists.
        SDL_RWops* rw =
            SDL_RWFromConstMem(clip->encoded.data(), static_cast<int>(clip->encoded.size()));
        clip->music = rw ? Mix_LoadMUSType_RW(rw, MUS_OGG, 1) : nullptr;  // closes rw itself
        if (!clip->music) {
            log::Warn("audio: cannot stream '" + name + "': " + Mix_GetError());
            return nullptr;
        }
        clip->length = static_cast<float>(seconds);
        return clip;
    }
    // `bytes` only has to last until the close below, since the chunk gets its own decoded
    // samples.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        log::Warn("audio: cannot decode '" + name + "': " + SDL_GetError());
        return nullptr;
    }
    // Closed here, not by the loader: its failure paths do not all close it.
    clip->chunk = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    if (!clip->chunk) {
        log::Warn("audio: cannot decode '" + name + "': " + Mix_GetError());
        return nullptr;
    }
    // Measured from the decoded samples in the mixer's format, not taken from the header.
    clip->length = ChunkSeconds(clip->chunk);
    return clip;
}

void AudioSystem::ForgetClip(const AudioClip* clip) {
    for (auto& r : sources_) {
        auto* s = r.Get();
        if (!s) continue;
        // Both pointers are compared because `clip` may have been reassigned after Play while the
        // old one still sounds. Stop does not change `sources_`, so the loop can go on.
        if (s->playingClip_ == clip || s->clip == clip) s->Stop();
        if (s->clip == clip) s->clip = nullptr;
    }
}

void AudioSystem::SetMaxVoices(int n) {
    n = std::clamp(n, 1, 256);
    // Sources on voices about to vanish are stopped first, while their channels still exist: going
    // from 32 to 8 stops those on voices 8 to 31.
    for (auto& r : sources_) {
        if (auto* s = r.Get(); s && s->voice_ >= n) s->Stop();
    }
    maxVoices_ = n;
    voiceBusy_.resize(static_cast<size_t>(n), 0);
    if (output_ == AudioOutput::Device || output_ == AudioOutput::Silent) Mix_AllocateChannels(n);
}

int AudioSystem::BusyVoices() const {
    return static_cast<int>(std::count(voiceBusy_.begin(), voiceBusy_.end(), 1));
}

float AudioSystem::VoiceVolume(const AudioSource& s) const {
    if (s.voice_ < 0) return 0;
    if (output_ == AudioOutput::None || output_ == AudioOutput::Closed)
        return std::clamp(s.appliedVolume_, 0.f, 1.f);
    // A volume of -1 asks for the current value without setting it.
    const int v = s.voice_ == musicVoice_ ? Mix_VolumeMusic(-1) : Mix_Volume(s.voice_, -1);
    return static_cast<float>(v) / MIX_MAX_VOLUME;
}

void AudioSystem::Track(AudioSource* source) {
    // A source listed twice would be stepped twice a frame.
    for (auto& r : sources_) {
        if (r.Get() == source) return;
    }
    sources_.emplace_back(source);
}

void AudioSystem::Record(PlayRecord r) {
    if (logPlays) {
        char when[32];
        std::snprintf(when, sizeof when, "%.3f", r.time);
        log::Info("audio: " + std::string(r.dropped ? "dropped " : "play ") + r.clip + " at " +
                  when + " s" + (r.loop ? " (loop)" : "") + (Audible() ? "" : " (silent)"));
    }
    played_.push_back(std::move(r));
    while (played_.size() > maxRecords) played_.pop_front();
}

// Takes the lowest free voice and records the start; setting the source's state is left to the
// caller. False means only that no voice was free. If there is no mixer, or it refuses the sound,
// the result is still true and the source runs its time in silence.
bool AudioSystem::StartVoice(AudioSource& s) {
    Open();
    auto it = std::find(voiceBusy_.begin(), voiceBusy_.end(), 0);
    const std::string name = s.clip ? s.clip->name : std::string();
    if (it == voiceBusy_.end()) {
        Record({name, Now(), s.volume, s.loop, true});
        return false;
    }
    const int voice = static_cast<int>(it - voiceBusy_.begin());
    *it = 1;
    s.voice_ = voice;
    s.appliedVolume_ = s.volume * masterVolume;
    if (s.clip && s.clip->music && output_ != AudioOutput::None) {
        // One stream at a time: a second piece of music takes it over from the first.
        musicVoice_ = voice;
        // A source that loses the stream keeps its voice and its clock. As `musicVoice_` no longer
        // names it, stopping it later halts only its own channel and not the new music.
        Mix_VolumeMusic(Volume(s.volume * masterVolume));
        if (Mix_PlayMusic(s.clip->music, s.loop ? -1 : 0) < 0)
            log::Warn("audio: mixer refused to stream '" + name + "': " + Mix_GetError());
    } else if (s.clip && s.clip->chunk && output_ != AudioOutput::None) {
        Mix_Volume(voice, Volume(s.volume * masterVolume));
        if (Mix_PlayChannel(voice, s.clip->chunk, s.loop ? -1 : 0) < 0)
            log::Warn("audio: mixer refused '" + name + "': " + Mix_GetError());
    }
    Record({name, Now(), s.volume, s.loop, false});
    return true;
}

void AudioSystem::StopVoice(AudioSource& s) {
    if (s.voice_ < 0) return;
    if (output_ == AudioOutput::Device || output_ == AudioOutput::Silent) {
        if (s.voice_ == musicVoice_) {
            Mix_HaltMusic();
            musicVoice_ = -1;
        } else {
            Mix_HaltChannel(s.voice_);
        }
    }
    if (s.voice_ < static_cast<int>(voiceBusy_.size()))
        voiceBusy_[static_cast<size_t>(s.voice_)] = 0;
    s.voice_ = -1;
}

void AudioSystem::PauseVoice(AudioSource& s, bool paused) {
    // A source still waiting for its delayed start has no voice, so there is nothing to pause. A
    // paused one keeps its voice marked busy, and others cannot take it.
    if (s.voice_ < 0 || output_ == AudioOutput::None || output_ == AudioOutput::Closed) return;
    if (s.voice_ == musicVoice_) {
        if (paused)
            Mix_PauseMusic();
        else
            Mix_ResumeMusic();
    } else if (paused) {
        Mix_Pause(s.voice_);
    } else {
        Mix_Resume(s.voice_);
    }
}

void AudioSystem::ApplyVolume(AudioSource& s) {
    // Stored even without a mixer: Step compares against it, and VoiceVolume reports it when there
    // is no channel to ask.
    s.appliedVolume_ = s.volume * masterVolume;
    if (s.voice_ < 0 || output_ == AudioOutput::None || output_ == AudioOutput::Closed) return;
    if (s.voice_ == musicVoice_)
        Mix_VolumeMusic(Volume(s.volume * masterVolume));
    else
        Mix_Volume(s.voice_, Volume(s.volume * masterVolume));
}

void AudioSystem::Step() {
    const double now = Now();
    for (auto& r : sources_) {
        AudioSource* s = r.Get();
        if (!s) continue;
        using St = AudioSource::State;
        // `startAt_` stays at the planned time and is not moved to this frame. A 0.5 s clip due at
        // 1.0 and started by a frame at 1.016 still ends with the first frame at or after 1.5.
        if (s->state_ == St::Waiting && now >= s->startAt_) {
            if (StartVoice(*s)) {
                s->state_ = St::Playing;
            } else {
                s->state_ = St::Stopped;
                s->playingClip_ = nullptr;
            }
        } else if (s->state_ == St::Playing && s->appliedVolume_ != s->volume * masterVolume) {
            ApplyVolume(*s);  // volume changed while playing (fades)
        }
        // Not an else branch: a source started just above is tested too, so a clip of zero length
        // ends in the frame it starts.
        if (s->state_ == St::Playing && !s->loop) {
            const float len = s->playingClip_ ? s->playingClip_->length : 0;
            if (now - s->startAt_ >= len) {
                StopVoice(*s);
                s->state_ = St::Stopped;
                s->playingClip_ = nullptr;
            }
        }
    }
    // Done after the loop, because erasing inside it would invalidate the iteration. Destroyed and
    // stopped sources leave; paused ones stay, and PlayDelayed adds a source again when it is next
    // played.
    std::erase_if(sources_, [](const Ref<AudioSource>& r) {
        auto* s = r.Get();
        return !s || s->state_ == AudioSource::State::Stopped;
    });
}

}  // namespace eng
