// Service calls before the services have started: events held then written in order, a
// rewarded request that only shows the notice, the MREC wait.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/screens/shell_fixture.h"
#include "game/services/mediation_manager.h"
#include "game/services/sdk_manager.h"
#include "game/services/service_event_log.h"
#include "game/services/service_hooks.h"
#include "platform/log_capture.h"
#include "platform/network.h"

using namespace pellavine;

using QuenfoldSDK::MediationManager;
using QuenfoldSDK::SDKManager;
using QuenfoldSDK::ServiceEventLog;
using shelltest::ShellTest;

namespace {

std::vector<nlohmann::json> ReadLines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
}

class ServiceCallsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        ServiceEventLog::Get().SetFilePath(dir / "events.jsonl");
        Frame();
    }
};

}  // namespace

TEST_F(ServiceCallsTest, EventsAreHeldInOrderThenWrittenInThatOrder) {
    LogCapture logs;
    SDKManager::AddTrackingEvent("start_doll_1");
    Frame();
    SDKManager::PushAttributionEvent("completed_level_1");
    SDKManager::AddTrackingEvent("finish_head");
    SDKManager::PushAttributionEvent("af_custom", {{"k", "v"}});
    EXPECT_EQ(logs.Count(eng::LogLevel::Info, "====> Quenfold SDK: af_sendEvent completed_level_1"),
              1);
    EXPECT_EQ(logs.Count(eng::LogLevel::Info, "af_sendEvent af_custom"), 0);

    auto& log = ServiceEventLog::Get();
    EXPECT_EQ(log.Held().size(), 4u);
    EXPECT_TRUE(ReadLines(log.FilePath()).empty());  // nothing sent yet

    log.SetServicesReady();
    SDKManager::AddTrackingEvent("finish_body");
    const auto lines = ReadLines(log.FilePath());
    ASSERT_EQ(lines.size(), 5u);
    const char* names[] = {"start_doll_1", "completed_level_1", "finish_head", "af_custom",
                           "finish_body"};
    const char* kinds[] = {"analytics", "attribution", "analytics", "attribution", "analytics"};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["seq"], i + 1);
        EXPECT_EQ(lines[i]["event"], names[i]);
        EXPECT_EQ(lines[i]["kind"], kinds[i]);
    }
    EXPECT_EQ(lines[3]["values"]["k"], "v");
    EXPECT_TRUE(lines[1]["values"].empty());
    EXPECT_LT(lines[0]["time"].get<double>(),
              lines[1]["time"].get<double>());  // logged a frame apart
    EXPECT_TRUE(log.Held().empty());
    EXPECT_EQ(logs.Count(eng::LogLevel::Info, "Firebase log: finish_head"), 1);
}

// Services that never come up must not grow the held queue without end: the oldest go, the
// newest are kept in order, and one warning says so.
TEST_F(ServiceCallsTest, HeldEventsAreCappedDroppingTheOldestWithOneWarning) {
    LogCapture logs;
    auto& log = ServiceEventLog::Get();
    const size_t extra = 250;
    auto name = [](size_t i) {
        std::string n = "e";
        n += std::to_string(i);
        return n;
    };
    for (size_t i = 0; i < ServiceEventLog::kMaxHeld + extra; ++i) {
        SDKManager::AddTrackingEvent(name(i));
    }
    ASSERT_EQ(log.Held().size(), ServiceEventLog::kMaxHeld);
    EXPECT_EQ(log.DroppedCount(), extra);
    EXPECT_EQ(log.Held().front().name, name(extra));
    EXPECT_EQ(log.Held().back().name, name(ServiceEventLog::kMaxHeld + extra - 1));
    EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "dropping the oldest"), 1);

    log.SetServicesReady();
    const auto lines = ReadLines(log.FilePath());
    ASSERT_EQ(lines.size(), ServiceEventLog::kMaxHeld);
    EXPECT_EQ(lines.front()["event"], name(extra));
}

TEST_F(ServiceCallsTest, AnUnwritableEventsFileWarnsOnceAndTheGameGoesOn) {
    auto& log = ServiceEventLog::Get();
    log.SetFilePath(dir / "no/such/folder/events.jsonl");
    log.SetServicesReady();
    LogCapture logs;
    SDKManager::AddTrackingEvent("a");
    SDKManager::AddTrackingEvent("b");
    EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "cannot write"), 1);
    EXPECT_EQ(log.SentCount(), 2u);
}

