/*
 * Turns a note or a drum hit into a buffer of samples. RenderNote converts the MIDI number to
 * hertz once and hands it to one voice function; that voice sizes its buffer from the held time
 * plus a tail, then computes it sample by sample from oscillators and an envelope, with a filter
 * in some voices. Oscillator phases count cycles and are wrapped back below 1, because the shared
 * waveforms expect that range. RenderDrum works alike but shapes seeded noise and sine tones
 * instead. Nothing outlives a call, so equal arguments give equal buffers.
 */
#include "tools/sounds/instruments.h"

#include <algorithm>
#include <cmath>

namespace snd {

namespace {

// Mixes a narrow square for edge with a triangle for body, then dulls both with a 2800 Hz one-pole
// filter before the envelope is applied.
Buffer RenderLead(float hz, float held, float vel) {
    Adsr env{0.008f, 0.12f, 0.55f, 0.12f};
    long n = Samples(env.Length(held));
    Buffer out(n);
    OnePole soft(2800.0f);
    float phase = 0;
    for (long i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        // Vibrato fades in after the attack, as a singer would.
        float vib_depth = std::min(1.0f, std::max(0.0f, (t - 0.18f) / 0.25f)) * 0.006f;
        // Depth is zero until 0.18 s and reaches 0.6 % at 0.43 s, so a 440 Hz note then swings
        // about 2.6 Hz either way, while shorter notes stay straight.
        float f = hz * (1.0f + vib_depth * std::sin(kTwoPi * 5.5f * t));
        // The step is recomputed for each sample because vibrato moves the pitch; Square also
        // needs it to know how wide to smooth its edges.
        float dt = f / kRate;
        float v = Square(phase, dt, 0.25f) * 0.6f + Triangle(phase) * 0.4f;
        out[i] = soft.Process(v) * env.Level(t, held) * vel;
        phase += dt;
        if (phase >= 1.0f) phase -= 1.0f;
    }
    return out;
}

Buffer RenderFlute(float hz, float held, float vel) {
    Adsr env{0.02f, 0.15f, 0.75f, 0.15f};
    long n = Samples(env.Length(held));
    Buffer out(n);
    float phase = 0;
    for (long i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        // Vibrato starts at 0.2 s and is full, at 0.5 %, by 0.5 s.
        float vib_depth = std::min(1.0f, std::max(0.0f, (t - 0.2f) / 0.3f)) * 0.005f;
        float f = hz * (1.0f + vib_depth * std::sin(kTwoPi * 5.0f * t));
        // The two weights add up to 1, so the mix stays within -1 to 1 without a filter or
        // limiter.
        float v = Triangle(phase) * 0.7f + Sine(phase) * 0.3f;
        out[i] = v * env.Level(t, held) * vel;
        phase += f / kRate;
        if (phase >= 1.0f) phase -= 1.0f;
    }
    return out;
}

Buffer RenderBell(float hz, float held, float vel) {
    // Longer notes ring longer, up to a held time of 1 s. Held for 0.5 s, the decay is 0.325 s and
    // the buffer 0.5 + 1.3 = 1.8 s, by which time the envelope is down to about 0.4 %.
    float decay = 0.15f + 0.35f * std::min(1.0f, held);
    long n = Samples(held + decay * 4.0f);
    Buffer out(n);
    // High chimes get a lower modulator and less depth so the sidebands stay under Nyquist.
    const bool high = hz > 1400.0f;
    const float ratio = high ? 2.0f : 3.5f;
    // The depth shrinks in proportion to pitch: at 2800 Hz it is 0.5 and the modulator runs at
    // 5600 Hz instead of 9800 Hz.
    const float depth = high ? std::min(1.0f, 1400.0f / hz) : 1.0f;
    for (long i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float amp = Perc(t, 0.002f, decay);
        // The modulation index drops from 2.5 at the strike towards 0.3, so the chime begins
        // bright and mellows faster than it fades.
        float index = (2.2f * std::exp(-t / 0.12f) + 0.3f) * depth;
        float mod = std::sin(kTwoPi * hz * ratio * t) * index;
        float v = std::sin(kTwoPi * hz * t + mod) * 0.8f + std::sin(kTwoPi * hz * 2.0f * t) * 0.2f;
        out[i] = v * amp * vel;
    }
    // Fade the last few ms so the tail ends at silence.
    FadeEdges(out, 0.0f, 0.02f);
    return out;
}

Buffer RenderPluck(float hz, float held, float vel) {
    Adsr env{0.004f, 0.08f, 0.25f, 0.06f};
    long n = Samples(env.Length(held));
    Buffer out(n);
    Biquad lp = Biquad::LowPass(2200.0f, 0.7f);
    // The pitch is fixed here, so one step serves the whole note.
    float phase = 0, dt = hz / kRate;
    for (long i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        out[i] = lp.Process(Square(phase, dt, 0.5f)) * env.Level(t, held) * vel;
        phase += dt;
        if (phase >= 1.0f) phase -= 1.0f;
    }
    return out;
}

Buffer RenderPad(float hz, float held, float vel) {
    Adsr env{0.12f, 0.3f, 0.8f, 0.35f};
    long n = Samples(env.Length(held));
    Buffer out(n);
    OnePole soft(1800.0f);
    // The three oscillators start at different points of their cycles so that their peaks do not
    // line up at the start. The envelope begins at zero, so these nonzero starting values cause no
    // click.
    float p1 = 0, p2 = 0.3f, p3 = 0.6f;
    for (long i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float v = Triangle(p1) * 0.4f + Triangle(p2) * 0.4f + Sine(p3) * 0.3f;
        out[i] = soft.Process(v) * env.Level(t, held) * vel;
        // Detuning by 0.3 % up and down makes the triangles beat slowly: at 220 Hz they run at
        // 220.66 and 219.34 Hz, about 1.3 beats a second. The sine sits an octave above.
        p1 += hz * 1.003f / kRate;
        p2 += hz * 0.997f / kRate;
        p3 += hz * 2.0f / kRate;
        p1 -= std::floor(p1);
        p2 -= std::floor(p2);
        p3 -= std::floor(p3);
    }
    return out;
}

Buffer RenderBass(float hz, float held, float vel) {
    Adsr env{0.005f, 0.18f, 0.55f, 0.07f};
    long n = Samples(env.Length(held));
    Buffer out(n);
    OnePole soft(900.0f);
    float phase = 0;
    for (long i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        // Sine may be given a phase of up to 2 because it is periodic; Triangle may not, so the
        // octave partial has to be a sine. The weights add up to more than 1, so the raw mix can
        // exceed full scale.
        float v = Triangle(phase) * 0.7f + Sine(phase) * 0.5f + Sine(phase * 2.0f) * 0.15f;
        out[i] = soft.Process(v) * env.Level(t, held) * vel;
        phase += hz / kRate;
        if (phase >= 1.0f) phase -= 1.0f;
    }
    return out;
}

Buffer RenderBrass(float hz, float held, float vel) {
    Adsr env{0.03f, 0.15f, 0.8f, 0.08f};
    long n = Samples(env.Length(held));
    Buffer out(n);
    Biquad lp;
    float phase = 0, phase2 = 0.5f;
    for (long i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float level = env.Level(t, held);
        // The filter opens with the envelope: a soft "bwah".
        if (i % 32 == 0) lp = Biquad::LowPass(600.0f + 2600.0f * level, 0.9f);
        // The second saw starts half a cycle away and runs 0.4 % sharp, which thickens the tone.
        // Each saw gets its own step so that its edge smoothing matches its own pitch.
        float v = Saw(phase, hz / kRate) * 0.5f + Saw(phase2, hz * 1.004f / kRate) * 0.5f;
        out[i] = lp.Process(v) * level * vel;
        phase += hz / kRate;
        phase2 += hz * 1.004f / kRate;
        phase -= std::floor(phase);
        phase2 -= std::floor(phase2);
    }
    return out;
}

}  // namespace

// The MIDI number may be fractional, which gives a pitch between two semitones.
Buffer RenderNote(Instrument inst, float midi, float held_s, float velocity) {
    float hz = NoteHz(midi);
    switch (inst) {
        case Instrument::Lead:
            return RenderLead(hz, held_s, velocity);
        case Instrument::Flute:
            return RenderFlute(hz, held_s, velocity);
        case Instrument::Bell:
            return RenderBell(hz, held_s, velocity);
        case Instrument::Pluck:
            return RenderPluck(hz, held_s, velocity);
        case Instrument::Pad:
            return RenderPad(hz, held_s, velocity);
        case Instrument::Bass:
            return RenderBass(hz, held_s, velocity);
        case Instrument::Brass:
            return RenderBrass(hz, held_s, velocity);
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new instrument is left out of the switch.
    return {};
}

// The seed fixes the noise, so the same drum, velocity and seed reproduce the same hit; callers
// vary the seed to keep repeated hits from sounding identical.
Buffer RenderDrum(Drum drum, float vel, uint32_t seed) {
    Rng rng(seed);
    Buffer out;
    switch (drum) {
        case Drum::Kick: {
            // Soft, round kick: a falling sine with a tiny click of noise.
            out.resize(Samples(0.28f));
            float phase = 0;
            for (size_t i = 0; i < out.size(); ++i) {
                float t = static_cast<float>(i) / kRate;
                float f = 48.0f + 110.0f * std::exp(-t / 0.03f);
                // Phase is summed step by step because the pitch falls from 158 Hz towards 48 Hz;
                // multiplying the current pitch by t would bend it wrongly. It is never wrapped,
                // as it reaches only about 17 cycles in 0.28 s.
                phase += f / kRate;
                float body = std::sin(kTwoPi * phase) * Perc(t, 0.002f, 0.09f);
                float click = rng.Bipolar() * Perc(t, 0.0005f, 0.004f) * 0.15f;
                out[i] = (body + click) * vel;
            }
            break;
        }
        case Drum::Snare:
        case Drum::Clap: {
            bool clap = drum == Drum::Clap;
            out.resize(Samples(0.22f));
            Biquad bp = Biquad::BandPass(clap ? 1400.0f : 2200.0f, clap ? 1.2f : 0.8f);
            for (size_t i = 0; i < out.size(); ++i) {
                float t = static_cast<float>(i) / kRate;
                float env = Perc(t, 0.001f, clap ? 0.05f : 0.06f);
                // Perc is zero for negative time, so the second and third strokes stay silent
                // until 11 ms and 22 ms. Only the last one has a long decay.
                if (clap) {
                    // Three quick claps blur into one.
                    env = 0.7f * Perc(t, 0.001f, 0.008f) + 0.7f * Perc(t - 0.011f, 0.001f, 0.008f) +
                          Perc(t - 0.022f, 0.001f, 0.05f);
                }
                float noise = bp.Process(rng.Bipolar()) * 2.0f;
                // The snare adds a short 190 Hz body under its noise; the clap is noise alone.
                float tone = clap ? 0.0f : std::sin(kTwoPi * 190.0f * t) * Perc(t, 0.001f, 0.03f);
                out[i] = (noise * env + tone * 0.5f) * vel;
            }
            break;
        }
        case Drum::Hat:
        case Drum::OpenHat:
        case Drum::Shaker: {
            float len = drum == Drum::OpenHat ? 0.25f : 0.08f;
            float decay = drum == Drum::OpenHat ? 0.07f : (drum == Drum::Shaker ? 0.025f : 0.015f);
            // The shaker swells over 12 ms where the hats strike in 1 ms, which is what sets it
            // apart from a closed hat of the same length.
            float attack = drum == Drum::Shaker ? 0.012f : 0.001f;
            out.resize(Samples(len));
            Biquad hp = Biquad::HighPass(drum == Drum::Shaker ? 5000.0f : 7000.0f, 0.7f);
            for (size_t i = 0; i < out.size(); ++i) {
                float t = static_cast<float>(i) / kRate;
                out[i] = hp.Process(rng.Bipolar()) * Perc(t, attack, decay) * vel;
            }
            break;
        }
    }
    // Perc decays exponentially and never quite reaches zero, so the last 10 ms are ramped down to
    // end on a zero sample.
    FadeEdges(out, 0.0f, 0.01f);
    return out;
}

}  // namespace snd
