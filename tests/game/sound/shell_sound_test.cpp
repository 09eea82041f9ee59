// The sound pool: switches read at every play, a full pool, stopping by name, the track
// choice and the return from pause.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "game/data/data_base_manager.h"
#include "game/screens/shell_fixture.h"
#include "game/sound/playing_sound.h"
#include "game/sound/sound_manager.h"
#include "platform/log_capture.h"

using namespace pellavine;

using shelltest::ShellTest;

namespace {

class SoundTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        db = DataBaseManager::Instance();
        ASSERT_NE(db, nullptr);
        Frame();  // first frame: the general track starts
    }
    SoundManager* sm() { return shell.sound; }
    int Busy() {
        int n = 0;
        for (const auto& v : sm()->poolTrans->Children()) n += v->ActiveSelf();
        return n;
    }
    DataBaseManager* db = nullptr;
};

}  // namespace

TEST_F(SoundTest, TheGeneralTrackStartsOnTheFirstFrameLoopedAtFullVolume) {
    ASSERT_TRUE(sm()->CheckPlayingSound("BGM"));
    eng::AudioSource* src = sm()->GetAudioSourceById("BGM");
    EXPECT_TRUE(src->loop);
    EXPECT_FLOAT_EQ(src->volume, 1);
}

TEST_F(SoundTest, AFullPoolDropsTheSoundSilentlyAndFreedVoicesAreReused) {
    // BGM holds one of the four voices.
    const float length = sm()->PlaySound("Tap");
    ASSERT_GT(length, 0);
    EXPECT_GT(sm()->PlaySound("Collect"), 0);
    EXPECT_GT(sm()->PlaySound("Tap"), 0);
    EXPECT_EQ(Busy(), 4);
    {
        LogCapture logs;
        EXPECT_EQ(sm()->PlaySound("Winner"), 0);
        EXPECT_EQ(logs.Count(eng::LogLevel::Info) + logs.Count(eng::LogLevel::Warning) +
                      logs.Count(eng::LogLevel::Error),
                  0);
    }
    EXPECT_FALSE(sm()->CheckPlayingSound("Winner"));

    // Two voices named "Tap": one StopSound stops both.
    sm()->StopSound("Tap");
    EXPECT_FALSE(sm()->CheckPlayingSound("Tap"));
    EXPECT_EQ(Busy(), 2);

    // A clip that ends gives its voice back by itself.
    Seconds(3.0);
    EXPECT_FALSE(sm()->CheckPlayingSound("Collect"));
    EXPECT_EQ(Busy(), 1);
    EXPECT_GT(sm()->PlaySound("Winner"), 0);

    // A clip that does not exist is a quiet no-op too, even with voices free.
    LogCapture logs;
    EXPECT_EQ(sm()->PlaySound("NoSuchClip"), 0);
    EXPECT_EQ(Busy(), 2);
    EXPECT_EQ(logs.Count(eng::LogLevel::Warning) + logs.Count(eng::LogLevel::Error), 0);
}

TEST_F(SoundTest, SwitchesAreReadAtEveryPlay) {
    db->SetSoundStatus(0);
    EXPECT_EQ(sm()->PlaySound("Tap"), 0);
    EXPECT_TRUE(sm()->CheckPlayingSound("BGM"));  // sounds off leaves the music alone
    db->SetSoundStatus(1);
    EXPECT_GT(sm()->PlaySound("Tap"), 0);

    db->SetMusicStatus(0);
    EXPECT_EQ(sm()->PlayMusic("BattleBGM"), 0);
    sm()->CheckAndPlayBackgroundMusic();
    EXPECT_FALSE(sm()->CheckPlayingSound("BGM"));
    EXPECT_TRUE(sm()->CheckPlayingSound("Tap"));  // only the tracks stop here

    // A delayed start waits, counting as playing meanwhile.
    auto& audio = engine.GetService<eng::AudioSystem>();
    audio.ClearPlayed();
    EXPECT_GT(sm()->PlaySound("Win", false, 0.5f, 0.5f), 0);
    Seconds(0.25);
    EXPECT_TRUE(audio.Played().empty());
    EXPECT_TRUE(sm()->CheckPlayingSound("Win"));
    Seconds(0.5);
    ASSERT_FALSE(audio.Played().empty());
    EXPECT_EQ(audio.Played().back().clip, "Sounds/Win");
    EXPECT_FLOAT_EQ(audio.Played().back().volume, 0.5f);
}

TEST_F(SoundTest, TheTrackFollowsTheScreenOnShow) {
    for (UIKind k : {UIKind::GameScreen, UIKind::RandomThemeScreen, UIKind::PKScreen,
                     UIKind::ScoringScreen, UIKind::PKCompletedScreen})
        Register(k);
    struct Case {
        const char* what;
        UIKind screen;
        int theme;
        const char* track;
    };
    const Case cases[] = {
        {"dress-up, free", UIKind::GameScreen, 0, "BGM"},
        {"dress-up, battle", UIKind::GameScreen, 3, "BattleBGM"},
        {"theme draw", UIKind::RandomThemeScreen, -1, "BattleBGM"},
        {"versus", UIKind::PKScreen, -1, "BattleBGM"},
        {"scoring", UIKind::ScoringScreen, -1, "BattleBGM"},
        {"result", UIKind::PKCompletedScreen, -1, "BattleBGM"},
    };
    for (const Case& c : cases) {
        shell.addressables->ReleaseAllScreen();
        Frame();
        shell.ui->themeId = c.theme;
        shell.addressables->Spawn(c.screen,
                                  [&] { shell.ui->Slot(c.screen)->Owner()->SetActive(true); });
        Frame();
        sm()->CheckAndPlayBackgroundMusic();
        const char* other = std::string(c.track) == "BGM" ? "BattleBGM" : "BGM";
        EXPECT_TRUE(sm()->CheckPlayingSound(c.track)) << c.what;
        EXPECT_FALSE(sm()->CheckPlayingSound(other)) << c.what;
    }
    // The track is not restarted when it already plays.
    eng::AudioSource* battle = sm()->GetAudioSourceById("BattleBGM");
    Seconds(0.5);
    sm()->CheckAndPlayBackgroundMusic();
    EXPECT_EQ(sm()->GetAudioSourceById("BattleBGM"), battle);
    EXPECT_GT(battle->Time(), 0.4f);
}

TEST_F(SoundTest, OnlyTheSecondAndLaterResumesRestartTheMusic) {
    Seconds(1.0);
    sm()->PlaySound("Collect");
    eng::AudioSource* bgm = sm()->GetAudioSourceById("BGM");
    ASSERT_NE(bgm, nullptr);
    const float before = bgm->Time();
    ASSERT_GT(before, 0.9f);

    engine.SendApplicationPause(true);
    engine.SendApplicationPause(false);
    Frames(2);
    EXPECT_GT(sm()->GetAudioSourceById("BGM")->Time(), before);  // the first resume: nothing
    EXPECT_FALSE(sm()->isFirst);
    EXPECT_TRUE(sm()->CheckPlayingSound("Collect"));

    engine.SendApplicationPause(true);
    engine.SendApplicationPause(false);
    EXPECT_GT(sm()->GetAudioSourceById("BGM")->Time(), before);  // one frame later, not at once
    Frame();
    ASSERT_TRUE(sm()->CheckPlayingSound("BGM"));
    EXPECT_LT(sm()->GetAudioSourceById("BGM")->Time(), 0.05f);  // from the beginning
    EXPECT_FALSE(sm()->CheckPlayingSound("Collect"));           // every voice was stopped
}
