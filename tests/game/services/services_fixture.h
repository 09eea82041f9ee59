#pragma once
// The shell with the services and house ads started on a manual clock: a simulated server file
// the test writes, the network answer the test sets, a stand-in first loading that records how
// it was ended, and the events file read back.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/ads/house_ads.h"
#include "game/screens/first_loading.h"
#include "game/screens/shell_fixture.h"
#include "game/services/ad_formats.h"
#include "game/services/analytics_manager.h"
#include "game/services/mediation_manager.h"
#include "game/services/service_event_log.h"
#include "game/services/services_setup.h"
#include "platform/network.h"
#include "platform/sdk/sim.h"

namespace servicestest {

class StandInLoading : public eng::Component, public pellavine::FirstLoading {
  public:
    void Show() override {}
    void EndFirstLoading(bool waitMinTime) override { ends.push_back(waitMinTime); }
    std::vector<bool> ends;
};

class ServicesTest : public shelltest::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        plat::sdk::SimSettings::Reset();
        plat::sdk::SimSettings::Current().remoteConfigFile = dir / "server.json";
        plat::sdk::SimSettings::Current().fetchLatency = 0.1;
        plat::Network::SetOverride(true);
        QuenfoldSDK::ServiceEventLog::Get().SetFilePath(dir / "events.jsonl");
        eng::SceneObject* o = engine.CreateObject("StandInLoading");
        loading = o->AddComponent<StandInLoading>();
        o->SetActive(false);  // the loading screen is not showing
        shell.ui->loadingScr = loading;
    }
    void TearDown() override {
        plat::Network::ClearOverride();
        plat::sdk::SimSettings::Reset();
        ShellTest::TearDown();
    }
    // What the simulated server answers from now on.
    void Server(const nlohmann::json& values) {
        std::ofstream(dir / "server.json") << nlohmann::json{{"values", values}}.dump();
    }
    void StartServices() {
        ads = BuildHouseAds(engine);
        QuenfoldSDK::BuildServices(engine);
    }
    // Frames until `done`, at most `seconds` of game time; true when it held.
    template <class Fn>
    bool Until(Fn done, double seconds = 5) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Frame();
            if (done()) return true;
        }
        return false;
    }
    QuenfoldSDK::MediationManager* Mediation() { return QuenfoldSDK::MediationManager::Instance(); }
    QuenfoldSDK::AnalyticsManager* Analytics() { return QuenfoldSDK::AnalyticsManager::Instance(); }
    // The events written so far, in order, of one kind ("analytics", "attribution", ...).
    std::vector<std::string> Sent(const std::string& kind) {
        std::vector<std::string> out;
        std::ifstream in(dir / "events.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            auto j = nlohmann::json::parse(line);
            if (j["kind"] == kind) out.push_back(j["event"]);
        }
        return out;
    }
    int Count(const std::string& kind, const std::string& name) {
        int n = 0;
        for (const auto& e : Sent(kind)) n += e == name;
        return n;
    }

    StandInLoading* loading = nullptr;
    pellavine::HouseAds* ads = nullptr;
};

}  // namespace servicestest
