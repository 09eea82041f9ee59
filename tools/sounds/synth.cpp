/*
 * Provides the signal building blocks: waveforms, envelopes, filters, noise and operations on
 * whole buffers. Waveforms and envelopes keep no state, so the caller advances phase, in cycles,
 * and time, in seconds. Rng, Biquad and OnePole do carry state from call to call, so each signal
 * needs its own filter, fed every sample in order.
 */
#include "tools/sounds/synth.h"

#include <algorithm>
#include <cmath>

namespace snd {

// A4 is MIDI 69 and 440 Hz; twelve more doubles it to 880 Hz.
float NoteHz(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

// A state of zero would stay zero for ever, so the generator needs a nonzero one.
uint32_t Rng::NextU32() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

float Rng::Unit() {
    // Keeping 24 bits lets the float hold the value exactly, so the result never rounds up to 1.
    return static_cast<float>(NextU32() >> 8) / 16777216.0f;
}

float Rng::Bipolar() {
    return Unit() * 2.0f - 1.0f;
}

// Returns the correction that spreads a jump over one step on either side, which reduces aliasing.
// For an upward jump it is -1 just after and +1 just before, fading to 0 one step away.
float PolyBlep(float t, float dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0;
}

// The wave rises at phase 0 and falls at duty, so one correction is added and the other
// subtracted. At a duty of 0.25 the mean is -0.5, so removing it leaves a range of -0.5 to 1.5.
float Square(float phase, float dt, float duty) {
    float v = phase < duty ? 1.0f : -1.0f;
    v += PolyBlep(phase, dt);
    float shifted = phase - duty;
    if (shifted < 0) shifted += 1.0f;
    v -= PolyBlep(shifted, dt);
    // Remove the DC offset of an asymmetric duty cycle.
    return v - (2.0f * duty - 1.0f);
}

float Saw(float phase, float dt) {
    return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
}

float Triangle(float phase) {
    // Starts at 1, reaches -1 at half a cycle and has no jumps, so it needs no edge correction.
    return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
}

float Sine(float phase) {
    return std::sin(kTwoPi * phase);
}

float Adsr::Level(float t, float held) const {
    if (t < 0) return 0;
    auto gate = [&](float u) {
        if (u < attack) return u / attack;
        u -= attack;
        if (u < decay) return 1.0f - (1.0f - sustain) * (u / decay);
        return sustain;
    };
    if (t < held) return gate(t);
    // Release starts from the level actually reached: with an attack of 0.12 s, a note held for
    // 0.06 s fades from 0.5 rather than jumping to the sustain level.
    float at_release = gate(held);
    float r = (t - held) / release;
    if (r >= 1.0f) return 0;
    // Cosine release: no corner at the end.
    return at_release * 0.5f * (1.0f + std::cos(kPi * r));
}

float Perc(float t, float attack, float decay_time) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay_time);
}

Biquad Biquad::LowPass(float hz, float q) {
    Biquad f;
    float w = kTwoPi * hz / kRate;
    float c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    // The coefficients give a gain of 1 at 0 Hz, so low notes pass at their own level.
    f.Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    return f;
}

Biquad Biquad::HighPass(float hz, float q) {
    Biquad f;
    float w = kTwoPi * hz / kRate;
    float c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    f.Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    return f;
}

Biquad Biquad::BandPass(float hz, float q) {
    Biquad f;
    f.SetBandPass(hz, q);
    return f;
}

// Changes only the coefficients and keeps the filter's history, so a running filter can be
// retuned. The clamp holds the centre below half the sample rate.
void Biquad::SetBandPass(float hz, float q) {
    hz = std::clamp(hz, 20.0f, kRate * 0.45f);
    float w = kTwoPi * hz / kRate;
    float c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::Set(float b0, float b1, float b2, float a0, float a1, float a2) {
    // Dividing by a0 here spares Process a division per sample.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

float Biquad::Process(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must be shifted before the newer ones overwrite them.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

OnePole::OnePole(float hz) : a_(1.0f - std::exp(-kTwoPi * hz / kRate)) {}

float OnePole::Process(float x) {
    z_ += a_ * (x - z_);
    return z_;
}

void MixInto(Buffer& dst, const Buffer& src, long offset, float gain, bool wrap) {
    if (src.empty()) return;
    if (wrap) {
        long n = static_cast<long>(dst.size());
        if (n == 0) return;
        // The remainder of a negative number is negative in C++, so n is added: with n = 100, an
        // offset of -10 becomes 90.
        long start = ((offset % n) + n) % n;
        for (size_t i = 0; i < src.size(); ++i) {
            dst[(start + static_cast<long>(i)) % n] += src[i] * gain;
        }
        return;
    }
    if (offset < 0) offset = 0;
    size_t end = static_cast<size_t>(offset) + src.size();
    // Without wrap the destination grows to fit, and a negative offset counts as 0.
    if (dst.size() < end) dst.resize(end, 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void Normalize(Buffer& buf, float peak) {
    float m = 0;
    for (float v : buf) m = std::max(m, std::fabs(v));
    // A silent buffer is left as it is, which avoids dividing by zero.
    if (m <= 1e-9f) return;
    float g = peak / m;
    for (float& v : buf) v *= g;
}

void FadeEdges(Buffer& buf, float in_s, float out_s) {
    long n = static_cast<long>(buf.size());
    // Fades are cut to the buffer's length, and on short buffers the two may overlap.
    long fin = std::min(n, Samples(in_s));
    long fout = std::min(n, Samples(out_s));
    for (long i = 0; i < fin; ++i) buf[i] *= static_cast<float>(i) / fin;
    for (long i = 0; i < fout; ++i) buf[n - 1 - i] *= static_cast<float>(i) / fout;
}

void LoopEcho(Buffer& buf, float delay_s, float feedback, float wet) {
    long n = static_cast<long>(buf.size());
    long d = Samples(delay_s);
    if (n == 0 || d <= 0) return;
    std::vector<float> line(d, 0.0f);
    OnePole tone(3500.0f);
    Buffer out(buf.size());
    long pos = 0;
    // The first pass only fills the delay line with echoes from the end of the loop; the second
    // writes output, so the start already carries them. The line and its position must not be
    // reset in between.
    for (int pass = 0; pass < 2; ++pass) {
        for (long i = 0; i < n; ++i) {
            float delayed = line[pos];
            line[pos] = tone.Process(buf[i] + delayed * feedback);
            pos = (pos + 1) % d;
            if (pass == 1) out[i] = buf[i] + delayed * wet;
        }
    }
    buf.swap(out);
}

void Echo(Buffer& buf, float delay_s, float feedback, float wet, float tail_s) {
    long d = Samples(delay_s);
    if (d <= 0) return;
    size_t dry_len = buf.size();
    // The added silence gives the echoes room to ring after the dry sound; whatever lasts longer
    // than tail_s is cut off.
    buf.resize(dry_len + Samples(tail_s), 0.0f);
    std::vector<float> line(d, 0.0f);
    OnePole tone(4000.0f);
    long pos = 0;
    for (size_t i = 0; i < buf.size(); ++i) {
        float dry = i < dry_len ? buf[i] : 0.0f;
        float delayed = line[pos];
        line[pos] = tone.Process(dry + delayed * feedback);
        pos = (pos + 1) % d;
        buf[i] = dry + delayed * wet;
    }
}

}  // namespace snd
