// The build synthesises every clip the sound manager asks for into WAV files (build/sounds), then
// ships them in data/Sounds. These tests read the synthesiser's files back with SDL's WAV reader
// and check what a player would hear: nothing missing, nothing clipped, no click where a clip
// starts, stops or loops. The encoded files are checked in tests/engine/audio.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Clip {
    int rate = 0;
    std::vector<int16_t> samples;
    double Seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0.0; }
};

// Empty clip (rate 0) when the file is missing or not 16-bit mono.
Clip LoadClip(const std::string& name) {
    Clip clip;
    const std::string path = std::string(PV_TEST_BIN_DIR) + "/sounds/" + name + ".wav";
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &bytes)) {
        ADD_FAILURE() << "cannot load " << path << ": " << SDL_GetError();
        return clip;
    }
    if (spec.format == AUDIO_S16LSB && spec.channels == 1) {
        clip.rate = spec.freq;
        clip.samples.resize(bytes / 2);
        std::copy_n(reinterpret_cast<const int16_t*>(data), clip.samples.size(),
                    clip.samples.begin());
    } else {
        ADD_FAILURE() << path << " is not 16-bit mono";
    }
    SDL_FreeWAV(data);
    return clip;
}

int Peak(const Clip& c) {
    int peak = 0;
    for (int16_t s : c.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

double Rms(const Clip& c, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += double(c.samples[i]) * c.samples[i];
    return std::sqrt(sum / count);
}

// Mean step between neighbouring samples over `reach` samples either side of the loop point,
// reading the clip as a ring.
double MeanStepAroundSeam(const Clip& c, size_t reach) {
    const size_t n = c.samples.size();
    double sum = 0;
    for (size_t k = 0; k < 2 * reach; ++k) {
        size_t i = (n - reach + k) % n, j = (i + 1) % n;
        if (j == 0) continue;  // the seam itself
        sum += std::abs(c.samples[j] - c.samples[i]);
    }
    return sum / (2 * reach - 1);
}

const char* const kMusic[] = {"BGM", "BattleBGM"};

const char* const kEffects[] = {
    "Tap",  "Random",  "Waiting",        "Grading",           "Winner",           "Win",
    "Lose", "Collect", "Heart_Progress", "Camera_Lower_Half", "Camera_Upper_Half"};

std::vector<std::string> VoiceNames() {
    std::vector<std::string> names;
    for (int n = 1; n <= 11; ++n) names.push_back("Voice" + std::to_string(n));
    return names;
}

void ExpectAudibleAndUnclipped(const std::string& name, const Clip& c) {
    ASSERT_FALSE(c.samples.empty()) << name;
    const int peak = Peak(c);
    EXPECT_LT(peak, 32000) << name << " reaches full scale (clipped)";
    EXPECT_GT(peak, 8000) << name << " is nearly silent";
}

TEST(GeneratedSounds, MusicLoopsAreLongAndJoinWithoutAClick) {
    for (const char* name : kMusic) {
        SCOPED_TRACE(name);
        Clip c = LoadClip(name);
        ExpectAudibleAndUnclipped(name, c);
        if (c.samples.empty()) continue;
        EXPECT_GE(c.Seconds(), 30.0);

        // Across the seam the wave moves about as far as it does from one sample to the next
        // just before and after it; a cut in the wave jumps many times further.
        const int seam = std::abs(c.samples.front() - c.samples.back());
        const double local = MeanStepAroundSeam(c, c.rate / 100);  // 10 ms each side
        EXPECT_LE(seam, 4.0 * local + 16) << "jump of " << seam << " at the loop point";

        // The loudness carries on over the seam: no fade-out or fade-in at the ends.
        const size_t window = c.rate / 20;  // 50 ms
        const double tail = Rms(c, c.samples.size() - window, window);
        const double head = Rms(c, 0, window);
        const double body = Rms(c, 0, c.samples.size());
        EXPECT_GT(tail, body * 0.2);
        EXPECT_GT(head, body * 0.2);
    }
}

TEST(GeneratedSounds, EffectsAndVoicesAreShortAndStartAndEndAtSilence) {
    std::vector<std::string> names(std::begin(kEffects), std::end(kEffects));
    for (const std::string& v : VoiceNames()) names.push_back(v);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Clip c = LoadClip(name);
        ExpectAudibleAndUnclipped(name, c);
        if (c.samples.empty()) continue;
        const bool voice = name.rfind("Voice", 0) == 0;
        EXPECT_LE(c.Seconds(), voice ? 1.5 : 5.0);
        EXPECT_GE(c.Seconds(), 0.05);
        // A sample far from zero at either end is heard as a click.
        EXPECT_LT(std::abs(c.samples.front()), 330);
        EXPECT_LT(std::abs(c.samples.back()), 330);
    }
}

TEST(GeneratedSounds, VoicesAreDistinctReactions) {
    // Eleven different reactions, not one clip copied: lengths or contents differ pairwise.
    std::vector<Clip> clips;
    for (const std::string& v : VoiceNames()) clips.push_back(LoadClip(v));
    for (size_t a = 0; a < clips.size(); ++a) {
        for (size_t b = a + 1; b < clips.size(); ++b) {
            EXPECT_NE(clips[a].samples, clips[b].samples)
                << "Voice" << a + 1 << " = Voice" << b + 1;
        }
    }
}

}  // namespace