// Values come from outside too (remote settings, ad networks): bytes that are not UTF-8 text
// must not make a line no reader can take. Good text passes as it is; each bad byte is U+FFFD.
TEST_F(ServiceCallsTest, ValuesThatAreNotUtf8StillMakeJsonLines) {
    auto& log = ServiceEventLog::Get();
    log.SetServicesReady();
    LogCapture logs;
    const std::string bad = "\xEF\xBF\xBD";
    const struct {
        const char* in;
        std::string out;
    } cases[] = {
        {"caf\xC3\xA9 \xE2\x9C\xBF \xF0\x9F\x91\x97", "caf\xC3\xA9 \xE2\x9C\xBF \xF0\x9F\x91\x97"},
        {"a\xFF"
         "b",
         "a" + bad + "b"},                            // never in UTF-8
        {"\x80", bad},                                // a continuation alone
        {"cut\xE2\x9C", "cut" + bad + bad},           // cut mid-character
        {"\xC0\xAF", bad + bad},                      // overlong '/'
        {"\xED\xA0\x80", bad + bad + bad},            // a surrogate
        {"\xF4\x90\x80\x80", bad + bad + bad + bad},  // past U+10FFFF
    };
    for (const auto& c : cases) SDKManager::PushAttributionEvent("af_text", {{"v", c.in}});
    SDKManager::PushAttributionEvent("af_\xFF", {{"k\xC3", "v"}});
    const auto lines = ReadLines(log.FilePath());  // each line parses
    ASSERT_EQ(lines.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(lines[i]["values"]["v"], cases[i].out) << "case " << i;
    }
    EXPECT_EQ(lines.back()["event"], "af_" + bad);
    EXPECT_EQ(lines.back()["values"]["k" + bad], "v");
    EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "not UTF-8"), 1);
}

TEST_F(ServiceCallsTest, ARewardedRequestBeforeMediationShowsTheNoticeAndNeverCallsBack) {
    int calls = 0;
    MediationManager::Instance()->ShowRewarded([&](bool) { ++calls; });
    ASSERT_TRUE(shell.ui->noAdsNotice);
    EXPECT_TRUE(shell.ui->noAdsNotice->ActiveSelf());
    Seconds(0.9);
    EXPECT_TRUE(shell.ui->noAdsNotice->ActiveSelf());
    Seconds(0.2);
    EXPECT_FALSE(shell.ui->noAdsNotice->ActiveSelf());  // 1 s of real time
    Seconds(5);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(ServiceEventLog::Get().Held().empty());  // no eligibility event either

    // A second notice restarts the second; HideNoAds takes it down at once.
    shell.ui->ShowNoAdsAvailable();
    Seconds(0.6);
    shell.ui->ShowNoAdsAvailable();
    Seconds(0.6);
    EXPECT_TRUE(shell.ui->noAdsNotice->ActiveSelf());
    shell.ui->HideNoAds();
    EXPECT_FALSE(shell.ui->noAdsNotice->ActiveSelf());
}

TEST_F(ServiceCallsTest, TheMrecWaitsForTheAdSdkOnlyWhenMrecAdsAreOn) {
    plat::Network::SetOverride(true);
    QuenfoldSDK::ServiceHooks::mrecPlaceActive = [] { return true; };  // a place that shows it
    auto* m = MediationManager::Instance();
    m->LoadTopMrec();
    EXPECT_FALSE(m->MrecWaiting());  // "show_mrec_admob" declared false

    plat::PreferenceStore::Default().SetInt("show_mrec_admob", 1);  // as a fetch would cache it
    m->LoadCenterMrec();
    EXPECT_TRUE(m->MrecWaiting());
    Frames(10);
    EXPECT_TRUE(m->MrecWaiting());

    LogCapture logs;
    m->SecondAdNetworkIsReady = true;
    Frames(2);
    EXPECT_FALSE(m->MrecWaiting());
    EXPECT_EQ(logs.Count(eng::LogLevel::Info, "_________________Load Center MREC"), 1);
    m->ShowMrec(true);
    Seconds(0.5);  // the view loads, then shows as asked
    EXPECT_TRUE(m->MrecVisible());
    m->ShowMrec(false);
    EXPECT_FALSE(m->MrecVisible());
    m->ShowMrec(true);  // the view was destroyed: nothing to show
    Seconds(0.5);
    EXPECT_FALSE(m->MrecVisible());
    plat::Network::ClearOverride();
}
