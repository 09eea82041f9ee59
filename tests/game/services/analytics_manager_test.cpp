// Start-up of the services: the network wait, the held events, the cache of remote values, the
// session milestones and which ad formats start.
#include <gtest/gtest.h>

#include "game/data/data_base_manager.h"
#include "game/services/ad_banner.h"
#include "game/services/qf_data.h"
#include "game/services/sdk_manager.h"
#include "game/services/services_fixture.h"
#include "platform/log_capture.h"
#include "platform/preference_store.h"

using namespace pellavine;
using QuenfoldSDK::AnalyticsManager;
using QuenfoldSDK::DATA_TYPE;
using QuenfoldSDK::QF_Data;
using QuenfoldSDK::QF_RemoteConfig;
using QuenfoldSDK::RemoteConfigData;
using QuenfoldSDK::SDKManager;
using servicestest::ServicesTest;

namespace {

std::unique_ptr<QF_RemoteConfig> Declare(
    std::initializer_list<std::tuple<const char*, DATA_TYPE, const char*>> keys) {
    auto cfg = std::make_unique<QF_RemoteConfig>();
    for (const auto& [name, type, def] : keys) cfg->Add(RemoteConfigData{name, type, def});
    return cfg;
}

}  // namespace

TEST_F(ServicesTest, AFirstLaunchOfflineHoldsEventsAndReadsDefaultsThenFetchesOnceOnline) {
    plat::Network::SetOverride(false);
    Server({{"ads_interval", 45}, {"hien_qc", false}});
    StartServices();
    SDKManager::AddTrackingEvent("first");
    Seconds(3);
    SDKManager::PushAttributionEvent("second");
    SDKManager::AddTrackingEvent("third");
    EXPECT_FALSE(AnalyticsManager::IsReady);
    EXPECT_EQ(QF_Data::GetIntData("ads_interval"), 30);  // the declared default
    EXPECT_TRUE(Sent("analytics").empty());

    plat::Network::SetOverride(true);
    ASSERT_TRUE(Until([&] { return Analytics()->cachePasses == 1; }));
    EXPECT_TRUE(AnalyticsManager::IsReady);
    const auto analytics = Sent("analytics");
    ASSERT_GE(analytics.size(), 2u);
    EXPECT_EQ(analytics[0], "first");
    EXPECT_EQ(analytics[1], "third");
    EXPECT_EQ(Sent("attribution").front(), "second");
    EXPECT_EQ(QF_Data::GetIntData("ads_interval"), 45);
    EXPECT_FALSE(QF_Data::GetBoolData("hien_qc"));
    // The ad gate is off: the first loading ends with its minimum time, no network starts.
    ASSERT_TRUE(Until([&] { return !loading->ends.empty(); }));
    EXPECT_EQ(loading->ends, std::vector<bool>{true});
    EXPECT_FALSE(Mediation()->Reward()->_isInit);
}

// Each declared key is cached as its type reads the server's value; a key the server lacks is
// cached empty, replacing the default.
TEST_F(ServicesTest, FetchedValuesAreCachedAsTheirDeclaredType) {
    QF_Data::SetRemoteConfig(Declare({{"ads_interval", DATA_TYPE::NUMBER, "30"},
                                      {"neg", DATA_TYPE::NUMBER, "5"},
                                      {"flag", DATA_TYPE::BOOLEAN, "true"},
                                      {"two", DATA_TYPE::NUMBER, "0"},
                                      {"missing_n", DATA_TYPE::NUMBER, "7"},
                                      {"missing_b", DATA_TYPE::BOOLEAN, "true"},
                                      {"missing_s", DATA_TYPE::STRING, "text"},
                                      {"hien_qc", DATA_TYPE::BOOLEAN, "false"}}));
    Server({{"ads_interval", 30.7}, {"neg", -2.9}, {"flag", "TRUE"}, {"two", 2}});
    EXPECT_EQ(QF_Data::GetIntData("missing_n"), 7);
    EXPECT_EQ(QF_Data::GetStringData("missing_s"), "text");
    StartServices();
    ASSERT_TRUE(Until([&] { return Analytics()->cachePasses == 1; }));
    EXPECT_EQ(QF_Data::GetIntData("ads_interval"), 30);
    EXPECT_EQ(QF_Data::GetIntData("neg"), -2);  // toward zero
    EXPECT_TRUE(QF_Data::GetBoolData("flag"));
    EXPECT_EQ(QF_Data::GetIntData("two"), 2);
    EXPECT_FALSE(QF_Data::GetBoolData("two"));  // true only for exactly 1
    EXPECT_EQ(QF_Data::GetIntData("missing_n"), 0);
    EXPECT_FALSE(QF_Data::GetBoolData("missing_b"));
    EXPECT_EQ(QF_Data::GetStringData("missing_s"), "");
    EXPECT_TRUE(plat::PreferenceStore::Default().HasKey("missing_s"));
}

TEST_F(ServicesTest, BooleanDefaultsReadTrueOnlyForTheWordTrue) {
    QF_Data::SetRemoteConfig(Declare({{"caps", DATA_TYPE::BOOLEAN, "TRUE"},
                                      {"one", DATA_TYPE::BOOLEAN, "1"},
                                      {"spaced", DATA_TYPE::BOOLEAN, " true"}}));
    EXPECT_TRUE(QF_Data::GetBoolData("caps"));
    EXPECT_FALSE(QF_Data::GetBoolData("one"));
    EXPECT_FALSE(QF_Data::GetBoolData("spaced"));
    for (int stored : {1, 2, -1, 0}) {
        plat::PreferenceStore::Default().SetInt("one", stored);
        EXPECT_EQ(QF_Data::GetBoolData("one"), stored == 1) << stored;
    }
}

