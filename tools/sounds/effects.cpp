#include "tools/sounds/effects.h"

#include <algorithm>
#include <cmath>

#include "tools/sounds/instruments.h"

namespace snd {

namespace {

void Put(Buffer& out, const Buffer& src, float at_s, float gain) {
    MixInto(out, src, Samples(at_s), gain, false);
}

void PutNote(Buffer& out, Instrument inst, float midi, float at_s, float held_s, float gain) {
    Put(out, RenderNote(inst, midi, held_s, 1.0f), at_s, gain);
}

// Filtered noise whose band centre glides from f0 to f1 (Hz) with a raised-cosine swell.
Buffer Whoosh(float len_s, float f0, float f1, float q, uint32_t seed) {
    Buffer out(Samples(len_s));
    Rng rng(seed);
    Biquad bp;
    for (size_t i = 0; i < out.size(); ++i) {
        float u = static_cast<float>(i) / out.size();
        if (i % 16 == 0) bp.SetBandPass(f0 * std::pow(f1 / f0, u), q);
        float env = 0.5f * (1.0f - std::cos(kTwoPi * u));
        out[i] = bp.Process(rng.Bipolar()) * env;
    }
    return out;
}

// Sine whose pitch glides exponentially from f0 to f1 (Hz), with a percussive envelope.
Buffer Chirp(float len_s, float f0, float f1, float attack, float decay) {
    Buffer out(Samples(len_s));
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float f = f0 * std::pow(f1 / f0, t / len_s);
        phase += f / kRate;
        phase -= std::floor(phase);
        out[i] = Sine(phase) * Perc(t, attack, decay);
    }
    return out;
}

// A short shutter: two tiny clicks of band-passed noise.
Buffer Shutter(float pitch_hz, uint32_t seed) {
    Buffer out(Samples(0.09f));
    Rng rng(seed);
    Biquad bp = Biquad::BandPass(pitch_hz, 1.5f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float env = Perc(t, 0.0005f, 0.006f) + 0.8f * Perc(t - 0.045f, 0.0005f, 0.01f);
        out[i] = bp.Process(rng.Bipolar()) * env * 3.0f;
    }
    return out;
}

// A few random high chimes sprinkled over [from, to) seconds.
void Sparkles(Buffer& out, float from, float to, int count, float gain, uint32_t seed) {
    Rng rng(seed);
    const int scale[5] = {84, 86, 88, 91, 93};  // C6 pentatonic, always consonant
    for (int i = 0; i < count; ++i) {
        float at = from + (to - from) * (static_cast<float>(i) + rng.Unit() * 0.6f) / count;
        int note = scale[rng.NextU32() % 5] + (rng.Unit() < 0.3f ? 12 : 0);
        PutNote(out, Instrument::Bell, note, at, 0.05f, gain * (0.6f + 0.4f * rng.Unit()));
    }
}

// Drops the inaudible end of long chime tails (below about -46 dB), then normalises.
// Sounds that fire in quick runs (a draw's steps, a shower of coins) are capped at max_s so
// their tails do not hold voices of the pool; the cut is a gentle fade.
Buffer Finish(Buffer out, float peak, float max_s = 10.0f) {
    Normalize(out, peak);
    size_t end = out.size();
    while (end > 0 && std::fabs(out[end - 1]) < 0.005f * peak) --end;
    out.resize(std::min(out.size(), end + static_cast<size_t>(Samples(0.01f))));
    if (out.size() > static_cast<size_t>(Samples(max_s))) {
        out.resize(Samples(max_s));
        FadeEdges(out, 0.0f, std::min(0.1f, max_s * 0.4f));
    }
    FadeEdges(out, 0.001f, 0.01f);
    return out;
}

}  // namespace

Buffer RenderTap() {
    // Soft bubble pop: a quick falling sine with a breath of noise.
    Buffer out = Chirp(0.09f, 1500.0f, 700.0f, 0.001f, 0.018f);
    Rng rng(7);
    OnePole lp(3000.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        out[i] += lp.Process(rng.Bipolar()) * Perc(t, 0.0005f, 0.004f) * 0.3f;
    }
    return Finish(out, 0.7f);
}

