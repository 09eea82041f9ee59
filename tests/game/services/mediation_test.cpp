// Interstitials (interval, counters, events), rewarded outcomes, and the return to the app.
#include <gtest/gtest.h>

#include "game/data/data_base_manager.h"
#include "game/services/qf_data.h"
#include "game/services/service_hooks.h"
#include "game/services/services_fixture.h"
#include "platform/log_capture.h"
#include "platform/preference_store.h"
#include "platform/sdk/ad_network.h"

using namespace pellavine;
using QuenfoldSDK::Interstitials;
using QuenfoldSDK::MediationManager;
using QuenfoldSDK::QF_Data;
using servicestest::ServicesTest;

namespace {

// Each test starts with ads allowed, an interstitial and a rewarded video loaded, and app-open and
// collapsible ads switched off, so what shows full screen comes from the test itself.
class MediationTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Server({{"hien_qc", true},
                {"ads_interval", 30},
                {"resume_ads", true},
                {"show_loading_resume_inter", false},
                {"show_open_ads", false},
                {"show_collapsible_banner", false}});
        DataBaseManager::Instance()->SetTutId(2);  // past the guide: returns may show ads
        StartServices();
        ASSERT_TRUE(Until([&] { return Inter()->_isInit && Inter()->IsReady(); }));
        ASSERT_TRUE(Until([&] { return Mediation()->Reward()->IsAvailable(); }));
        // Replaces the hook that offers a return ad with a counter, so tests see that the return
        // check passed without an ad opening.
        QuenfoldSDK::ServiceHooks::showResumeAds = [this] { ++resumeOffers; };
    }
    Interstitials* Inter() { return Mediation()->Inter(); }
    // Shows an ordinary (or return) interstitial and closes it once it may be closed.
    void WatchInterstitial(bool isResume, std::vector<bool>* results = nullptr) {
        // The callback runs frames later, when the ad closes, so it holds the caller's pointer,
        // which may be null when the outcome does not matter.
        Mediation()->ShowInterstitials(isResume, [results](bool ok) {
            if (results) results->push_back(ok);
        });
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(Until([&] { return ads->CanClose(); }));
        ads->Close();
        ASSERT_TRUE(Until([&] { return Inter()->IsReady(); }));  // the next one loads
    }
    void LoseFocusFor(double seconds) {
        engine.SendApplicationFocus(false);
        Seconds(seconds);
        engine.SendApplicationFocus(true);
        Seconds(0.5);  // the return check waits 0.2 s
    }
    int resumeOffers = 0;
};

}  // namespace

TEST_F(MediationTest, ASecondInterstitialWithinTheIntervalIsRefusedButAReturnOneShows) {
    // One second past the 30 s interval, so the first ad is allowed.
    Inter()->_timeInter = 31;
    std::vector<bool> first;
    WatchInterstitial(false, &first);
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_LT(Inter()->_timeInter, 1.0f);  // reset by the close

    LogCapture logs;
    int calls = 0;
    // A refused request drops its callback altogether: calls stays 0, and the caller is not told
    // false. Code that waits for this callback would wait forever.
    Mediation()->ShowInterstitials(false, [&](bool) { ++calls; });
    Seconds(1);
    EXPECT_EQ(logs.Count(eng::LogLevel::Info, "Interstitial threshold not reacherd"), 1);
    EXPECT_FALSE(ads->FullScreenShowing());
    EXPECT_EQ(calls, 0);

    std::vector<bool> resumed;
    // The timer is still far below 30 here; a return interstitial does not look at it.
    WatchInterstitial(true, &resumed);
    EXPECT_EQ(resumed, std::vector<bool>{true});
    // The two ads that showed count, the refused request does not.
    EXPECT_EQ(Count("attribution", "af_inters_displayed"), 2);
}

TEST_F(MediationTest, TheIntervalCountsScaledTime) {
    Inter()->_timeInter = 0;
    engine.GetTime().timeScale = 0;
    // Longer than the whole interval, yet with the time scale at 0 the timer must not move.
    Seconds(40);
    EXPECT_FLOAT_EQ(Inter()->_timeInter, 0);
    engine.GetTime().timeScale = 1;
    Seconds(2);
    EXPECT_NEAR(Inter()->_timeInter, 2, 0.05);
}

