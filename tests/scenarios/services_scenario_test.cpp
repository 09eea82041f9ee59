// The services in the whole game: rewarded videos through the pose list, the ad-loading cover
// before an interstitial, the consent form, the settings popup's MREC, and the network dropping
// mid-game behind the no-connection dialog. Each run leaves pictures in build/shots.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/button.h"
#include "game/ads/house_ads.h"
#include "game/home/pose_item_controller.h"
#include "game/home/pose_tab.h"
#include "game/screens/popup_widgets.h"
#include "game/screens/settings_popups.h"
#include "game/services/ad_banner.h"
#include "game/services/ad_formats.h"
#include "game/services/mediation_manager.h"
#include "scenarios/home_fixture.h"

using QuenfoldSDK::MediationManager;

namespace {

// Tests drive the game through the driver and read the results from the database, the mediation
// manager and the HouseAds layer. The database and mediation helpers work on singletons, so they
// are used only after Boot.
class ServicesScenarioTest : public hometest::HomeTest {
  protected:
    // Home past the guide on a 540 x 960 device, with the rewarded video loaded.
    bool ReachHomeWithAds() {
        if (!Boot(540, 960)) return false;
        // Set before home appears, so that the guide is already behind the player when the screen
        // opens.
        Db().SetTutId(2);
        UI()->EndFirstLoading(false);
        // A negative result means the 400 steps ran out before home was showing with the curtain
        // gone.
        if (StepUntil(
                [&] { return UI()->IsShowing(UIKind::HomeScreen) && !Curtain()->IsLoading(); },
                400) < 0)
            return false;
        return StepUntil([&] { return Mediation()->Reward()->IsAvailable(); }, 600) > 0;
    }
    DataBaseManager& Db() { return *DataBaseManager::Instance(); }
    MediationManager* Mediation() { return MediationManager::Instance(); }
    HouseAds* Ads() { return driver->GetEngine().FindObjectOfType<HouseAds>(true); }
    void Shot(const std::string& name) {
        std::filesystem::create_directories(shots);
        // ASSERT leaves only this helper, so a failed picture marks the test as failed but its
        // remaining steps still run.
        ASSERT_TRUE(driver->Screenshot((shots / name).string()));
    }
    // Opens the pose list and taps the locked pose 2 (it asks for a video).
    void AskForPoseTwo() {
        // The 30 steps give the list time to open before the tap. The null check on the tab ends
        // only this helper, which is why callers assert straight afterwards that an ad is showing.
        Home()->poseBtn->Click();
        driver->Step(30);
        PoseTab* tab = Home()->poseTab.Get();
        ASSERT_NE(tab, nullptr);
        tab->Item(2)->myBtn->Click();
        driver->Step();
    }
    HomeScreen* Home() const { return UI()->SlotAs<HomeScreen>(UIKind::HomeScreen); }

    std::filesystem::path shots = std::filesystem::path(PV_TEST_BIN_DIR) / "shots";
};

}  // namespace

TEST_F(ServicesScenarioTest, ARewardedVideoWatchedToTheEndUnlocksThePose) {
    ASSERT_TRUE(ReachHomeWithAds());
    AskForPoseTwo();
    ASSERT_TRUE(Ads()->FullScreenShowing());
    EXPECT_TRUE(Mediation()->IsShowingAds);
    driver->Advance(2.5);
    Shot("services_rewarded_mid.png");
    EXPECT_FALSE(Db().GetUnlockedPose(2));  // not before the end
    // Together with the 2.5 s above, this ends 0.2 s past the video's full length, whatever
    // kRewardedSeconds is.
    driver->Advance(HouseAds::kRewardedSeconds - 2.5 + 0.2);
    // The pose is paid when the video reaches its end, before the close button is tapped.
    EXPECT_TRUE(Db().GetUnlockedPose(2));
    ASSERT_TRUE(driver->Tap("HouseAdsLayer/HouseAd/CloseButton"));
    driver->Step();
    EXPECT_FALSE(Ads()->FullScreenShowing());
    EXPECT_FALSE(Mediation()->IsShowingAds);
    // The notice belongs to the unpaid case; the test that closes the video early expects it to be
    // up.
    EXPECT_FALSE(UI()->noAdsNotice->ActiveSelf());
    // The pose is not only unlocked but also selected.
    EXPECT_EQ(Home()->poseTab->currentPoseId, 2);
}