Buffer RenderRandom() {
    // Bright "pip" for each step of a draw.
    Buffer out = Chirp(0.1f, 1200.0f, 1900.0f, 0.002f, 0.03f);
    PutNote(out, Instrument::Bell, 88, 0.0f, 0.03f, 0.5f);
    return Finish(out, 0.7f, 0.2f);
}

Buffer RenderWaiting() {
    // Wooden tick-tock: a knock and a lower answer.
    Buffer out;
    for (int k = 0; k < 2; ++k) {
        float f = k == 0 ? 1250.0f : 940.0f;
        Buffer knock(Samples(0.12f));
        Biquad body = Biquad::BandPass(f, 6.0f);
        Rng rng(11 + k);
        for (size_t i = 0; i < knock.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            float excite = rng.Bipolar() * Perc(t, 0.0005f, 0.002f);
            knock[i] = body.Process(excite) * 6.0f + Sine(f * t) * Perc(t, 0.001f, 0.02f) * 0.4f;
        }
        Put(out, knock, k * 0.25f, 1.0f);
    }
    return Finish(out, 0.75f);
}

Buffer RenderGrading() {
    // A drum roll that speeds up and swells, a rising glide, then a bright chord and sparkles.
    Buffer out;
    float t = 0, gap = 0.11f;
    uint32_t seed = 100;
    while (t < 1.5f) {
        Put(out, RenderDrum(Drum::Snare, 1.0f, seed++), t, 0.15f + 0.35f * (t / 1.5f));
        t += gap;
        gap = std::max(0.035f, gap * 0.93f);
    }
    Buffer glide = Chirp(1.5f, 300.0f, 1200.0f, 0.6f, 10.0f);
    FadeEdges(glide, 0.0f, 0.05f);
    Put(out, glide, 0.0f, 0.25f);
    for (int n : {72, 76, 79, 84}) PutNote(out, Instrument::Bell, n, 1.55f, 0.4f, 0.35f);
    Put(out, RenderDrum(Drum::OpenHat, 1.0f, 9), 1.55f, 0.5f);
    Sparkles(out, 1.6f, 2.2f, 6, 0.2f, 21);
    return Finish(out, 0.8f);
}

Buffer RenderWinner() {
    // Fanfare: ta-ta-ta-taaa, then a held major chord with chimes.
    Buffer out;
    const float beat = 0.15f;
    const struct {
        int midi;
        float at, held;
    } kTune[] = {{67, 0, 0.1f},        {67, beat, 0.1f},     {67, 2 * beat, 0.1f},
                 {72, 3 * beat, 0.4f}, {71, 6 * beat, 0.1f}, {72, 7 * beat, 0.1f},
                 {76, 8 * beat, 1.4f}};
    for (const auto& n : kTune) {
        PutNote(out, Instrument::Brass, n.midi, n.at, n.held, 0.5f);
        PutNote(out, Instrument::Lead, n.midi + 12, n.at, n.held, 0.15f);
    }
    for (int n : {60, 64, 67}) PutNote(out, Instrument::Brass, n, 8 * beat, 1.4f, 0.25f);
    PutNote(out, Instrument::Bass, 48, 8 * beat, 1.2f, 0.5f);
    Put(out, RenderDrum(Drum::Kick, 1.0f, 3), 3 * beat, 0.6f);
    Put(out, RenderDrum(Drum::Kick, 1.0f, 4), 8 * beat, 0.7f);
    Put(out, RenderDrum(Drum::OpenHat, 1.0f, 5), 8 * beat, 0.5f);
    Sparkles(out, 8 * beat + 0.1f, 2.6f, 10, 0.18f, 33);
    Echo(out, 0.18f, 0.25f, 0.2f, 0.4f);
    return Finish(out, 0.85f);
}

