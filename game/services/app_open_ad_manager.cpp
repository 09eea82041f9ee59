/*
 * Loads an app-open ad from the second network and shows it during the first loading. Init starts
 * a load; OnLoaded stamps the expiry and, in the foreground, goes straight on to
 * ShowAdIfAvailable. The _appOpenAd flag is set by a successful load and cleared by the next load
 * or the attempt to show, while _isForeground follows focus changes. Closing the ad ends the first
 * loading and lets time run again.
 */
#include "game/services/app_open_ad_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/core/guarded.h"
#include "game/services/mediation_manager.h"
#include "game/services/qf_data.h"
#include "game/services/service_hooks.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/sim.h"

namespace QuenfoldSDK {

using namespace pellavine;
using plat::sdk::AdFormat;
using plat::sdk::AdNetwork;
using plat::sdk::FullScreenEvent;

namespace {
void SetTimeScale(float s) {
    if (eng::Engine* e = eng::Engine::Current()) e->GetTime().timeScale = s;
}
}  // namespace

void AppOpenAdManager::Awake() {
    QSingleton::Awake();
    if (eng::SceneObject* o = Owner()) o->dontDestroyOnLoad = true;
    // The network reports the app's state once at launch (the app starts in the foreground).
    eng::Ref<AppOpenAdManager> self = this;
    plat::sdk::Later(0, [self] {
        if (AppOpenAdManager* a = self.Get()) a->OnAppStateChanged(true);
    });
}

void AppOpenAdManager::OnApplicationFocus(bool hasFocus) {
    OnAppStateChanged(hasFocus);
}

void AppOpenAdManager::OnAppStateChanged(bool foreground) {
    QF_Utils::Log(std::string(" AOA: App State changed to : ") +
                  (foreground ? "Foreground" : "Background"));
    _isForeground = foreground;
}

void AppOpenAdManager::Init() {
    _isAndroid = true;
    QF_Utils::Log(" AOA: Initializing");
    LoadAd();
}

bool AppOpenAdManager::IsAdTimeValid() const {
    return now() < _expireTime;
}

bool AppOpenAdManager::IsAdAvailable() const {
    // Needs the manager's own flag, the network's loaded state and an unexpired stamp together.
    // The time must be strictly before _expireTime, so an ad is already stale at that exact
    // moment.
    return _appOpenAd && AdNetwork::Second().IsLoaded(AdFormat::AppOpen) && IsAdTimeValid();
}

void AppOpenAdManager::LoadAd() {
    // Cleared before the request, so no ad counts as available until OnLoaded reports success; a
    // failed load leaves it false.
    _appOpenAd = false;
    QF_Utils::Log(" AOA: Loading the app open ad.");
    ++loads;
    eng::Ref<AppOpenAdManager> self = this;
    AdNetwork::Second().Load(AdFormat::AppOpen, [self](bool ok, const std::string& err) {
        if (AppOpenAdManager* a = self.Get()) a->OnLoaded(ok, err);
    });
}

void AppOpenAdManager::OnLoaded(bool ok, const std::string& error) {
    if (!ok) {
        QF_Utils::Log("app open ad failed to load an ad with error : " + error);
        return;
    }
    QF_Utils::Log(" AOA: App open ad loaded with response : house");
    _expireTime = now() + kLifetime;
    _appOpenAd = true;
    // The expiry and the flag are set first because IsAdAvailable reads both. An ad that arrives
    // in the background is kept, not shown.
    if (_isForeground && !_isDisplayed && IsAdAvailable()) ShowAdIfAvailable();
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!IsAdAvailable()) {
        // An ad still in time but not reported loaded by the network is left alone; only an
        // expired one is replaced by a new load.
        if (_appOpenAd && IsAdTimeValid()) {
            QF_Utils::Log("!===> AOA: App open ad is not ready yet.");
        } else if (_appOpenAd) {
            LoadAd();  // stale
        } else {
            QF_Utils::Log("!===> AOA: App open ad is not ready yet.");
        }
        return;
    }
    QF_Utils::Log(" AOA: Showing app open ad.");
    // The ad is shown only during the first loading. Leaving here keeps _appOpenAd set, since it
    // is cleared further down.
    if (!ServiceHooks::Call(ServiceHooks::isFirstLoading)) {
        QF_Utils::Log(" AOA: Loading done, cancel AOA");
        return;
    }
    // Cleared before Show is called, so a second call cannot show the same load again.
    _appOpenAd = false;
    eng::Ref<AppOpenAdManager> self = this;
    Guarded("AppOpenAdManager: showing", [&] {
        AdNetwork::Second().Show(AdFormat::AppOpen, [self](FullScreenEvent ev,
                                                           const std::string& err) {
            AppOpenAdManager* a = self.Get();
            if (!a) return;
            switch (ev) {
                case FullScreenEvent::Opened:
                    QF_Utils::Log(" AOA: App open ad full screen content opened.");
                    a->_isDisplayed = true;
                    if (MediationManager* m = MediationManager::Instance()) m->ShowBanner(false);
                    // Stops scaled time while the ad is open; the Closed event sets the scale to
                    // 1, whatever it was before.
                    SetTimeScale(0);
                    break;
                case FullScreenEvent::Closed:
                    QF_Utils::Log(" AOA: App open ad full screen content closed.");
                    Guarded("AppOpenAdManager: ending the first loading", [] {
                        if (ServiceHooks::endFirstLoading) ServiceHooks::endFirstLoading(false);
                    });
                    MediationManager::IsSkipResumeAds = true;
                    a->_isDisplayed = false;
                    SetTimeScale(1);
                    break;
                case FullScreenEvent::ShowFailed:
                    eng::log::Warn(
                        "!===> AOA: App open ad failed to open full screen content with error : " +
                        err);
                    // The flag was already cleared for this attempt, so a new load must succeed
                    // before an ad can count as available again.
                    a->LoadAd();
                    break;
                case FullScreenEvent::Clicked:
                    MediationManager::IsSkipResumeAds = true;
                    QF_Utils::Log(" AOA: App open ad was clicked.");
                    break;
                default:
                    break;
            }
        });
    });
}

}  // namespace QuenfoldSDK
