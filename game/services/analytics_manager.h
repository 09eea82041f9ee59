#pragma once
// The root of the services: waits for a network connection, starts the services platform
// (analytics, remote configuration, push messaging), caches every declared remote value in the
// preference store, logs the session milestones and, once consent and the ad gate allow it,
// decides which ad formats start.
//
//   AnalyticsManager::Instance()->onRemoteConfigFetched.Add([] { ... });
//   if (AnalyticsManager::IsReady) ...
//
// Events logged before the services are up are held in order and sent once they are
// (ServiceEventLog); the cache survives launches, so an offline launch reads the last values.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "game/core/singleton.h"
#include "platform/sdk/services_platform.h"

namespace QuenfoldSDK {

class QF_RemoteConfig;
class RemoteConfigData;

class AnalyticsManager : public pellavine::QF_Singleton<AnalyticsManager> {
  public:
    static constexpr int kSessionMinutes[] = {2, 5, 10, 15, 20, 30};

    // False until the services platform is usable (a new run starts false).
    static inline bool IsReady = false;

    std::optional<plat::sdk::ServicesPlatform::App> app;
    const QF_RemoteConfig* _remoteConfigData = nullptr;
    eng::Event<> onInitSuccess;          // the platform is up
    eng::Event<> onRemoteConfigFetched;  // a caching pass is done
    int cachePasses = 0;                 // caching passes so far
    bool isShowCollapsibleBanner = false;
    bool isShowAOA = false;

    void Awake() override;
    void Start() override;

    const RemoteConfigData* GetRemoteConfigData(const std::string& key) const;
    // Sends the event now when the services are up, else holds it.
    static void LogEvent(const std::string& log);
    // The fetch and cache sequence again.
    void FetchRemoteData();
    // Ad start-up once consent and the ad gate passed.
    void InitAds();
    void CheckAdsRemoteConfig();
    // Run `act` once the network is there and the first loading is over (and mediation is up).
    void WaitLoadingCompleted(std::function<void()> act);
    void WaitLoadingCompletedAndMediationIsReady(std::function<void()> act);

  private:
    eng::Routine WaitInternet();
    void OnDependencies(plat::sdk::DependencyStatus status);
    void InitAnalytics();
    void FetchComplete();
    void GetRemoteConfig();
    void CacheValues();
    eng::Routine DelayForSession(int minutes);
    eng::Routine WaitLoading(bool mediation, std::function<void()> act);
};

}  // namespace QuenfoldSDK
