/*
 * Loads and shows interstitials, rewarded videos and the banner through the mediation network and
 * the MREC through the second one, and reports second-network impressions. Network answers arrive
 * in lambdas that hand them to the component's event handlers if it still exists. A failed load on
 * the mediation side is tried again after a growing delay. For full-screen ads, the show call
 * stores the caller's callback and marks an ad as showing; the handlers for closing or failing
 * answer the callback, clear the mark and load the next ad.
 */
#include "game/services/ad_formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/core/guarded.h"
#include "game/services/analytics_manager.h"
#include "game/services/mediation_manager.h"
#include "game/services/qf_data.h"
#include "game/services/sdk_manager.h"
#include "game/services/service_event_log.h"
#include "game/services/service_hooks.h"

namespace QuenfoldSDK {

using namespace pellavine;
using plat::sdk::AdFormat;
using plat::sdk::AdNetwork;
using plat::sdk::FullScreenEvent;

namespace {

void AdLog(const std::string& handler, const std::string& error = {}) {
    std::string line =
        "===> IronSource: AdInfo " + handler + " network: " + AdNetwork::Mediation().Name();
    if (!error.empty()) line += " error: " + error;
    QF_Utils::Log(line);
}

// Gives null when there is no manager, so callers test the result before using it.
MediationManager* Manager() {
    return MediationManager::Exists() ? MediationManager::Instance() : nullptr;
}

void HideCover() {
    Guarded("ads: hiding the ad-loading cover", [] {
        if (ServiceHooks::hideSpamAds) ServiceHooks::hideSpamAds();
    });
}

void SetShowing(bool showing) {
    if (MediationManager* m = Manager()) m->ToggleIsShowingAds(showing);
}

}  // namespace

// Doubles the wait in seconds with the attempt number and levels off at the sixth: attempt 1 gives
// 2, attempt 3 gives 8, attempt 6 and later give 64. Callers raise their counter before asking, so
// a first failure waits 2 seconds and not 1.
float RetryDelay(int attempt) {
    return std::pow(2.0f, static_cast<float>(std::min(6, attempt)));
}

// --- interstitials ---

void Interstitials::Update() {
    // Scaled seconds since initialization or since the last interstitial closed; ShowInterstitials
    // compares them with the configured interval.
    if (_isInit) _timeInter += eng::Engine::Current()->GetTime().deltaTime;
}

void Interstitials::InitializeInterstitialAds() {
    QF_Utils::Log("Initialize InterstitialAds");
    _isInit = true;
    LoadInterstitial();
}

void Interstitials::LoadInterstitial() {
    // The component may be destroyed before the network answers, so the lambda holds a Ref and
    // looks it up again instead of capturing this.
    eng::Ref<Interstitials> self = this;
    AdNetwork::Mediation().Load(AdFormat::Interstitial, [self](bool ok, const std::string& err) {
        Interstitials* i = self.Get();
        if (!i) return;
        if (ok) {
            i->InterstitialOnAdReadyEvent();
        } else {
            i->InterstitialOnAdLoadFailed(err);
        }
    });
}

bool Interstitials::IsReady() const {
    return AdNetwork::Mediation().IsLoaded(AdFormat::Interstitial);
}

eng::Routine Interstitials::RetryLoad(float seconds) {
    co_await eng::WaitSeconds{seconds};
    LoadInterstitial();
}

// The callback gets false at once during the first loading or when no ad is loaded. Before
// initialization, or while the interval is still running, the method returns without calling it.
// Otherwise the answer comes later, from the closed or show-failed handler.
void Interstitials::ShowInterstitials(bool isResume, AdResult callBack) {
    if (ServiceHooks::Call(ServiceHooks::isFirstLoading)) {
        if (callBack) callBack(false);
        return;
    }
    if (!_isInit) return;
    const int interval = QF_Data::GetIntData(QF_Config::ANALYTICS_ADS_INTER_TIME);
    // With an interval of 30 and 12 seconds counted, the request is refused and 18 is logged as
    // left. A resume ad skips this test, though not the first-loading and initialization tests
    // above.
    if (!isResume && _timeInter < static_cast<float>(interval)) {
        std::ostringstream left;
        left << (static_cast<float>(interval) - _timeInter);
        QF_Utils::Log("Interstitial threshold not reacherd " + left.str() + " sec left");
        return;
    }
    SDKManager::PushAttributionEvent(QF_Config::ATTRIBUTION_INTER_ELIGIBLE);
    // Stored before the readiness test because the not-ready branch, like the event handlers,
    // answers through InvokeCallBack, which reads this field.
    _callBack = std::move(callBack);
    if (IsReady()) {
        SetShowing(true);
        eng::Ref<Interstitials> self = this;
        AdNetwork::Mediation().Show(AdFormat::Interstitial,
                                    [self](FullScreenEvent ev, const std::string& err) {
                                        Interstitials* i = self.Get();
                                        if (!i) return;
                                        switch (ev) {
                                            case FullScreenEvent::Opened:
                                                i->InterstitialOnAdOpenedEvent();
                                                break;
                                            case FullScreenEvent::Closed:
                                                i->InterstitialOnAdClosedEvent();
                                                break;
                                            case FullScreenEvent::ShowFailed:
                                                i->InterstitialOnAdShowFailedEvent(err);
                                                break;
                                            case FullScreenEvent::Clicked:
                                                i->InterstitialOnAdClickedEvent();
                                                break;
                                            default:
                                                break;
                                        }
                                    });
        return;
    }
    InvokeCallBack(false, false);
    QF_Utils::Log("Interstitial Ad not ready");
    HideCover();
}

// Calls a copy, so a callback that asks for another ad can replace _callBack without destroying
// the function being run. With drop set, the field is cleared before the call and not after it, so
// a callback stored during the call is kept.
void Interstitials::InvokeCallBack(bool value, bool drop) {
    AdResult cb = _callBack;
    if (drop) _callBack = nullptr;
    if (cb) Guarded("Interstitials: the caller's callback", [&] { cb(value); });
}

void Interstitials::InterstitialOnAdReadyEvent() {
    AdLog("InterstitialOnAdReadyEvent");
    _retryAttempt = 0;
    SDKManager::PushAttributionEvent(QF_Config::ATTRIBUTION_INTER_API_CALLED);
}

void Interstitials::InterstitialOnAdLoadFailed(const std::string& error) {
    AdLog("InterstitialOnAdLoadFailed", error);
    ++_retryAttempt;
    StartRoutine(RetryLoad(RetryDelay(_retryAttempt)));
}

void Interstitials::InterstitialOnAdOpenedEvent() {
    AdLog("InterstitialOnAdOpenedEvent");
    SDKManager::PushAttributionEvent(QF_Config::ATTRIBUTION_INTER_DISPLAYED);
    // The count goes up with each opened interstitial and is stored through QF_Data. The first 20
    // also push an event with the count in its name, such as af_inters_displayed_3_times; from the
    // 21st on only the general event is sent.
    const int32_t count = QF_Data::AFInterDisplayedTime() + 1;
    QF_Data::SetAFInterDisplayedTime(count);
    QF_Utils::Log("ads inters displayed count " + std::to_string(count));
    if (count <= 20) {
        SDKManager::PushAttributionEvent("af_inters_displayed_" + std::to_string(count) + "_times");
    }
    HideCover();
}

void Interstitials::InterstitialOnAdClosedEvent() {
    AdLog("InterstitialOnAdClosedEvent");
    _retryAttempt = 0;
    LoadInterstitial();
    InvokeCallBack(true, true);
    // The interval starts again at closing, so the time spent looking at the ad does not count
    // towards the next one.
    _timeInter = 0;
    SetShowing(false);
    HideCover();
}

// Leaves _timeInter alone, unlike closing, so a show that failed does not make the player's next
// request wait out a new interval.
void Interstitials::InterstitialOnAdShowFailedEvent(const std::string& error) {
    AdLog("InterstitialOnAdShowFailedEvent", error);
    InvokeCallBack(false, false);
    SetShowing(false);
    HideCover();
    LoadInterstitial();  // the failed ad is used up; have the next one ready
}

void Interstitials::InterstitialOnAdClickedEvent() {
    AdLog("InterstitialOnAdClickedEvent");
    MediationManager::IsSkipResumeAds = true;
}

// --- rewarded ---

void Rewarded::InitializeRewardedAds() {
    QF_Utils::Log("Initialize RewardedAds");
    _isInit = true;
    LoadRewarded();
}

void Rewarded::LoadRewarded() {
    eng::Ref<Rewarded> self = this;
    AdNetwork::Mediation().Load(AdFormat::Rewarded, [self](bool ok, const std::string& err) {
        Rewarded* r = self.Get();
        if (!r) return;
        if (ok) {
            r->RewardedVideoOnAdAvailable();
        } else {
            r->RewardedVideoOnAdUnavailable(err);
        }
    });
}

bool Rewarded::IsAvailable() const {
    return AdNetwork::Mediation().IsLoaded(AdFormat::Rewarded);
}

eng::Routine Rewarded::RetryLoad(float seconds) {
    co_await eng::WaitSeconds{seconds};
    LoadRewarded();
}

// Has no interval or initialization test, unlike interstitials: availability alone decides.
// Without a loaded video the callback gets false before this method returns; otherwise the
// rewarded, closed or show-failed handler answers it.
void Rewarded::ShowRewarded(AdResult callBack) {
    SDKManager::PushAttributionEvent(QF_Config::ATTRIBUTION_REWARD_ELIGIBLE);
    _callBack = std::move(callBack);
    if (!IsAvailable()) {
        QF_Utils::Log("Rewarded Ad not ready");
        if (AdResult cb = _callBack) Guarded("Rewarded: the caller's callback", [&] { cb(false); });
        return;
    }
    HideCover();
    SetShowing(true);
    eng::Ref<Rewarded> self = this;
    AdNetwork::Mediation().Show(AdFormat::Rewarded,
                                [self](FullScreenEvent ev, const std::string& err) {
                                    Rewarded* r = self.Get();
                                    if (!r) return;
                                    switch (ev) {
                                        case FullScreenEvent::Opened:
                                            r->RewardedVideoOnAdOpenedEvent();
                                            break;
                                        case FullScreenEvent::Rewarded:
                                            r->RewardedVideoOnAdRewardedEvent();
                                            break;
                                        case FullScreenEvent::Closed:
                                            r->RewardedVideoOnAdClosedEvent();
                                            break;
                                        case FullScreenEvent::ShowFailed:
                                            r->RewardedVideoOnAdShowFailedEvent(err);
                                            break;
                                        case FullScreenEvent::Clicked:
                                            r->RewardedVideoOnAdClickedEvent();
                                            break;
                                    }
                                });
}

void Rewarded::RewardedVideoOnAdAvailable() {
    AdLog("RewardedVideoOnAdAvailable");
    _retryAttempt = 0;
    SDKManager::PushAttributionEvent(QF_Config::ATTRIBUTION_REWARD_API_CALLED);
}

void Rewarded::RewardedVideoOnAdUnavailable(const std::string& error) {
    AdLog("RewardedVideoOnAdUnavailable", error);
    // The network keeps a video coming by itself; the simulated one is asked again.
    ++_retryAttempt;
    // The delay grows with consecutive failures, 2, 4, 8 seconds and so on up to 64, until
    // RewardedVideoOnAdAvailable sets the counter back to 0.
    StartRoutine(RetryLoad(RetryDelay(_retryAttempt)));
}

void Rewarded::RewardedVideoOnAdOpenedEvent() {
    AdLog("RewardedVideoOnAdOpenedEvent");
    SDKManager::PushAttributionEvent(QF_Config::ATTRIBUTION_REWARD_DISPLAYED);
    HideCover();
}

// Takes the callback out of the field before calling it, so the closed event that follows finds
// nothing to answer. A video watched to its reward therefore gives one true, and one closed early
// gives one false. This depends on the reward event coming before the closed event.
void Rewarded::RewardedVideoOnAdRewardedEvent() {
    AdLog("RewardedVideoOnAdRewardedEvent");
    QF_Utils::Log("On Reward Received");
    AdResult cb = std::move(_callBack);
    // A moved-from std::function is left in an unspecified state, so the field is emptied
    // explicitly; the closed handler tests it.
    _callBack = nullptr;
    if (cb) Guarded("Rewarded: the caller's callback", [&] { cb(true); });
}

void Rewarded::RewardedVideoOnAdClosedEvent() {
    AdLog("RewardedVideoOnAdClosedEvent");
    if (AdResult cb = _callBack) Guarded("Rewarded: the caller's callback", [&] { cb(false); });
    SetShowing(false);
    LoadRewarded();
}

void Rewarded::RewardedVideoOnAdShowFailedEvent(const std::string& error) {
    AdLog("RewardedVideoOnAdShowFailedEvent", error);
    if (AdResult cb = _callBack) Guarded("Rewarded: the caller's callback", [&] { cb(false); });
    SetShowing(false);
    LoadRewarded();
}

void Rewarded::RewardedVideoOnAdClickedEvent() {
    AdLog("RewardedVideoOnAdClickedEvent");
    MediationManager::IsSkipResumeAds = true;
}

// --- banner ---

void Banner::InitializeBannerAds() {
    QF_Utils::Log("Initialize BannerAds");
    _isInit = true;
    LoadBanner();
    // Must follow LoadBanner, which creates the view; ShowBanner does nothing while view_ is 0.
    // BannerOnAdLoadedEvent decides again about showing once an ad has arrived.
    Guarded("Banner: hiding", [this] { ShowBanner(false); });
}

void Banner::LoadBanner() {
    AdNetwork& net = AdNetwork::Mediation();
    // Retries come through here as well, so the previous view is destroyed first; otherwise its id
    // would be lost and the view left behind in the network.
    if (view_) net.DestroyView(view_);
    view_ = net.CreateView(AdFormat::Banner, plat::sdk::ViewPosition::Bottom);
    eng::Ref<Banner> self = this;
    net.SetViewClick(view_, [self] {
        if (Banner* b = self.Get()) {
            b->BannerOnAdClickedEvent();
            b->BannerOnAdLeftApplicationEvent();
        }
    });
    net.LoadView(view_, [self](bool ok, const std::string& err) {
        Banner* b = self.Get();
        if (!b) return;
        if (ok) {
            b->BannerOnAdLoadedEvent();
        } else {
            b->BannerOnAdLoadFailedEvent(err);
        }
    });
}

void Banner::ShowBanner(bool isEnable) {
    if (view_) AdNetwork::Mediation().ShowView(view_, isEnable);
}

bool Banner::Visible() const {
    return view_ && AdNetwork::Mediation().ViewVisible(view_);
}

eng::Routine Banner::RetryLoad(float seconds) {
    co_await eng::WaitSeconds{seconds};
    LoadBanner();
}

void Banner::BannerOnAdLoadedEvent() {
    AdLog("BannerOnAdLoadedEvent");
    _retryAttempt = 0;
    // A loaded banner appears by itself unless the first loading or the interstitial loading cover
    // is active. The result is applied either way, so a banner that was visible is hidden if it
    // loads during one of these.
    const bool hide = ServiceHooks::Call(ServiceHooks::isFirstLoading) ||
                      ServiceHooks::Call(ServiceHooks::isInteAdsLoadingActive);
    Guarded("Banner: showing", [this, hide] { ShowBanner(!hide); });
}

void Banner::BannerOnAdLoadFailedEvent(const std::string& error) {
    AdLog("BannerOnAdLoadFailedEvent", error);
    ++_retryAttempt;
    StartRoutine(RetryLoad(RetryDelay(_retryAttempt)));
}

void Banner::BannerOnAdClickedEvent() {
    AdLog("BannerOnAdClickedEvent");
    MediationManager::IsSkipResumeAds = true;
}

void Banner::BannerOnAdLeftApplicationEvent() {
    AdLog("BannerOnAdLeftApplicationEvent");
    MediationManager::IsSkipResumeAds = true;
}

// --- MREC ---

void Mrec::LoadAd(const std::string& id, plat::sdk::ViewPosition position) {
    if (!QF_Data::GetBoolData("show_mrec_admob")) return;
    mrecId = id;
    cachePosition = position;
    AdNetwork& net = AdNetwork::Second();
    QF_Utils::Log("===> MREC Creating banner view");
    DestroyBannerView();
    QF_Utils::Log("===> MREC set:" + id + "    " + plat::sdk::ViewPositionName(position));
    _bannerView = net.CreateView(AdFormat::Mrec, position);
    const int view = _bannerView;
    net.SetViewClick(view, [] {
        QF_Utils::Log("===> MREC Banner view was clicked.");
        MediationManager::IsSkipResumeAds = true;
    });
    QF_Utils::Log("===> MREC Loading banner ad.");
    eng::Ref<Mrec> self = this;
    net.LoadView(view, [self, view](bool ok, const std::string& err) {
        Mrec* m = self.Get();
        // An answer for a view that has since been replaced is dropped. Without the comparison, a
        // late failure would throw away the newer view and load yet another.
        if (!m || m->_bannerView != view) return;
        if (ok) {
            QF_Utils::Log("===> MREC Banner view loaded an ad with response : house");
            return;
        }
        QF_Utils::Log("===> MREC Banner view failed to load an ad with error : " + err);
        ++m->failures_;
        Guarded("Mrec: reloading", [m] { m->ReloadAd(); });
    });
}

void Mrec::ReloadAd() {
    LoadAd(mrecId, cachePosition);
}

// Shows the view only if the setting is on, isEnable is true and the hook reports an active place;
// other combinations fall through to hiding it. So a request to show with no active place hides a
// visible MREC. cacheShow records what was asked for, not the outcome, and only when isCache is
// true and the setting is on.
void Mrec::ShowMrec(bool isEnable, bool isCache) {
    if (isEnable) QF_Utils::Log("_____________________SHOWWWWW");
    AdNetwork& net = AdNetwork::Second();
    if (QF_Data::GetBoolData("show_mrec_admob")) {
        if (isCache) cacheShow = isEnable;
        if (isEnable && ServiceHooks::Call(ServiceHooks::mrecPlaceActive)) {
            if (_bannerView) net.ShowView(_bannerView, true);
            return;
        }
    }
    if (_bannerView) net.ShowView(_bannerView, false);
}

void Mrec::DestroyBannerView() {
    if (!_bannerView) return;
    QF_Utils::Log("Destroying banner view.");
    AdNetwork& net = AdNetwork::Second();
    // Hidden before it is destroyed, and the id is zeroed last: 0 means no view to the other
    // methods, and load answers for the old id no longer match.
    net.ShowView(_bannerView, false);
    net.DestroyView(_bannerView);
    _bannerView = 0;
}

bool Mrec::Visible() const {
    return _bannerView && AdNetwork::Second().ViewVisible(_bannerView);
}

// --- second-network impressions ---

namespace {

// Waits and tests until analytics is ready, doubling the delay with no upper limit: started with 2
// seconds, it tests after 2, 6 and 14 seconds in total. The arguments are taken by value because
// the routine outlives the call that started it, and references would dangle after the first wait.
eng::Routine ResendImpression(std::string prefix, std::string format,
                              std::map<std::string, std::string> params, float delay) {
    for (;;) {
        QF_Utils::Log(prefix + ": Firebase Not ready! resend " + format +
                      " impression after {delay} seconds");
        co_await eng::WaitSeconds{delay};
        if (AnalyticsManager::IsReady) {
            QF_Utils::Log(prefix + ": Firebase ready! Send " + format + " impression");
            ServiceEventLog::Get().AddAnalytics("ad_impression", params);
            co_return;
        }
        delay *= 2;
    }
}

}  // namespace

// Sends one paid impression to analytics and to the revenue log. If analytics is not ready, the
// event is handed to a resend routine on the owner, provided the owner is active; with an inactive
// owner the event is not sent. The revenue log is written in each of these cases. Exceptions end
// here with a log line, so a failed report does not reach the ad callback.
void ReportSecondNetworkImpression(eng::Component& owner, const plat::sdk::Impression& imp,
                                   std::string_view format, std::string_view prefix) {
    try {
        if (!imp.revenue) return;
        // Revenue comes in millionths of a currency unit: 12500 micros become 0.0125.
        const double value = static_cast<double>(imp.valueMicros) / 1000000.0;
        char text[32];
        const int n = std::snprintf(text, sizeof text, "%g", value);  // as a stream writes it
        // snprintf returns the length it wanted to write, or a negative number on error. Clamping
        // to 0..31 keeps the view inside the 32-byte buffer and short of its terminator.
        const std::string_view v(text, static_cast<size_t>(std::clamp(n, 0, 31)));
        QF_Utils::Log({prefix, ": Impression Data Value {value.GetType()} {value}"});
        // Every impression has the same parameters: one map, its values written over, so a
        // banner paid for at each reload costs no allocation.
        thread_local std::map<std::string, std::string> params;
        // The map keeps its values between calls, so the six keys are written without conditions.
        // A key set only in some cases would carry the previous impression's value into the next
        // one.
        params["ad_platform"] = "Admob";
        params["ad_source"] = imp.adNetwork;
        params["ad_unit_name"] = imp.instanceId;
        params["ad_format"] = format;
        params["value"] = v;
        params["currency"] = imp.currency;
        if (AnalyticsManager::IsReady) {
            QF_Utils::Log({prefix, ": Firebase ready! Send ", format, " impression"});
            ServiceEventLog::Get().AddAnalytics("ad_impression", params);
        } else if (owner.IsActiveAndEnabled()) {
            // The routine gets its own copy of params, since the next impression on this thread
            // overwrites the shared map while the resend may still be waiting.
            owner.StartRoutine(
                ResendImpression(std::string(prefix), std::string(format), params, 2.0f));
        }
        MediationManager::LogAdRevenue(imp.adNetwork, "second_network", value, imp.currency,
                                       params);
        QF_Utils::Log({prefix, ": Log adRevenue - adSourceName ", imp.adNetwork, " - value ", v,
                       " - currencyCode ", imp.currency});
    } catch (...) {
        eng::log::Error("log ad impression " + std::string(format) + " error");
    }
}

}  // namespace QuenfoldSDK
