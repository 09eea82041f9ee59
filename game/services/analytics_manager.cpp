/*
 * Start begins a chain of callbacks: wait for a connection, check the platform's dependencies,
 * start analytics, fetch, activate, then copy each declared value into the preference store.
 * Callbacks that reach back to the manager hold an eng::Ref and skip it once Get returns null. Ad
 * start-up enters separately through InitAds, which reads its flags through QF_Data; the mediation
 * ads and the collapsible banner's reload wait in routines until the first loading is over.
 */
#include "game/services/analytics_manager.h"

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/core/guarded.h"
#include "game/services/ad_banner.h"
#include "game/services/app_open_ad_manager.h"
#include "game/services/mediation_manager.h"
#include "game/services/qf_data.h"
#include "game/services/service_event_log.h"
#include "game/services/service_hooks.h"
#include "platform/network.h"
#include "platform/preference_store.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/remote_config.h"

namespace QuenfoldSDK {

using namespace pellavine;
using plat::sdk::RemoteConfig;

namespace {

// Clamps before the cast because converting a double outside the int32_t range is undefined, and
// handles NaN first because a clamp lets it through. Truncation goes toward zero: 3.9 gives 3,
// -3.9 gives -3, and 1e12 gives 2147483647.
int32_t TruncateToInt(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(std::clamp(v, lo, hi)));
}

}  // namespace

void AnalyticsManager::Awake() {
    if (eng::SceneObject* o = Owner()) o->dontDestroyOnLoad = true;
    IsReady = false;
}

void AnalyticsManager::Start() {
    _remoteConfigData = QF_Data::RemoteConfig();
    if (_remoteConfigData) {
        QF_Utils::Log("Remote Config setup success");
    } else {
        QF_Utils::Log("Remote Config not set", QF_Utils::LogType::Warning);
    }
    StartRoutine(WaitInternet());
}

const RemoteConfigData* AnalyticsManager::GetRemoteConfigData(const std::string& key) const {
    return _remoteConfigData ? _remoteConfigData->Find(key) : nullptr;
}

void AnalyticsManager::LogEvent(const std::string& log) {
    ServiceEventLog::Get().AddAnalytics(log);
}

eng::Routine AnalyticsManager::WaitInternet() {
    co_await eng::WaitUntil{[] { return plat::Network::IsReachable(); }};
    eng::Ref<AnalyticsManager> self = this;
    plat::sdk::ServicesPlatform::CheckAndFixDependenciesAsync(
        [self](plat::sdk::DependencyStatus status) {
            if (AnalyticsManager* m = self.Get()) m->OnDependencies(status);
        });
}

void AnalyticsManager::OnDependencies(plat::sdk::DependencyStatus status) {
    if (status != plat::sdk::DependencyStatus::Available) {
        eng::log::Warn(std::string("Could not resolve all services dependencies: ") +
                       plat::sdk::DependencyStatusName(status));
        return;  // the services stay down for this launch
    }
    app = plat::sdk::ServicesPlatform::DefaultInstance();
    InitAnalytics();
}

void AnalyticsManager::InitAnalytics() {
    IsReady = true;
    ServiceEventLog::Get().SetServicesReady();  // the held events go first, in order
    RemoteConfig::Get().SetDefaults({{"draw_theme", "1"}});
    plat::sdk::ServicesPlatform::SetSessionTimeoutMinutes(30);
    FetchRemoteData();
    // Each milestone gets its own routine, and all of them count from this point, not from launch:
    // 2 waits 120 seconds and logs session_2m, 30 waits 1800 and logs session_30m.
    for (int minutes : kSessionMinutes) StartRoutine(DelayForSession(minutes));
    onInitSuccess.Raise();
    Guarded("AnalyticsManager: push messaging", [] {
        plat::sdk::Messaging::Subscribe(
            [](const std::string&) { QF_Utils::Log("Received Registration Token: "); },
            [](const std::string& from) { QF_Utils::Log("Received a new message from: " + from); });
    });
}

eng::Routine AnalyticsManager::DelayForSession(int minutes) {
    co_await eng::WaitSeconds{static_cast<float>(minutes) * 60.0f};
    LogEvent("session_" + std::to_string(minutes) + "m");
}

