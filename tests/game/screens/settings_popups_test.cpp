// The settings and rating popups: the switches persist and act at once, the rating popup is
// offered once and only the fifth star leads to the store.
#include <gtest/gtest.h>

#include "game/data/data_base_manager.h"
#include "game/screens/popup_widgets.h"
#include "game/screens/settings_popups.h"
#include "game/screens/shell_fixture.h"
#include "game/sound/sound_manager.h"
#include "platform/log_capture.h"
#include "platform/preference_store.h"

using namespace pellavine;
using shelltest::ShellTest;

namespace {

// Drives the settings and rating popups through the shell's UI manager and checks their effect
// where it lands: in the stored preferences, the sound manager and the log. The fixture registers
// both popups on top of the shell scene, which starts from a fresh preference store, so a test
// sets only the values it cares about.
class SettingsPopupsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterSettingsPopup(engine);
        RegisterRateView(engine);
        Frame();
    }
    DataBaseManager& Db() { return *DataBaseManager::Instance(); }
};

}  // namespace

TEST_F(SettingsPopupsTest, TheSwitchesShowTheStoredStateAndStoreEachChange) {
    // Stored before the popup is shown, so that its switches have one off and one on state to pick
    // up.
    Db().SetMusicStatus(0);
    shell.ui->SpawnSettingsPopup();
    Frames(2);
    auto* popup = shell.ui->SlotAs<SettingsPopupController>(UIKind::SettingsPopup);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->soundSwitch->isOn);
    EXPECT_FALSE(popup->musicSwitch->isOn);
    popup->soundSwitch->Toggle();
    EXPECT_EQ(Db().GetSoundStatus(), 0);
    popup->soundSwitch->Toggle();
    EXPECT_EQ(Db().GetSoundStatus(), 1);
    EXPECT_TRUE(shell.sound->CheckPlayingSound("Tap"));  // even with the music off
    popup->musicSwitch->Toggle();
    EXPECT_EQ(Db().GetMusicStatus(), 1);
    popup->musicSwitch->Toggle();
    EXPECT_EQ(Db().GetMusicStatus(), 0);
    EXPECT_FALSE(shell.sound->CheckPlayingSound("Tap"));  // music off silences every sound
}

TEST_F(SettingsPopupsTest, TheRatingPopupMarksItselfShownAndOnlyTheFifthStarOpensTheStore) {
    // Stars count from 0, so 3 is the fourth and 4 the fifth, and `star + 1` are lit.
    for (int star : {3, 4}) {
        // Reset on each pass, so the check below proves that this showing set it.
        Db().SetRateViewStatus(false);
        shell.ui->SpawnRateView();
        Frames(30);
        auto* rate = shell.ui->SlotAs<RateView>(UIKind::RateView);
        ASSERT_NE(rate, nullptr);
        EXPECT_TRUE(Db().GetRateViewStatus());
        EXPECT_EQ(rate->StarsLit(), 0);
        // Starts after the popup is up, so only what the tap logs is counted.
        LogCapture logs;
        rate->OnClickStars(star);
        EXPECT_EQ(rate->StarsLit(), star + 1);
        EXPECT_EQ(logs.Count(eng::LogLevel::Info, RateView::kStoreUrl), star == 4 ? 1 : 0);
        Frames(30);
        EXPECT_FALSE(rate->Owner()->ActiveSelf()) << star;  // closed either way
    }
}

TEST_F(SettingsPopupsTest, TheRatingPopupIsOfferedOnceFromTheConfiguredPlay) {
    auto& store = plat::PreferenceStore::Default();
    // The offer waits for the third completed play. The calls below bring the count to 1 (popup
    // off), 2 (too early), 3 (offered) and 4 (already shown).
    store.SetInt("rating_location", 3);
    store.SetInt("rating_popup", 0);
    EXPECT_FALSE(RateView::OfferAfterCompletedPlay());
    EXPECT_EQ(Db().GetCountCompletedProcess(), 1);  // counted even with the popup off
    store.SetInt("rating_popup", 1);
    EXPECT_FALSE(RateView::OfferAfterCompletedPlay());
    EXPECT_TRUE(RateView::OfferAfterCompletedPlay());  // the third play
    Frames(30);
    auto* rate = shell.ui->SlotAs<RateView>(UIKind::RateView);
    ASSERT_NE(rate, nullptr);
    // Closed without choosing a star, and still the offer does not come back.
    rate->OnClickClose();
    Frames(30);
    EXPECT_FALSE(RateView::OfferAfterCompletedPlay());  // never again
    EXPECT_EQ(Db().GetCountCompletedProcess(), 4);
}