Buffer RenderWin() {
    // Short happy jingle climbing to a chord.
    Buffer out;
    const int kUp[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        PutNote(out, Instrument::Lead, kUp[i], i * 0.09f, i == 3 ? 0.6f : 0.08f, 0.5f);
        PutNote(out, Instrument::Bell, kUp[i] + 12, i * 0.09f, 0.05f, 0.2f);
    }
    for (int n : {64, 67, 72}) PutNote(out, Instrument::Pad, n, 0.27f, 0.7f, 0.25f);
    Sparkles(out, 0.35f, 1.1f, 6, 0.15f, 44);
    return Finish(out, 0.8f);
}

Buffer RenderLose() {
    // A gentle "aww": a slow descending triangle line with a wobble, ending on a soft boop.
    Buffer out;
    const int kDown[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) PutNote(out, Instrument::Flute, kDown[i], i * 0.28f, 0.22f, 0.55f);
    // The last note sags a little, like a sigh.
    Buffer sigh(Samples(0.9f));
    float phase = 0;
    Adsr env{0.02f, 0.2f, 0.7f, 0.3f};
    for (size_t i = 0; i < sigh.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float f =
            NoteHz(64.0f - 1.0f * std::min(1.0f, t / 0.6f)) * (1.0f + 0.012f * Sine(6.0f * t));
        phase += f / kRate;
        phase -= std::floor(phase);
        sigh[i] = (Triangle(phase) * 0.7f + Sine(phase) * 0.3f) * env.Level(t, 0.55f);
    }
    Put(out, sigh, 0.84f, 0.55f);
    PutNote(out, Instrument::Bass, 48, 0.84f, 0.4f, 0.3f);
    return Finish(out, 0.75f);
}

Buffer RenderCollect() {
    // Coin: a short low chime that jumps up a fourth and rings.
    Buffer out;
    PutNote(out, Instrument::Bell, 83, 0.0f, 0.05f, 0.6f);
    PutNote(out, Instrument::Lead, 83, 0.0f, 0.05f, 0.25f);
    PutNote(out, Instrument::Bell, 88, 0.07f, 0.25f, 0.8f);
    PutNote(out, Instrument::Lead, 88, 0.07f, 0.15f, 0.25f);
    return Finish(out, 0.75f, 0.5f);
}

Buffer RenderHeartProgress() {
    // A rising glittery glide with a whoosh under it.
    Buffer out;
    Buffer glide = Chirp(1.3f, 350.0f, 1400.0f, 0.3f, 10.0f);
    for (size_t i = 0; i < glide.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        glide[i] *= 0.75f + 0.25f * Sine(12.0f * t);  // a shimmer
    }
    FadeEdges(glide, 0.0f, 0.15f);
    Put(out, glide, 0.0f, 0.3f);
    Put(out, Whoosh(1.3f, 600.0f, 5000.0f, 1.2f, 55), 0.0f, 0.5f);
    const int kArp[] = {72, 76, 79, 84, 88, 91, 96};
    for (int i = 0; i < 7; ++i)
        PutNote(out, Instrument::Bell, kArp[i], 0.1f + i * 0.17f, 0.05f, 0.3f);
    return Finish(out, 0.8f);
}

Buffer RenderCameraHalf(bool upper) {
    // Half of the reveal: a whoosh (down for the lower half, up for the upper) and a shutter.
    Buffer out;
    Buffer whoosh =
        upper ? Whoosh(0.45f, 500.0f, 3000.0f, 1.5f, 61) : Whoosh(0.45f, 2500.0f, 400.0f, 1.5f, 62);
    Put(out, whoosh, 0.0f, 0.8f);
    Put(out, Shutter(upper ? 3200.0f : 2400.0f, upper ? 71 : 72), 0.38f, 0.8f);
    if (upper) PutNote(out, Instrument::Bell, 91, 0.42f, 0.1f, 0.3f);
    return Finish(out, 0.75f, 0.65f);
}

}  // namespace snd
