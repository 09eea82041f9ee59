/*
 * Builds WAV files in memory from small string helpers and checks that the header reader refuses
 * the broken ones with the right reason. Chunk and Riff normally write true sizes, but can claim a
 * false one, which is how a tiny file pretends to hold gigabytes. One test calls the reader
 * directly. The other writes such files to a temporary data folder and loads them through the
 * asset store, to see that a refusal is logged, gives null and leaves no clip loaded.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_store.h"
#include "engine/assets/test_data_dir.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

namespace {

std::string U32(uint32_t v) {
    std::string s;
    // RIFF numbers are stored low byte first: 22050, which is 0x5622, becomes 22 56 00 00.
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 255);
    return s;
}
std::string U16(uint16_t v) {
    return {static_cast<char>(v & 255), static_cast<char>(v >> 8)};
}
// A negative claim means the body's true size. An odd body gets one pad byte that its size field
// does not count, so "odd" is written with size 3 but takes up 4 bytes.
std::string Chunk(const char* id, const std::string& body, int64_t claimed = -1) {
    return std::string(id, 4) + U32(claimed < 0 ? body.size() : static_cast<uint32_t>(claimed)) +
           body + (body.size() % 2 ? std::string(1, '\0') : "");
}
std::string Fmt(int format = 1, int channels = 1, int rate = 22050, int bits = 16, int align = -1) {
    // The bytes per frame follow from the format unless given: 2 channels of 16 bits make 4. The
    // ADPCM case has to pass its own value, since 1 * 4 / 8 would round down to 0.
    if (align < 0) align = channels * bits / 8;
    return Chunk("fmt ", U16(format) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) +
                             U16(bits));
}
std::string Riff(const std::string& chunks, int64_t claimed = -1) {
    // The RIFF size covers everything after its own field, so the 4 bytes of "WAVE" are added to
    // the chunks.
    return "RIFF" + U32(claimed < 0 ? chunks.size() + 4 : static_cast<uint32_t>(claimed)) + "WAVE" +
           chunks;
}
const std::string kSamples(40, '\0');

TEST(WavHeader, ChecksEverySizeAgainstTheFileBeforeAnyDecoder) {
    // Most cases spoil one property of a file that would otherwise pass. Stereo 16-bit with a
    // frame size of 2 does not match because it needs 4, and 8000 * 660 bytes at one byte per
    // frame last 660 seconds.
    struct Case {
        const char* what;
        std::string bytes;
        const char* said;
    } cases[] = {
        // 94 bytes whose data chunk claims 4 GB (the size check is on the whole file)
        {"data past the end",
         Riff(Fmt() + Chunk("LIST", "xy") + Chunk("data", kSamples, 0xFFFFFFF0)), "past the end"},
        {"format chunk past the end", Riff(Chunk("fmt ", std::string(16, '\1'), 0xFFFFFFF0)),
         "past the end"},
        {"RIFF longer than the file", Riff(Fmt() + Chunk("data", kSamples), 0x7FFFFFFF),
         "header claims"},
        {"not RIFF", "OggS" + std::string(40, '\0'), "not a WAV"},
        {"9 bytes", std::string("\xf3\x20\xbc\xb6\x98\xbb\xb9\x98\x65", 9), "not a WAV"},
        {"ADPCM", Riff(Fmt(2, 1, 22050, 4, 256) + Chunk("data", kSamples)), "not read"},
        {"7 bits", Riff(Fmt(1, 1, 22050, 7, 1) + Chunk("data", kSamples)), "not read"},
        {"no channels", Riff(Fmt(1, 0, 22050, 16, 0) + Chunk("data", kSamples)), "channels"},
        {"a rate of 1", Riff(Fmt(1, 1, 1) + Chunk("data", kSamples)), "rate"},
        {"frames that do not match", Riff(Fmt(1, 2, 22050, 16, 2) + Chunk("data", kSamples)),
         "do not match"},
        {"samples first", Riff(Chunk("data", kSamples) + Fmt()), "before the format"},
        {"no samples", Riff(Fmt()), "no sample data"},
        {"no format", Riff(Chunk("LIST", "abcd")), "no format chunk"},
        {"short format", Riff(Chunk("fmt ", "abcd") + Chunk("data", kSamples)), "too short"},
        {"eleven minutes",
         Riff(Fmt(1, 1, 8000, 8) + Chunk("data", std::string(8000 * 660, '\x80'))), "longer"},
    };
    for (const Case& c : cases) {
        eng::WavHeader h;
        std::string why;
        EXPECT_FALSE(eng::ReadWavHeader(c.bytes.data(), c.bytes.size(), h, &why)) << c.what;
        EXPECT_NE(why.find(c.said), std::string::npos) << c.what << ": " << why;
    }
    // The three-byte LIST chunk makes the reader step over a pad byte; without that it would look
    // for the data chunk one byte too early.
    const std::string ok = Riff(Fmt(1, 2, 44100, 16) + Chunk("LIST", "odd") +
                                Chunk("data", std::string(44100 * 4, '\0')));
    eng::WavHeader h;
    ASSERT_TRUE(eng::ReadWavHeader(ok.data(), ok.size(), h));
    EXPECT_EQ(h.channels, 2);
    EXPECT_EQ(h.rate, 44100);
    EXPECT_DOUBLE_EQ(h.Seconds(), 1.0);
    // The samples come last and have an even size, so no padding follows them. The offset is 12 +
    // 24 + 12 + 8 = 56 bytes: RIFF start, format chunk, padded LIST chunk and data chunk header.
    EXPECT_EQ(h.dataOffset, ok.size() - 44100 * 4);
}

TEST(WavHeader, RefusedClipsAreLoggedAndLeaveNothingBehind) {
    pvtest::TestDataDir dir;
    eng::ManualClock clock;
    eng::Engine engine(&clock);
    auto& assets = engine.GetService<eng::AssetStore>();
    assets.SetDataRoot(dir.Path());
    // The 9 bytes once made the mixer's loader keep its 72-byte stream (seen under LeakSanitizer
    // in the sanitizer build); the 94 bytes claim a 4 GB data chunk.
    dir.Write("Sounds/Odd.wav", std::string("\xf3\x20\xbc\xb6\x98\xbb\xb9\x98\x65", 9));
    dir.Write("Sounds/Huge.wav",
              Riff(Fmt() + Chunk("LIST", "xy") + Chunk("data", kSamples, 0xFFFFFFF0)));
    // A good clip from the same folder shows that the refusals come from the files' contents and
    // that the store still loads after them.
    dir.WriteWav("Sounds/Fine.wav", 0.25f);
    pvtest::LogCatcher log;
    EXPECT_EQ(assets.LoadAudioClip("Sounds/Odd"), nullptr);
    EXPECT_TRUE(log.Has("'Sounds/Odd' refused before decoding", "not a WAV file"));
    EXPECT_EQ(assets.LoadAudioClip("Sounds/Huge"), nullptr);
    EXPECT_TRUE(log.Has("'Sounds/Huge' refused before decoding", "past the end"));
    const eng::AudioClip* fine = assets.LoadAudioClip("Sounds/Fine");
    ASSERT_NE(fine, nullptr);
    EXPECT_NEAR(fine->length, 0.25f, 0.01f);
    // Only the good clip counts; the two refused ones left no entry.
    EXPECT_EQ(assets.LoadedCount(), 1u);
}

}  // namespace
