// Ogg Vorbis clips: the header pages are checked before the mixer sees a byte, music streams
// (one stream, decoded while it plays), and the mixer runs at the clips' own rate so a clip loads
// unconverted.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/asset_store.h"
#include "engine/assets/test_data_dir.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "support/native_only.h"

namespace {

// Binary mode keeps the bytes as they are on every platform. A path that can't be opened gives an
// empty string and no error, so a missing clip shows up as a refused header in the caller's check.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::string Shipped(const std::string& file) {
    return ReadFile(eng::AssetStore::DefaultDataRoot() + "/Sounds/" + file);
}
// Frames in the synthesiser's WAV of a clip (16-bit mono).
uint64_t SynthFrames(const std::string& name) {
    // One mono 16-bit frame is two bytes, so a data chunk of 2000 bytes counts as 1000 frames. A
    // WAV that is refused counts as 0 frames.
    const std::string wav = ReadFile(std::string(PV_TEST_BIN_DIR) + "/sounds/" + name + ".wav");
    eng::WavHeader h;
    return eng::ReadWavHeader(wav.data(), wav.size(), h) ? h.dataBytes / 2 : 0;
}

// Where each page starts.
std::vector<size_t> Pages(const std::string& ogg) {
    std::vector<size_t> at;
    // The bound leaves room for the 27 fixed header bytes, so the segment count at byte 26 can be
    // read for each page visited.
    for (size_t p = 0; p + 27 <= ogg.size();) {
        at.push_back(p);
        const auto* h = reinterpret_cast<const uint8_t*>(ogg.data() + p);
        size_t body = 0;
        // A page has no total size field: its length is 27, plus one table byte per segment, plus
        // the sum of those table bytes. Two segments of 255 and 10 bytes make a page of 27 + 2 +
        // 265 = 294 bytes, and the next page starts right behind it.
        for (int i = 0; i < h[26]; ++i) body += h[27 + i];
        p += 27 + h[26] + body;
    }
    return at;
}
// Writes a page's checksum again after a test changed it, so only the change is refused.
void Reseal(std::string& ogg, size_t page) {
    auto* h = reinterpret_cast<uint8_t*>(ogg.data() + page);
    size_t n = 27 + h[26];
    for (int i = 0; i < h[26]; ++i) n += h[27 + i];
    // Ogg computes the checksum with its own four bytes, 22 to 25, taken as zero. They have to be
    // cleared before the loop below, or the old checksum would leak into the new one.
    for (int i = 0; i < 4; ++i) h[22 + i] = 0;
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        // The Ogg CRC works from the top bit down, starts at 0 and has no final inversion, so it
        // differs from the CRC-32 that zip uses. A ready-made zip CRC would not give a matching
        // value here.
        crc ^= uint32_t{h[i]} << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    // The checksum is stored with its low byte first.
    for (int i = 0; i < 4; ++i) h[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

TEST(OggHeader, AShippedClipPassesWithTheSynthesisersLengthToTheFrame) {
    for (const char* name : {"Win", "Voice1", "BGM"}) {
        const std::string ogg = Shipped(std::string(name) + ".ogg");
        eng::OggHeader h;
        std::string why;
        ASSERT_TRUE(eng::ReadOggHeader(ogg.data(), ogg.size(), h, &why)) << name << ": " << why;
        EXPECT_EQ(h.rate, eng::kClipRate);
        EXPECT_EQ(h.channels, eng::kClipChannels);
        // Exact equality means that the length read from the pages neither loses nor adds padding
        // at the end of the stream.
        EXPECT_EQ(h.frames, SynthFrames(name)) << name;
        EXPECT_GE(h.MaxFrames(), h.frames) << name;
    }
}

TEST(OggHeader, RefusesWhatIsCutChangedOrOversizedBeforeAnyDecoder) {
    const std::string good = Shipped("Win.ogg");
    const std::vector<size_t> pages = Pages(good);
    // The cases below edit page 0, pages[1] and the last page as three different pages, so a
    // shorter stream would make them overlap.
    ASSERT_GE(pages.size(), 3u);
    const size_t last = pages.back();
    // Each change is made on a fresh copy, so no case inherits the damage of another.
    auto with = [&](auto change) {
        std::string s = good;
        change(s);
        return s;
    };
    // The unsigned reference lets a case assign values such as 0xE8 or flip bits without the sign
    // of char getting in the way.
    auto at = [](std::string& s, size_t i) -> uint8_t& { return reinterpret_cast<uint8_t&>(s[i]); };
    // Each case pairs damaged bytes with part of the expected reason. The offsets in the last page
    // are those of the Ogg page header: 10 is the fifth byte of the 64-bit frame position, so 0x10
    // there adds 16 * 2^32 frames, 14 begins the stream's serial number and 18 the page's sequence
    // number. The byte changed five from the end is deliberately not resealed, so it has to fail
    // on the checksum.
    struct Case {
        const char* what;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"cut in the middle", good.substr(0, good.size() / 2), "past the end of the file"},
        {"cut after a whole page", good.substr(0, last), "no last page"},
        {"cut inside a page header", good.substr(0, last + 10), "runs past the end"},
        {"one byte changed", with([&](std::string& s) { at(s, good.size() - 5) ^= 0x40; }),
         "checksum"},
        {"garbage after the stream", good + "OggS trailing", "after the end of the stream"},
        {"garbage with the capture pattern", "OggS" + std::string(60, '\x7f'), "page 0"},
        {"a WAV's start", "RIFF" + std::string(60, '\0'), "not an Ogg"},
        {"rate of 1", with([&](std::string& s) {
             // The first page has a one-entry segment table, so its body starts at 27 + 1 = 28. In
             // the Vorbis identification packet the channel count is at 11, the rate at 12 to 15
             // with the low byte first, and the two block sizes share byte 28 as powers of two, so
             // 0xE8 means 2^8 and 2^14.
             at(s, 28 + 12) = 1, at(s, 28 + 13) = 0, at(s, 28 + 14) = 0, at(s, 28 + 15) = 0;
             Reseal(s, 0);
         }),
         "a rate of 1"},
        {"no channels", with([&](std::string& s) { at(s, 28 + 11) = 0, Reseal(s, 0); }),
         "0 channels"},
        {"block size 2^14", with([&](std::string& s) { at(s, 28 + 28) = 0xE8, Reseal(s, 0); }),
         "block sizes"},
        {"an hour long", with([&](std::string& s) { at(s, last + 10) = 0x10, Reseal(s, last); }),
         "longer than 600 seconds"},
        {"pages out of order",
         with([&](std::string& s) { at(s, last + 18) ^= 1, Reseal(s, last); }), "out of sequence"},
        {"a second stream", with([&](std::string& s) { at(s, last + 14) ^= 1, Reseal(s, last); }),
         "another stream"},
        {"no comment header", with([&](std::string& s) {
             // Skipping the 27 bytes and the segment table lands on the first byte of the second
             // packet, its type. A comment header has type 3 there, so 9 makes it something else.
             at(s, pages[1] + 27 + at(s, pages[1] + 26)) = 9;
             Reseal(s, pages[1]);
         }),
         "no Vorbis comment header"},
    };
    for (Case& c : cases) {
        eng::OggHeader h;
        std::string why;
        EXPECT_FALSE(eng::ReadOggHeader(c.bytes.data(), c.bytes.size(), h, &why)) << c.what;
        // Matching the reason shows that the intended check refused the clip, and not some other
        // check that happened to fail first.
        EXPECT_NE(why.find(c.said), std::string::npos) << c.what << ": " << why;
    }
}

class OggClipTest : public ::testing::Test {
  protected:
    // The device is opened before a test loads its first clip, and a fatal assertion here keeps
    // the test body from running without an output.
    void SetUp() override {
        PV_NATIVE_ONLY("SDL's dummy audio driver mixes on a thread; the web build has none");
        audio = &engine.GetService<eng::AudioSystem>();
        ASSERT_NE(audio->Open(), eng::AudioOutput::None);
    }
    // The engine owns the new object, so the returned pointer is only borrowed. The clip may be
    // null: the refused-clip test passes in what a failed load returned.
    eng::AudioSource* Source(eng::AudioClip* clip, bool loop) {
        auto* s = engine.CreateObject("Speaker")->AddComponent<eng::AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return s;
    }
    // The engine reads the manual clock, so the clock has to move before the tick for the frame to
    // have a length of a sixtieth of a second.
    void Frame() {
        clock.Advance(1.0 / 60);
        engine.Tick();
    }

    // The declaration order matters: the engine takes the clock's address and the asset store
    // reference comes out of the engine, so each member needs the ones above it to be built
    // already.
    eng::ManualClock clock;
    eng::Engine engine{&clock};
    eng::AudioSystem* audio = nullptr;
    eng::AssetStore& assets = engine.GetService<eng::AssetStore>();
};

TEST_F(OggClipTest, ShippedMusicStreamsAndOneStreamIsShared) {
    eng::AudioClip* bgm = assets.LoadAudioClip("Sounds/BGM");
    eng::AudioClip* battle = assets.LoadAudioClip("Sounds/BattleBGM");
    ASSERT_NE(bgm, nullptr);
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(bgm->Streamed());
    // A streamed clip fills music and leaves chunk null; the short clip in the next test is the
    // other way round.
    EXPECT_EQ(bgm->chunk, nullptr);
    EXPECT_EQ(Mix_GetMusicType(bgm->music), MUS_OGG);
    // It holds its file, not the decoded half minute (1.46 MB of samples).
    EXPECT_EQ(bgm->HeldBytes(), Shipped("BGM.ogg").size());
    EXPECT_NEAR(bgm->length, static_cast<double>(SynthFrames("BGM")) / eng::kClipRate, 1e-3);

    eng::AudioSource* home = Source(bgm, true);
    home->volume = 0.5f;
    home->Play();
    Frame();
    EXPECT_TRUE(home->IsPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_NEAR(audio->VoiceVolume(*home), 0.5f, 0.01f);
    // No frame runs between these calls and their checks, so pausing and resuming have to reach
    // the mixer at once.
    home->Pause();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    home->UnPause();
    EXPECT_EQ(Mix_PausedMusic(), 0);

    // The battle tune takes the stream over; the home tune stopping late leaves it playing.
    eng::AudioSource* fight = Source(battle, true);
    fight->Play();
    Frame();
    home->Stop();
    // SDL_mixer has one music stream and can't say whose it is. It still playing here shows that a
    // source which lost the stream can't halt it for the new holder.
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    fight->Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(OggClipTest, MixerRunsAtTheClipsRateSoShortClipsLoadUnconverted) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns how often the device has been opened, so 1 also rules out a second
    // open.
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    EXPECT_EQ(rate, eng::kClipRate);
    EXPECT_EQ(channels, eng::kClipChannels);
    EXPECT_EQ(SDL_AUDIO_BITSIZE(format), 16);
    // A short Ogg effect is decoded whole, sample for sample; a WAV one is its own samples.
    eng::AudioClip* win = assets.LoadAudioClip("Sounds/Win");
    eng::AudioClip* tap = assets.LoadAudioClip("Sounds/Tap");
    ASSERT_NE(win, nullptr);
    ASSERT_NE(tap, nullptr);
    EXPECT_FALSE(win->Streamed());
    ASSERT_NE(win->chunk, nullptr);
    // alen counts bytes, two per mono 16-bit frame. Resampling or a change of channels would alter
    // it: 1000 frames are 2000 bytes as they stand, but 4000 once made stereo.
    EXPECT_EQ(win->chunk->alen, SynthFrames("Win") * 2);
    EXPECT_EQ(tap->chunk->alen, SynthFrames("Tap") * 2);
    EXPECT_EQ(win->HeldBytes(), win->chunk->alen);
}

TEST_F(OggClipTest, ACutOrGarbageOggIsRefusedWithOneLineAndNothingPlays) {
    pvtest::TestDataDir dir;
    assets.SetDataRoot(dir.Path());
    // Shipped reads from the default data root, so it still finds the real clip after the store
    // was pointed at the temporary folder.
    const std::string bgm = Shipped("BGM.ogg");
    dir.Write("Sounds/Cut.ogg", bgm.substr(0, bgm.size() * 2 / 3));
    // The first four bytes are a valid capture pattern, so the refusal has to come from checking
    // the page itself.
    dir.Write("Sounds/Noise.ogg", "OggS" + std::string(4000, '\x5a'));
    pvtest::LogCatcher log;
    EXPECT_EQ(assets.LoadAudioClip("Sounds/Cut"), nullptr);
    EXPECT_EQ(assets.LoadAudioClip("Sounds/Noise"), nullptr);
    EXPECT_TRUE(log.Has("'Sounds/Cut' refused before decoding", "past the end of the file"));
    EXPECT_TRUE(log.Has("'Sounds/Noise' refused before decoding", "page 0"));
    // A refused clip must not stay in the store as an entry.
    EXPECT_EQ(assets.LoadedCount(), 0u);
    // The speaker that would have played it stays quiet and the music stream stays free.
    eng::AudioSource* s = Source(assets.LoadAudioClip("Sounds/Cut"), true);
    s->Play();
    Frame();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST(ShippedSounds, EveryFileInTheDataFolderPassesItsHeaderCheck) {
    namespace fs = std::filesystem;
    int oggs = 0;
    // A file without the .ogg extension is taken for a WAV, so a stray file of another kind in
    // this folder fails the test.
    for (const auto& f : fs::directory_iterator(eng::AssetStore::DefaultDataRoot() + "/Sounds")) {
        const std::string bytes = ReadFile(f.path().string());
        const std::string name = f.path().filename().string();
        std::string why;
        if (f.path().extension() == ".ogg") {
            ++oggs;
            eng::OggHeader h;
            EXPECT_TRUE(eng::ReadOggHeader(bytes.data(), bytes.size(), h, &why)) << name << why;
            EXPECT_GT(h.Seconds(), 0.05) << name;
        } else {
            eng::WavHeader h;
            EXPECT_TRUE(eng::ReadWavHeader(bytes.data(), bytes.size(), h, &why)) << name << why;
            EXPECT_EQ(h.rate, eng::kClipRate) << name;
        }
    }
    EXPECT_GE(oggs, 2);  // the music at least
    EXPECT_FALSE(fs::exists(eng::AssetStore::DefaultDataRoot() + "/Sounds/BGM.wav"));
}

}  // namespace