// Which formats the ad start-up uses, from the launch count and the remote switches.
TEST_F(ServicesTest, AppOpenAdsOnTheFirstLaunchOnlyWhenAllowed) {
    struct Case {
        int opens;
        bool firstOpen, openAds, expected;
    };
    const Case cases[] = {{1, false, true, false},
                          {1, true, true, true},
                          {2, false, true, true},
                          {5, true, false, false}};
    StartServices();
    Frame();
    auto& store = plat::PreferenceStore::Default();
    for (const Case& c : cases) {
        store.SetInt("open_app_times", c.opens);
        store.SetInt("show_open_ads_first_open", c.firstOpen);
        store.SetInt("show_open_ads", c.openAds);
        Analytics()->CheckAdsRemoteConfig();
        EXPECT_EQ(Analytics()->isShowAOA, c.expected) << c.opens << c.firstOpen << c.openAds;
    }
}

TEST_F(ServicesTest, WithBothAppOpenAndCollapsibleOffTheLoadingEndsWithItsMinimumTime) {
    Server({{"hien_qc", true}, {"show_open_ads", false}, {"show_collapsible_banner", false}});
    StartServices();
    ASSERT_TRUE(Until([&] { return !loading->ends.empty(); }));
    EXPECT_EQ(loading->ends, std::vector<bool>{true});
    // The mediation banner starts once mediation is up, as the collapsible one is off.
    ASSERT_TRUE(Until([&] { return Mediation()->BannerAd()->_isInit; }));
}

TEST_F(ServicesTest, WithTheCollapsibleBannerOnTheMediationBannerNeverStarts) {
    Server({{"hien_qc", true},
            {"show_open_ads", false},
            {"show_collapsible_banner", true},
            {"collap_interval", 20},
            {"collapsible_banner_reload_time", 15}});
    StartServices();
    ASSERT_TRUE(Until([&] { return QuenfoldSDK::AdBanner::Instance()->Visible(); }));
    EXPECT_TRUE(Mediation()->Inter()->_isInit);
    EXPECT_FALSE(Mediation()->BannerAd()->_isInit);
    EXPECT_TRUE(loading->ends.empty());  // left to the loading screen's own time-out
}

TEST_F(ServicesTest, SessionMilestonesCountScaledTime) {
    Server({{"hien_qc", false}});
    StartServices();
    // Past the consent step, which sets the time scale back to 1 when it is done.
    ASSERT_TRUE(Until([&] { return !loading->ends.empty(); }));
    engine.GetTime().timeScale = 0;  // the no-connection dialog, the consent form, an app-open ad
    for (int i = 0; i < 3 * 60 * 4; ++i) Frame(0.25);
    EXPECT_EQ(Count("analytics", "session_2m"), 0);
    engine.GetTime().timeScale = 1;
    for (int i = 0; i < 2 * 60 * 4 + 4; ++i) Frame(0.25);
    EXPECT_EQ(Count("analytics", "session_2m"), 1);
    EXPECT_EQ(Count("analytics", "session_5m"), 0);
}

// The app-open ad shows only over the first loading, freezes the game while up, and closing it
// ends the loading at once.
TEST_F(ServicesTest, TheAppOpenAdOverTheFirstLoadingEndsItWhenClosed) {
    plat::PreferenceStore::Default().SetInt("open_app_times", 2);
    Server({{"hien_qc", true}, {"show_open_ads", true}, {"show_collapsible_banner", false}});
    shell.ui->isFirstLoading = true;
    StartServices();
    ASSERT_TRUE(Until([&] { return ads->FullScreenShowing(); }));
    Frame();
    EXPECT_EQ(ads->FullScreenFormat(), plat::sdk::AdFormat::AppOpen);
    EXPECT_FLOAT_EQ(engine.GetTime().timeScale, 0);
    ASSERT_TRUE(Until([&] { return ads->CanClose(); }));
    QuenfoldSDK::MediationManager::IsSkipResumeAds = false;
    ads->Close();
    EXPECT_EQ(loading->ends, std::vector<bool>{false});
    EXPECT_TRUE(QuenfoldSDK::MediationManager::IsSkipResumeAds);
    EXPECT_FLOAT_EQ(engine.GetTime().timeScale, 1);
}

TEST_F(ServicesTest, AnAppOpenAdLoadedAfterTheFirstLoadingIsNeverShown) {
    plat::PreferenceStore::Default().SetInt("open_app_times", 2);
    Server({{"hien_qc", true}, {"show_open_ads", true}, {"show_collapsible_banner", false}});
    shell.ui->isFirstLoading = false;
    LogCapture logs;
    StartServices();
    ASSERT_TRUE(
        Until([&] { return logs.Count(eng::LogLevel::Info, "Loading done, cancel AOA") > 0; }));
    Seconds(1);
    EXPECT_FALSE(ads->FullScreenShowing());
    EXPECT_TRUE(loading->ends.empty());
}
