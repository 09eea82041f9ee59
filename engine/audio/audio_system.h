#pragma once
// The engine's audio service: opens SDL2_mixer on first need, decodes clips, runs the voices of
// every AudioSource and keeps a record of what was played.
//
// Timing is the engine's: a source plays from the frame it starts for the clip's length in
// real seconds (realtimeSinceStartup, so the manual clock of tests drives it exactly); the mixer
// channel only makes it audible. So the game behaves the same with a sound card, with SDL's dummy
// driver (headless, CI) and with no mixer at all, and tests can read what would have been heard:
//
//   auto& audio = engine.GetService<eng::AudioSystem>();
//   ... play ...
//   for (auto& r : audio.Played()) std::printf("%s at %.2f s\n", r.clip.c_str(), r.time);
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace eng {

class AudioSource;

enum class AudioOutput {
    Closed,  // not opened yet
    Device,  // a real device: sounds are heard
    Silent,  // SDL's dummy driver: mixed but not heard (headless)
    None,    // no mixer at all: only the record
};

struct PlayRecord {
    std::string clip;  // clip name ("Sounds/Tap")
    double time = 0;   // realtimeSinceStartup when it started sounding, seconds
    float volume = 1;
    bool loop = false;
    bool dropped = false;  // every voice was busy: nothing played
};

class AudioSystem final : public Service {
  public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    // Opens the mixer if not yet done; a failure to find a device falls back to the dummy
    // driver, then to no mixer. Returns the output in use.
    AudioOutput Open();
    AudioOutput Output() const { return output_; }
    bool Audible() const { return output_ == AudioOutput::Device; }

    // A clip from a WAV or Ogg Vorbis file, its header checked first (audio_clip.h); an Ogg clip
    // longer than kStreamAfterSeconds keeps the bytes and streams. Null with a log line on
    // failure.
    std::unique_ptr<AudioClip> DecodeClip(const std::string& name, std::string bytes);
    std::unique_ptr<AudioClip> DecodeClip(const std::string& name, const void* data, size_t size);
    // Stops every source playing `clip` (call before freeing a clip).
    void ForgetClip(const AudioClip* clip);

    // Voices: the most sources that sound at once. A start beyond it is dropped (recorded).
    int MaxVoices() const { return maxVoices_; }
    void SetMaxVoices(int n);
    int BusyVoices() const;
    // The volume (0..1) the mixer plays a source's voice at; 0 when it has no voice.
    float VoiceVolume(const AudioSource& source) const;

    float masterVolume = 1;  // 0..1, multiplies every source (applied at the next start/frame)

    const std::deque<PlayRecord>& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    size_t maxRecords = 1000;  // oldest records go first
    bool logPlays = false;     // also write each start to the log (headless runs, automation)

    double Now() const { return engine_.GetTime().realtimeSinceStartup; }

    // --- used by AudioSource ---
    void Track(AudioSource* source);
    bool StartVoice(AudioSource& source);  // false: no voice free (dropped)
    void StopVoice(AudioSource& source);
    void PauseVoice(AudioSource& source, bool paused);
    void ApplyVolume(AudioSource& source);

  private:
    void Step();  // once a frame: delayed starts, clip ends
    void Record(PlayRecord r);

    Engine& engine_;
    int hook_ = -1;
    AudioOutput output_ = AudioOutput::Closed;
    bool ownsSubsystem_ = false;
    int maxVoices_ = 32;
    int musicVoice_ = -1;            // the voice whose source has the mixer's one music stream
    std::vector<int8_t> voiceBusy_;  // per voice (mixer channel)
    std::vector<Ref<AudioSource>> sources_;
    std::deque<PlayRecord> played_;
};

}  // namespace eng
