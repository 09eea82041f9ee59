/*
 * Builds short vocal sounds by shaping a sawtooth and noise with three band-pass filters whose
 * centres move between vowels. RenderVoice picks a list of syllables for a number;
 * RenderVoiceSyllables renders them one by one, mixes them at their start times, then levels and
 * fades the clip. Seeds come from the voice number, so a given number renders the same noise each
 * time.
 */
#include "tools/sounds/voices.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace snd {

namespace {

// Formant frequencies (Hz) of a small, bright voice.
struct Vowel {
    float f1, f2, f3;
};
constexpr Vowel kA{950, 1550, 2950};
constexpr Vowel kE{600, 2300, 3150};
constexpr Vowel kI{390, 2750, 3450};
constexpr Vowel kO{600, 980, 2800};
constexpr Vowel kU{430, 1080, 2700};
constexpr Vowel kM{280, 1250, 2600};  // closed lips: a hum

enum class Onset { None, Breath, Tap };

// start marks where the vowel begins: a consonant is rendered ahead of it, and the release follows
// start + length. RenderSyllable divides by length, glide_in and glide_out, so they must be above
// zero.
struct Syllable {
    float start, length;        // s
    Vowel from, mid, to;        // glides from -> mid at the start and mid -> to at the end
    float glide_in, glide_out;  // s
    float pitch_from, pitch_mid, pitch_to;  // Hz
    float amp;
    Onset onset;
};

// The clamp lets callers pass times outside a glide: before it the result holds at 0, after it at
// 1.
float Smooth(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}

float Lerp(float a, float b, float u) {
    return a + (b - a) * u;
}

Vowel Mix(const Vowel& a, const Vowel& b, float u) {
    return {Lerp(a.f1, b.f1, u), Lerp(a.f2, b.f2, u), Lerp(a.f3, b.f3, u)};
}

Buffer RenderSyllable(const Syllable& s, uint32_t seed) {
    // Must equal the lead-in in RenderVoiceSyllables, or the vowel misses its start time.
    const float pre = s.onset == Onset::None ? 0.0f : 0.05f;  // consonant lead-in
    const float release = 0.06f;
    Buffer out(Samples(pre + s.length + release));
    Rng rng(seed);
    Biquad f1, f2, f3;
    OnePole tilt(1400.0f);
    Biquad burst_hp = Biquad::HighPass(3500.0f, 0.7f);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate - pre;  // 0 at the vowel's start
        float u = std::clamp(t / s.length, 0.0f, 1.0f);
        Vowel v = Mix(s.from, s.mid, Smooth(t / s.glide_in));
        // Starts from the already mixed v, so nothing jumps when the glides overlap: in a 0.1 s
        // syllable from Syl the outgoing glide begins at 0.05 s while the incoming one runs until
        // 0.08 s.
        if (t > s.length - s.glide_out) {
            v = Mix(v, s.to, Smooth((t - (s.length - s.glide_out)) / s.glide_out));
        }
        // Updating every 32 samples saves work, and i = 0 sets the filters before their first use.
        // Centre over a fixed bandwidth gives Q, about 7.3 for kA's 950 Hz.
        if (i % 32 == 0) {
            f1.SetBandPass(v.f1, v.f1 / 130.0f);
            f2.SetBandPass(v.f2, v.f2 / 170.0f);
            f3.SetBandPass(v.f3, v.f3 / 230.0f);
        }
        // For 430, 640 and 560 Hz, a quarter of the way in gives Smooth(0.5) = 0.5, so 535 Hz.
        float pitch = u < 0.5f ? Lerp(s.pitch_from, s.pitch_mid, Smooth(u * 2.0f))
                               : Lerp(s.pitch_mid, s.pitch_to, Smooth(u * 2.0f - 1.0f));
        float tt = t + pre;
        pitch *= 1.0f + 0.012f * std::sin(kTwoPi * 6.0f * tt) + 0.003f * rng.Bipolar();
        float dt = pitch / kRate;
        float glottal = tilt.Process(Saw(phase, dt));
        // Accumulating the phase keeps the wave continuous while the pitch changes; the wrap keeps
        // it in the [0, 1) that Saw expects.
        phase += dt;
        phase -= std::floor(phase);

        // Voicing: smooth rise, hold, cosine fall.
        float voiced = 0;
        if (t >= 0 && t < s.length) {
            voiced = Smooth(t / 0.025f);
        } else if (t >= s.length) {
            voiced = 0.5f * (1.0f + std::cos(kPi * std::min(1.0f, (t - s.length) / release)));
        }
        float breath = 0.04f * voiced;
        float burst = 0;
        // The noise swells through the lead-in, peaks at the vowel's start and fades over 30 ms.
        // pre is nonzero here because the onset is not None.
        if (s.onset == Onset::Breath && t < 0.03f) {
            breath += 0.35f * Smooth((t + pre) / pre) * (t < 0 ? 1.0f : 1.0f - t / 0.03f);
        } else if (s.onset == Onset::Tap && t < 0 && t > -0.012f) {
            burst = burst_hp.Process(rng.Bipolar()) * 0.02f * Smooth((t + 0.012f) / 0.002f);
        }
        float src = glottal * voiced + rng.Bipolar() * breath;
        float y = f1.Process(src) * 1.0f + f2.Process(src) * 0.55f + f3.Process(src) * 0.25f;
        out[i] = (y + burst) * s.amp;
    }
    return out;
}

