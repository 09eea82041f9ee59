#pragma once
// Small offline synthesiser: oscillators, envelopes, filters and mixing helpers.
// Everything renders into float buffers at kRate, values nominally in [-1, 1].

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace snd {

// The rate the game's mixer runs at, so no clip is resampled when it loads.
constexpr int kRate = eng::kClipRate;  // Hz, mono
static_assert(eng::kClipChannels == 1, "the synthesiser writes mono clips");
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

using Buffer = std::vector<float>;

inline long Samples(double seconds) {
    return static_cast<long>(seconds * kRate + 0.5);
}

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(float midi);

// Deterministic noise so that every build writes the same files.
class Rng {
  public:
    explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    uint32_t NextU32();
    float Bipolar();  // uniform in [-1, 1)
    float Unit();     // uniform in [0, 1)

  private:
    uint32_t state_;
};

// Band-limited oscillators; phase in cycles [0, 1), dt = frequency / kRate.
float PolyBlep(float t, float dt);
float Square(float phase, float dt, float duty);
float Saw(float phase, float dt);
float Triangle(float phase);
float Sine(float phase);

// Attack-decay-sustain-release level at time t (s) of a note held for `held` s.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;
    float Level(float t, float held) const;
    float Length(float held) const { return held + release; }
};

// Smooth exponential decay with a short linear attack (no click at the start).
float Perc(float t, float attack, float decay_time);

// Two-pole filter (RBJ biquad), direct form I.
class Biquad {
  public:
    static Biquad LowPass(float hz, float q);
    static Biquad HighPass(float hz, float q);
    static Biquad BandPass(float hz, float q);  // 0 dB peak gain
    void SetBandPass(float hz, float q);
    float Process(float x);

  private:
    void Set(float b0, float b1, float b2, float a0, float a1, float a2);
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole low pass, cheap tone softening.
class OnePole {
  public:
    explicit OnePole(float hz);
    float Process(float x);

  private:
    float a_;
    float z_ = 0;
};

// Adds src * gain into dst starting at offset. With wrap, samples past the end continue at the
// start, so a looped track's tails join its beginning; otherwise dst grows to fit.
void MixInto(Buffer& dst, const Buffer& src, long offset, float gain, bool wrap);

// Scales so that the largest magnitude equals peak (no-op for silence).
void Normalize(Buffer& buf, float peak);

// Short linear fades at both ends, in seconds.
void FadeEdges(Buffer& buf, float in_s, float out_s);

// Feedback echo rendered over a loop: runs the loop twice so the echo of the end lands
// on the start, and keeps the second pass.
void LoopEcho(Buffer& buf, float delay_s, float feedback, float wet);

// Plain echo for one-shot sounds (buffer grows by the tail).
void Echo(Buffer& buf, float delay_s, float feedback, float wet, float tail_s);

}  // namespace snd
