/*
 * Plays short generated WAV files through audio sources and checks the state, the position and the
 * record of plays that result. Time comes from a manual clock that a test steps in small frames,
 * so half a second of sound takes no real waiting. A source asks the audio system for a voice, and
 * the system keeps a list of the starts it was asked for, including those it had to drop. Several
 * checks follow a call directly with no frame between, which shows that the change takes effect at
 * once.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/assets/asset_store.h"
#include "engine/assets/test_data_dir.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

namespace {

// Tests run with SDL's dummy audio driver: nothing is heard, everything else runs.
class AudioTest : public ::testing::Test {
  protected:
    // The files must be on disk and the data root set before the clips are loaded in the last two
    // lines.
    AudioTest()
        : engine(&clock),
          assets(engine.GetService<eng::AssetStore>()),
          audio(engine.GetService<eng::AudioSystem>()) {
        assets.SetDataRoot(dir.Path());
        dir.WriteWav("Sounds/Tap.wav", 0.5f);
        dir.WriteWav("Sounds/BGM.wav", 1.0f);
        tap = assets.LoadAudioClip("Sounds/Tap");
        bgm = assets.LoadAudioClip("Sounds/BGM");
    }
    // Each source sits on an object of its own, so disabling one object leaves the other sounds
    // alone.
    eng::AudioSource* NewSource(const char* name, eng::AudioClip* clip) {
        auto* s = engine.CreateObject(name)->AddComponent<eng::AudioSource>();
        s->clip = clip;
        return s;
    }
    void Seconds(double s) {  // whole 1/100 s frames, so times are exact enough
        // Adding 0.5 rounds to the nearest frame. Without it a product just under a whole number,
        // such as 0.29 * 100, would be cut down and lose a frame.
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) {
            clock.Advance(0.01);
            engine.Tick();
        }
    }
    pvtest::TestDataDir dir;
    eng::ManualClock clock;
    eng::Engine engine;
    eng::AssetStore& assets;
    eng::AudioSystem& audio;
    eng::AudioClip* tap = nullptr;
    eng::AudioClip* bgm = nullptr;
};

TEST_F(AudioTest, ClipsDecodeWithoutASoundCardAndKnowTheirLength) {
    ASSERT_NE(tap, nullptr);
    ASSERT_NE(bgm, nullptr);
    EXPECT_NEAR(tap->length, 0.5f, 0.01f);
    EXPECT_NEAR(bgm->length, 1.0f, 0.01f);
    EXPECT_EQ(tap->name, "Sounds/Tap");
    EXPECT_FALSE(audio.Audible());
    EXPECT_NE(audio.Output(), eng::AudioOutput::Device);

    // The file exists and even starts like a WAV, so the failure comes from decoding and not from
    // a missing file.
    dir.Write("Sounds/Broken.wav", "RIFF....garbage");
    pvtest::LogCatcher log;
    EXPECT_EQ(assets.LoadAudioClip("Sounds/Broken"), nullptr);
    EXPECT_TRUE(log.Has("Sounds/Broken", "cannot be decoded"));
}

TEST_F(AudioTest, AOneShotPlaysForItsLengthAndIsRecorded) {
    auto* s = NewSource("Voice", tap);
    // Time passes before the sound starts, so that the recorded start of 0.2 cannot be mistaken
    // for a default of zero.
    Seconds(0.2);
    audio.logPlays = true;
    // Logging must be on and the catcher in place before Play, because the line is written during
    // that call.
    pvtest::LogCatcher log;
    s->Play();
    EXPECT_TRUE(log.Has("play Sounds/Tap at 0.2", "(silent)"));
    EXPECT_TRUE(s->IsPlaying());
    Seconds(0.3);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.3f, 0.02f);
    // This brings the total to 0.55 s, just past the 0.5 s clip, and the voice must be given back
    // without a call to Stop.
    Seconds(0.25);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(audio.BusyVoices(), 0);
    ASSERT_EQ(audio.Played().size(), 1u);
    EXPECT_EQ(audio.Played()[0].clip, "Sounds/Tap");
    EXPECT_NEAR(audio.Played()[0].time, 0.2, 0.015);
    EXPECT_FALSE(audio.Played()[0].dropped);
}

TEST_F(AudioTest, ALoopPlaysUntilStopped) {
    auto* s = NewSource("Music", bgm);
    s->loop = true;
    s->Play();
    // Two full passes of the 1 s clip and half of a third put the position at 0.5. The repeats add
    // nothing to the record, which still holds one entry.
    Seconds(2.5);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.5f, 0.02f);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(audio.BusyVoices(), 0);
    ASSERT_EQ(audio.Played().size(), 1u);
    EXPECT_TRUE(audio.Played()[0].loop);
}

TEST_F(AudioTest, VolumeChangesReachTheVoiceWhilePlaying) {
    auto* s = NewSource("Music", bgm);
    s->loop = true;
    s->volume = 0.5f;
    s->Play();
    EXPECT_NEAR(audio.VoiceVolume(*s), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(audio.Played().back().volume, 0.5f);
    s->volume = 0.25f;  // a fade, say
    // A volume changed during play is checked after one frame, while the starting volume above
    // already holds right after Play.
    Seconds(0.01);
    EXPECT_NEAR(audio.VoiceVolume(*s), 0.25f, 0.01f);
    audio.masterVolume = 0.5f;
    Seconds(0.01);
    // The source and master volumes multiply: 0.25 * 0.5 = 0.125.
    EXPECT_NEAR(audio.VoiceVolume(*s), 0.125f, 0.01f);
    s->Stop();
    // A stopped source has no voice, and its volume then reads as 0.
    EXPECT_EQ(audio.VoiceVolume(*s), 0);
}

TEST_F(AudioTest, ADelayedStartCountsAsPlayingAndSoundsLater) {
    auto* s = NewSource("Later", tap);
    s->PlayDelayed(1.0f);
    EXPECT_TRUE(s->IsPlaying());
    // During the wait the source says it is playing, yet it takes no voice and has no entry in the
    // record.
    Seconds(0.9);
    EXPECT_TRUE(audio.Played().empty());
    EXPECT_EQ(audio.BusyVoices(), 0);
    Seconds(0.2);
    ASSERT_EQ(audio.Played().size(), 1u);
    EXPECT_NEAR(audio.Played()[0].time, 1.0, 0.015);
    // The clock is now at 1.7 s, past the end at 1.0 + 0.5 = 1.5 s.
    Seconds(0.6);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, PauseHoldsThePositionAndResumeFinishesTheRest) {
    auto* s = NewSource("Paused", tap);
    s->Play();
    Seconds(0.2);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    // The pause is twice as long as the clip, so a position that kept running would have reached
    // the end.
    Seconds(1.0);
    EXPECT_NEAR(s->Time(), 0.2f, 0.02f);
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    // 0.2 s before the pause and 0.25 s after it make 0.45 s, just short of the end. The next 0.1
    // s passes it.
    Seconds(0.25);
    EXPECT_TRUE(s->IsPlaying());
    Seconds(0.1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, PlayingAgainRestartsAndAFullPoolDropsTheNewSound) {
    audio.SetMaxVoices(2);
    auto* a = NewSource("A", tap);
    auto* b = NewSource("B", tap);
    auto* c = NewSource("C", tap);
    a->Play();
    Seconds(0.3);
    // Restarting reuses the source's own voice. With a limit of two, that is what leaves room for
    // the next source and none for the third.
    a->Play();  // from the beginning again, on one voice
    EXPECT_EQ(audio.BusyVoices(), 1);
    b->Play();
    c->Play();
    EXPECT_FALSE(c->IsPlaying());
    // The four entries are both starts of the first source, one for the second, and the dropped
    // one, which is recorded as well.
    ASSERT_EQ(audio.Played().size(), 4u);
    EXPECT_TRUE(audio.Played().back().dropped);
    // The first start was 0.75 s ago, so without the restart this sound would already have ended.
    Seconds(0.45);
    EXPECT_TRUE(a->IsPlaying());  // restarted 0.45 s ago
    Seconds(0.1);
    EXPECT_FALSE(a->IsPlaying());
    c->Play();  // a voice is free again
    EXPECT_TRUE(c->IsPlaying());
}

TEST_F(AudioTest, DisablingTheObjectOrReleasingTheClipStopsTheSound) {
    auto* a = NewSource("A", bgm);
    auto* b = NewSource("B", tap);
    // A looping sound does not end by itself, so its silence below must come from disabling the
    // object.
    a->loop = true;
    a->Play();
    b->Play();
    a->Owner()->SetActive(false);
    EXPECT_FALSE(a->IsPlaying());
    // Releasing the clip stops the source that plays it and clears its clip pointer, so the source
    // does not keep pointing at a released clip. The fixture's own tap pointer is not cleared by
    // this and is not used again here.
    EXPECT_TRUE(assets.Release("Sounds/Tap", eng::AssetKind::Audio));
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_EQ(b->clip, nullptr);
    EXPECT_EQ(audio.BusyVoices(), 0);
    b->Play();  // no clip: nothing happens
    EXPECT_FALSE(b->IsPlaying());
}

}  // namespace