TEST_F(ServicesScenarioTest, ARewardedVideoClosedEarlyPaysNothing) {
    ASSERT_TRUE(ReachHomeWithAds());
    AskForPoseTwo();
    ASSERT_TRUE(Ads()->FullScreenShowing());
    // 3 s must stay short of kRewardedSeconds for this to count as closing early.
    driver->Advance(3);
    ASSERT_TRUE(driver->Tap("HouseAdsLayer/HouseAd/CloseButton"));
    driver->Step();
    EXPECT_FALSE(Ads()->FullScreenShowing());
    EXPECT_FALSE(Db().GetUnlockedPose(2));
    EXPECT_TRUE(UI()->noAdsNotice->ActiveSelf());
    driver->Advance(3);
    EXPECT_FALSE(Db().GetUnlockedPose(2));  // nothing arrives later either
}

TEST_F(ServicesScenarioTest, TheCoverLeadsToAnInterstitialAndTheBannerComesBack) {
    ASSERT_TRUE(ReachHomeWithAds());
    auto* inter = Mediation()->Inter();
    // Waiting for readiness first means that a refusal below comes from the click count or the
    // interval, not from an ad that has not loaded.
    ASSERT_TRUE(StepUntil([&] { return inter->_isInit && inter->IsReady(); }, 600) > 0);
    auto* banner = QuenfoldSDK::AdBanner::Instance();
    ASSERT_TRUE(StepUntil([&] { return banner->Visible(); }, 600) > 0);
    Shot("services_banner.png");

    UI()->ShowSpamAds();  // the first tab changes never show one
    EXPECT_FALSE(UI()->IsInteAdsLoadingActive());
    // Raises the tab count past the first refusal, while the zeroed timer still blocks the ad, so
    // this call tests the interval alone.
    Db().SetAmountClickTab(2);
    inter->_timeInter = 0;
    UI()->ShowSpamAds();  // within the interval
    EXPECT_FALSE(UI()->IsInteAdsLoadingActive());

    // The timer is the only value the test changes before this call, which now goes through.
    inter->_timeInter = 31;
    UI()->ShowSpamAds();
    EXPECT_TRUE(UI()->IsInteAdsLoadingActive());
    // The banner goes as soon as the cover is up and returns once the interstitial is closed.
    EXPECT_FALSE(banner->Visible());
    ASSERT_GT(StepUntil([&] { return Ads()->FullScreenShowing(); }, 120), 0);
    driver->Step();
    EXPECT_FALSE(UI()->IsInteAdsLoadingActive());  // taken down as the ad opened
    driver->Advance(1);
    Shot("services_interstitial.png");
    EXPECT_FALSE(Ads()->CanClose());  // the countdown runs first
    // Added to the 1 s already spent, this passes the countdown, so the tap below finds a button
    // that works.
    driver->Advance(HouseAds::kInterstitialCloseAfter);
    ASSERT_TRUE(driver->Tap("HouseAdsLayer/HouseAd/CloseButton"));
    driver->Step();
    EXPECT_TRUE(banner->Visible());
    // Showing the ad restarted the interval: the timer was set to 31 and is now close to zero.
    EXPECT_LT(inter->_timeInter, 0.5f);
}