Buffer RenderVoiceSyllables(const std::vector<Syllable>& syllables, uint32_t seed) {
    Buffer out;
    for (const Syllable& s : syllables) {
        // A start below pre is clamped to 0 and the vowel then comes late, so syllables with an
        // onset should start at 0.05 s or later.
        float pre = s.onset == Onset::None ? 0.0f : 0.05f;
        MixInto(out, RenderSyllable(s, seed++), Samples(std::max(0.0f, s.start - pre)), 1.0f,
                false);
    }
    // Silence for the 10 ms closing fade to fall on, so it does not cut into the last release.
    out.resize(out.size() + Samples(0.02f), 0.0f);
    Normalize(out, 0.8f);
    FadeEdges(out, 0.002f, 0.01f);
    return out;
}

// One vowel held, gliding from `from` into `v`.
Syllable Syl(float start, float len, Vowel from, Vowel v, float p0, float p1, float p2,
             Onset onset = Onset::None) {
    return {start, len, from, v, v, 0.08f, 0.05f, p0, p1, p2, 1.0f, onset};
}

}  // namespace

// Keep equal to the highest case in RenderVoice.
int VoiceCount() {
    return 11;
}

Buffer RenderVoice(int n) {
    std::vector<Syllable> s;
    switch (n) {
        case 1:  // "Yay!"
            s = {Syl(0.0f, 0.42f, kI, kA, 430, 640, 560)};
            s[0].glide_in = 0.14f;
            break;
        case 2:  // "Wow!"
            s = {{0.0f, 0.5f, kU, kA, kU, 0.14f, 0.16f, 380, 540, 450, 1.0f, Onset::None}};
            break;
        case 3:  // "Hehe!"
            s = {Syl(0.05f, 0.12f, kE, kE, 560, 600, 580, Onset::Breath),
                 Syl(0.26f, 0.14f, kE, kE, 540, 560, 500, Onset::Breath)};
            break;
        case 4:  // "Ooh!"
            s = {{0.0f, 0.55f, kO, kO, kU, 0.05f, 0.25f, 380, 520, 650, 1.0f, Onset::None}};
            break;
        case 5:  // "Aha!"
            s = {Syl(0.0f, 0.15f, kA, kA, 450, 460, 440),
                 Syl(0.27f, 0.3f, kA, kA, 520, 640, 560, Onset::Breath)};
            break;
        case 6:  // "Yippee!"
            s = {Syl(0.0f, 0.12f, kI, kI, 520, 540, 530),
                 Syl(0.2f, 0.36f, kI, kI, 600, 770, 700, Onset::Tap)};
            break;
        case 7:  // "Mm-hm!"
            s = {Syl(0.0f, 0.2f, kM, kM, 420, 440, 430),
                 Syl(0.3f, 0.28f, kM, kM, 480, 570, 540, Onset::Breath)};
            s[0].amp = s[1].amp = 0.8f;
            break;
        case 8:  // "Ta-da!"
            s = {Syl(0.05f, 0.14f, kA, kA, 470, 480, 470, Onset::Tap),
                 Syl(0.28f, 0.42f, kA, kA, 620, 650, 580, Onset::Tap)};
            break;
        case 9:  // "Oh!"
            s = {Syl(0.0f, 0.4f, kO, kO, 400, 560, 520)};
            break;
        case 10:  // "Yeah!"
            s = {{0.0f, 0.5f, kI, kE, kA, 0.1f, 0.25f, 440, 600, 540, 1.0f, Onset::None}};
            break;
        case 11:  // "Tee-hee-hee!"
            s = {Syl(0.05f, 0.1f, kI, kI, 620, 640, 620, Onset::Tap),
                 Syl(0.22f, 0.1f, kI, kI, 660, 680, 660, Onset::Breath),
                 Syl(0.39f, 0.14f, kI, kI, 700, 720, 640, Onset::Breath)};
            break;
        default:
            return {};
    }
    // Steps of 17 leave room for one seed per syllable, so no two voices share a seed.
    return RenderVoiceSyllables(s, 1000u + static_cast<uint32_t>(n) * 17u);
}

}  // namespace snd