TEST_F(MediationTest, TheTwentyFirstInterstitialHasNoCountEvent) {
    // Starts one short of the milestone: the first ad makes the counter 20 and sends the numbered
    // event, the second makes it 21 and sends only the plain one.
    QF_Data::SetAFInterDisplayedTime(19);
    for (int i = 0; i < 2; ++i) {
        Inter()->_timeInter = 31;
        WatchInterstitial(false);
    }
    EXPECT_EQ(QF_Data::AFInterDisplayedTime(), 21);
    EXPECT_EQ(Count("attribution", "af_inters_displayed_20_times"), 1);
    EXPECT_EQ(Count("attribution", "af_inters_displayed_21_times"), 0);
    EXPECT_EQ(Count("attribution", "af_inters_displayed"), 2);
}

TEST_F(MediationTest, AnInterstitialThatFailsToShowReportsFalseAndKeepsTheCallback) {
    // Set after SetUp has loaded an ad, so it is the showing that fails, not the loading.
    plat::sdk::SimSettings::Current().ads = plat::sdk::AdFill::Fail;
    Inter()->_timeInter = 31;
    std::vector<bool> results;
    Mediation()->ShowInterstitials(false, [&](bool ok) { results.push_back(ok); });
    // The flag goes up as soon as the show is asked for and must come down again on failure, not
    // only on a normal close.
    EXPECT_TRUE(Mediation()->IsShowingAds);
    Seconds(0.5);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(Mediation()->IsShowingAds);
    EXPECT_TRUE(static_cast<bool>(Inter()->_callBack));
}

// The house video pays when it has run for its five seconds; leaving it earlier pays nothing.
TEST_F(MediationTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    for (bool watch : {true, false}) {
        // The first round uses up the loaded video, so the second has to wait for the next one.
        ASSERT_TRUE(Until([&] { return Mediation()->Reward()->IsAvailable(); }));
        std::vector<bool> results;
        Mediation()->ShowRewarded([&](bool earned) { results.push_back(earned); });
        ASSERT_TRUE(ads->FullScreenShowing());
        Seconds(watch ? pellavine::HouseAds::kRewardedSeconds + 0.2 : 2.0);
        ads->Close();
        Frame();
        EXPECT_EQ(results, std::vector<bool>{watch}) << watch;
        EXPECT_FALSE(Mediation()->IsShowingAds);
    }
    // Both videos count as displayed, also the one left after 2 s that paid nothing.
    EXPECT_EQ(Count("attribution", "af_rewarded_ad_displayed"), 2);
}

TEST_F(MediationTest, AVideoClosedBeforeItsRewardEventReportsFalseThenTrue) {
    std::vector<bool> results;
    Mediation()->ShowRewarded([&](bool earned) { results.push_back(earned); });
    auto* r = Mediation()->Reward();
    // Calls the handlers directly to force the late order. The close reports false but keeps the
    // callback, so the reward event can still report true: a caller must cope with two calls.
    r->RewardedVideoOnAdClosedEvent();
    r->RewardedVideoOnAdRewardedEvent();
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

TEST_F(MediationTest, OnlyABriefLossOfFocusLeadsToTheReturnCheck) {
    // This flag is static and would suppress the return check, so the test clears it first.
    MediationManager::IsSkipResumeAds = false;
    LoseFocusFor(0.2);
    EXPECT_EQ(resumeOffers, 1);
    LoseFocusFor(0.6);  // the app kept running under an overlay
    EXPECT_EQ(resumeOffers, 1);
    // A long absence must not switch the check off for later, shorter ones.
    LoseFocusFor(0.1);
    EXPECT_EQ(resumeOffers, 2);
}

TEST_F(MediationTest, ABannerClickSkipsTheNextReturnOnly) {
    MediationManager::IsSkipResumeAds = false;
    // The handler is called directly, standing for a tap on the banner. The first return uses up
    // the skip, so the second one is offered an ad again.
    Mediation()->BannerAd()->BannerOnAdClickedEvent();
    LoseFocusFor(0.1);  // back from the advertiser's page
    EXPECT_EQ(resumeOffers, 0);
    LoseFocusFor(0.1);
    EXPECT_EQ(resumeOffers, 1);
}

TEST_F(MediationTest, PaidImpressionsAreReportedAsAnalyticsAndRevenue) {
    Inter()->_timeInter = 31;
    WatchInterstitial(false);
    // At least one, as other formats such as the banner may report paid impressions too.
    EXPECT_GE(Count("analytics", "ad_impression"), 1);
    EXPECT_GE(Count("ad_revenue", "house_mediation"), 1);
}