TEST_F(ServicesScenarioTest, TheSettingsPopupCarriesATopMrec) {
    ASSERT_TRUE(ReachHomeWithAds());
    // The MREC is waited for only after the second network reports ready, so the short wait of 120
    // steps covers just the popup.
    ASSERT_TRUE(StepUntil([&] { return Mediation()->SecondAdNetworkIsReady; }, 600) > 0);
    UI()->SpawnSettingsPopup();
    ASSERT_GT(StepUntil([&] { return Mediation()->MrecVisible(); }, 120), 0);
    driver->Advance(0.5);
    Shot("services_settings_mrec.png");
    auto* popup = UI()->SlotAs<SettingsPopupController>(UIKind::SettingsPopup);
    ASSERT_NE(popup, nullptr);
    popup->musicSwitch->Toggle();  // off
    // The switch writes the setting at once, while the popup is still open.
    EXPECT_EQ(Db().GetMusicStatus(), 0);
    popup->ClosePopup(nullptr);
    driver->Step();
    EXPECT_FALSE(Mediation()->MrecVisible());
}

TEST_F(ServicesScenarioTest, ARequiredConsentFormHoldsTheAdsUntilAnswered) {
    // Has to be set before Boot, since the consent form comes up during start-up. The test also
    // boots directly, because ReachHomeWithAds waits for a loaded video and the ads are held back
    // here.
    plat::sdk::SimSettings::Current().consent = plat::sdk::ConsentMode::Required;
    ASSERT_TRUE(Boot(540, 960));
    ASSERT_GT(StepUntil([&] { return Ads()->ConsentFormShowing(); }, 600), 0);
    driver->Step(2);
    EXPECT_FLOAT_EQ(app->GetEngine().GetTime().timeScale, 0);
    Shot("services_consent.png");
    driver->Advance(2);
    // Two more seconds with the form open and rewarded ads are still not initialised.
    EXPECT_FALSE(Mediation()->Reward()->_isInit);
    ASSERT_TRUE(driver->Tap("HouseAdsLayer/ConsentForm/Panel/AcceptButton"));
    // Checked without a step in between: accepting restores the time scale and starts the ads
    // within the tap itself.
    EXPECT_FLOAT_EQ(app->GetEngine().GetTime().timeScale, 1);
    EXPECT_TRUE(Mediation()->Reward()->_isInit);
}

TEST_F(ServicesScenarioTest, TheNetworkDroppingMidGameFreezesItBehindTheDialog) {
    ASSERT_TRUE(ReachHomeWithAds());
    auto* inter = Mediation()->Inter();
    ASSERT_TRUE(StepUntil([&] { return inter->_isInit; }, 600) > 0);
    const std::string dialog = "TopLayer/NoInternetDialog";
    EXPECT_FALSE(driver->Active(dialog));

    plat::Network::SetOverride(false);
    driver->Step();
    EXPECT_TRUE(driver->Active(dialog));
    EXPECT_FLOAT_EQ(app->GetEngine().GetTime().timeScale, 0);
    // The interstitial timer runs on scaled time, so at scale 0 it must read the same after 3 s.
    const float frozen = inter->_timeInter;
    driver->Advance(3);
    EXPECT_FLOAT_EQ(inter->_timeInter, frozen);
    Shot("services_no_connection.png");
    // Emptied so that the count below covers only this tap.
    log.Clear();
    ASSERT_TRUE(driver->Tap(dialog + "/Content/ConnectButton"));
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "android.settings.WIFI_SETTINGS"), 1);
    // Opening the settings does not dismiss the dialog; it goes only when the network is back, and
    // then without another tap.
    EXPECT_TRUE(driver->Active(dialog));

    plat::Network::SetOverride(true);
    driver->Step();
    EXPECT_FALSE(driver->Active(dialog));
    EXPECT_FLOAT_EQ(app->GetEngine().GetTime().timeScale, 1);
    driver->Advance(1);
    // One second passes; asking for more than 0.5 proves that the timer runs again without
    // depending on exact steps.
    EXPECT_GT(inter->_timeInter, frozen + 0.5f);
}