void AnalyticsManager::FetchRemoteData() {
    QF_Utils::Log("Fetching data...");
    eng::Ref<AnalyticsManager> self = this;
    RemoteConfig::Get().FetchAsync(0, [self] {
        if (AnalyticsManager* m = self.Get()) m->FetchComplete();
    });
}

// GetRemoteConfig follows whatever the outcome: pending, failed and other states break out of the
// switch and reach the call at the end, while success activates first and makes the call from the
// callback. A failed fetch therefore still leads on to a caching pass.
void AnalyticsManager::FetchComplete() {
    RemoteConfig& rc = RemoteConfig::Get();
    const RemoteConfig::FetchInfo info = rc.Info();
    eng::Ref<AnalyticsManager> self = this;
    switch (info.status) {
        case RemoteConfig::FetchStatus::Pending:
            QF_Utils::Log("Latest Fetch call still pending.");
            break;
        case RemoteConfig::FetchStatus::Failure:
            if (info.reason == RemoteConfig::FailureReason::Throttled) {
                QF_Utils::Log("Fetch throttled until " + std::to_string(info.throttledEnd));
            } else if (info.reason == RemoteConfig::FailureReason::Error) {
                QF_Utils::Log("Fetch failed for unknown reason");
            }
            break;
        case RemoteConfig::FetchStatus::Success:
            rc.ActivateAsync([self, fetchTime = info.fetchTime](bool) {
                QF_Utils::Log("Remote data loaded and ready (last fetch time " +
                              std::to_string(fetchTime) + ").");
                if (AnalyticsManager* m = self.Get()) m->GetRemoteConfig();
            });
            // Returning instead of breaking keeps GetRemoteConfig from being called here as well
            // as from the activation callback.
            return;
        default:
            break;
    }
    GetRemoteConfig();
}

// Fetches and activates once more, then caches. Neither the fetch status nor the activation flag
// is checked, so CacheValues takes whatever values RemoteConfig holds at that point.
void AnalyticsManager::GetRemoteConfig() {
    QF_Utils::Log("==========> Get Remote Config");
    eng::Ref<AnalyticsManager> self = this;
    RemoteConfig::Get().FetchAsync(0, [self] {
        RemoteConfig::Get().ActivateAsync([self](bool) {
            if (AnalyticsManager* m = self.Get()) m->CacheValues();
        });
    });
}

void AnalyticsManager::CacheValues() {
    if (!_remoteConfigData) {
        QF_Utils::Log("Remote Config not set", QF_Utils::LogType::Warning);
        return;
    }
    RemoteConfig& rc = RemoteConfig::Get();
    plat::PreferenceStore& store = plat::PreferenceStore::Default();
    for (const RemoteConfigData& d : _remoteConfigData->Data()) {
        const RemoteConfig::Value v = rc.GetValue(d.VariableName);
        const std::string head = "Remote Config fetch success! variable: " + d.VariableName;
        switch (d.Type) {
            case DATA_TYPE::NUMBER:
                // Numbers are kept as whole ints, so a remote 2.7 is stored as 2. Booleans are
                // stored as ints too, 1 or 0, so readers must go by the declared type.
                store.SetInt(d.VariableName, TruncateToInt(v.Double()));
                eng::log::Info(head +
                               ", value: " + std::to_string(QF_Data::GetIntData(d.VariableName)) +
                               ", type Number");
                break;
            case DATA_TYPE::BOOLEAN:
                store.SetInt(d.VariableName, v.Bool() ? 1 : 0);
                eng::log::Info(
                    head + ", value: " + (QF_Data::GetBoolData(d.VariableName) ? "True" : "False") +
                    ", type Boolean");
                break;
            case DATA_TYPE::STRING:
                store.SetString(d.VariableName, v.String());
                eng::log::Info(head + ", value: " + QF_Data::GetStringData(d.VariableName) +
                               ", type String");
                break;
        }
    }
    // Counted after the loop and before the signal, so a listener finds the values stored and the
    // new count in place. With no declared list the early return skips the count, the signal and
    // both hooks.
    ++cachePasses;
    onRemoteConfigFetched.Raise();
    const std::string items = rc.GetValue("data_item").String();
    const std::string backgrounds = rc.GetValue("bg_remote_config").String();
    Guarded("AnalyticsManager: the item catalog", [&] {
        if (ServiceHooks::onItemCatalog) ServiceHooks::onItemCatalog(items);
    });
    Guarded("AnalyticsManager: the background configuration", [&] {
        if (ServiceHooks::onBackgroundConfig) ServiceHooks::onBackgroundConfig(backgrounds);
    });
}

void AnalyticsManager::InitAds() {
    // The simulated networks need nothing else up before the ads start.
    CheckAdsRemoteConfig();
}

void AnalyticsManager::CheckAdsRemoteConfig() {
    isShowCollapsibleBanner = QF_Data::GetBoolData("show_collapsible_banner");
    isShowAOA = false;
    const int32_t opens = plat::PreferenceStore::Default().GetInt("open_app_times", 0);
    // Above a count of 1, show_open_ads alone decides. At 0 or 1, show_open_ads_first_open must be
    // true as well: with a count of 1 and that flag false, isShowAOA stays false even if
    // show_open_ads is true.
    if (opens > 1 || QF_Data::GetBoolData("show_open_ads_first_open"))
        isShowAOA = QF_Data::GetBoolData("show_open_ads");

    const bool collapsible = isShowCollapsibleBanner;
    // The callback takes the flag by value, so the choice made here holds however long the wait
    // lasts. The regular banner is started only when the collapsible one is off; interstitials
    // start either way.
    WaitLoadingCompletedAndMediationIsReady([collapsible] {
        MediationManager* m = MediationManager::Instance();
        if (!m) return;
        if (!collapsible) m->InitializeBannerAds();
        m->InitializeInterstitialAds();
    });

    // When an app-open ad or a collapsible banner is wanted, the function returns without ending
    // the first loading. The app-open ad depends on that, as AppOpenAdManager shows it only while
    // the first loading is still running. With neither wanted, the loading is ended at once.
    if (isShowAOA || isShowCollapsibleBanner) {
        eng::Ref<AnalyticsManager> self = this;
        const bool aoa = isShowAOA;
        plat::sdk::AdNetwork::Second().Initialize("house-second", [self, aoa, collapsible] {
            QF_Utils::Log("Second ad network initialized");
            if (MediationManager* m = MediationManager::Instance())
                m->SecondAdNetworkIsReady = true;
            if (aoa) {
                if (AppOpenAdManager* a = AppOpenAdManager::Instance()) a->Init();
            }
            if (collapsible) {
                if (AdBanner* b = AdBanner::Instance()) {
                    b->intervalTime = 9999;
                    b->canShow = true;
                }
                if (AnalyticsManager* m = self.Get()) {
                    // The banner's settings are in place right away, but its reload waits until
                    // the loading is over. The instance is looked up again then, since it may have
                    // gone in the meantime.
                    m->WaitLoadingCompleted([] {
                        if (AdBanner* b = AdBanner::Instance()) b->ReloadBanner();
                    });
                }
            }
        });
        return;
    }
    Guarded("AnalyticsManager: ending the first loading", [] {
        if (ServiceHooks::endFirstLoading) ServiceHooks::endFirstLoading(true);
    });
}

void AnalyticsManager::WaitLoadingCompleted(std::function<void()> act) {
    StartRoutine(WaitLoading(false, std::move(act)));
}

void AnalyticsManager::WaitLoadingCompletedAndMediationIsReady(std::function<void()> act) {
    StartRoutine(WaitLoading(true, std::move(act)));
}

// The parameters are taken by value because the coroutine outlives the call that starts it; a
// reference to act could dangle after the first co_await. The connection is waited for once and
// not checked again, so losing it later does not hold act back.
eng::Routine AnalyticsManager::WaitLoading(bool mediation, std::function<void()> act) {
    co_await eng::WaitUntil{[] { return plat::Network::IsReachable(); }};
    co_await eng::WaitUntil{[mediation] {
        if (ServiceHooks::Call(ServiceHooks::isFirstLoading)) return false;
        if (ServiceHooks::Call(ServiceHooks::isLoadingScreenActive)) return false;
        if (!mediation) return true;
        MediationManager* m = MediationManager::Instance();
        return m && m->MediationIsReady;
    }};
    co_await eng::WaitForEndOfFrame{};
    if (act) act();
}

}  // namespace QuenfoldSDK
