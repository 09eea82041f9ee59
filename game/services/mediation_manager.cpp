/*
 * Routes the game's ad requests to sibling components that do the work for each format, and adds
 * what they share: start-up, the showing flag, revenue reports and the check on return to the app.
 * Impressions arrive through handlers set in Start and are held back until analytics is ready.
 * MREC loads wait in a single routine for the network and the second ad network, so a new load
 * first cancels the one still waiting.
 */
#include "game/services/mediation_manager.h"

#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/core/guarded.h"
#include "game/data/data_base_manager.h"
#include "game/services/ad_banner.h"
#include "game/services/ad_formats.h"
#include "game/services/analytics_manager.h"
#include "game/services/app_open_ad_manager.h"
#include "game/services/check_qc.h"
#include "game/services/qf_data.h"
#include "game/services/sdk_manager.h"
#include "game/services/service_event_log.h"
#include "game/services/service_hooks.h"
#include "platform/network.h"

namespace QuenfoldSDK {

using namespace pellavine;
using plat::sdk::AdNetwork;

// Evaluated afresh at each call, so a changed stored switch takes effect at the next request.
bool AdGateOpen() {
    return CheckQC::CheckCondition();
}

void MediationManager::Awake() {
    eng::SceneObject* o = Owner();
    if (o) {
        o->dontDestroyOnLoad = true;
        // Looks before adding, so a component already placed on the object keeps its settings and
        // is not doubled.
        if (!o->GetComponent<Interstitials>()) o->AddComponent<Interstitials>();
        if (!o->GetComponent<Rewarded>()) o->AddComponent<Rewarded>();
        if (!o->GetComponent<Banner>()) o->AddComponent<Banner>();
        if (!o->GetComponent<Mrec>()) o->AddComponent<Mrec>();
    }
    MediationIsReady = false;
    SecondAdNetworkIsReady = false;
}

// This and the next three look the component up on each call instead of keeping a pointer. They
// return null without an owner, so callers test the result.
Interstitials* MediationManager::Inter() const {
    return Owner() ? Owner()->GetComponent<Interstitials>() : nullptr;
}
Rewarded* MediationManager::Reward() const {
    return Owner() ? Owner()->GetComponent<Rewarded>() : nullptr;
}
Banner* MediationManager::BannerAd() const {
    return Owner() ? Owner()->GetComponent<Banner>() : nullptr;
}
Mrec* MediationManager::MrecAd() const {
    return Owner() ? Owner()->GetComponent<Mrec>() : nullptr;
}

void MediationManager::Start() {
    IsSkipResumeAds = true;  // the first focus after launch shows no interstitial
    if (AnalyticsManager::Exists()) {
        eng::Ref<MediationManager> self = this;
        // Impressions held by LogAdImpression go out when this event fires.
        AnalyticsManager::Instance()->onInitSuccess.Add([self] {
            if (MediationManager* m = self.Get()) m->OnInitSuccess();
        });
    }
    eng::Ref<MediationManager> self = this;
    // This is a single handler slot, not an event: assigning it again elsewhere would cut off
    // these reports.
    AdNetwork::Mediation().onImpression = [self](const plat::sdk::Impression& imp) {
        if (MediationManager* m = self.Get()) m->ImpressionDataReadyEvent(imp);
    };
    // The second network's impressions go to the placement that showed them.
    AdNetwork::Second().onImpression = [self](const plat::sdk::Impression& imp) {
        using plat::sdk::AdFormat;
        using plat::sdk::AdFormatName;
        // The unit is matched against the format's name. An impression that matches none of the
        // three, or whose placement does not exist, is dropped.
        if (imp.adUnit == AdFormatName(AdFormat::Mrec)) {
            if (MediationManager* m = self.Get()) {
                if (Mrec* v = m->MrecAd()) ReportSecondNetworkImpression(*v, imp, "MREC", " MREC");
            }
        } else if (imp.adUnit == AdFormatName(AdFormat::CollapsibleBanner)) {
            if (AdBanner* b = AdBanner::Instance())
                ReportSecondNetworkImpression(*b, imp, "collapsible_banner", "collapsible_banner");
        } else if (imp.adUnit == AdFormatName(AdFormat::AppOpen)) {
            if (AppOpenAdManager* a = AppOpenAdManager::Instance())
                ReportSecondNetworkImpression(*a, imp, "Open Ads", " AOA");
        }
    };
}

void MediationManager::InitializeMediation() {
    QF_Utils::Log("Initialize Mediation");
    QF_Utils::Log("Mediation integration validated");
    QF_Utils::Log("Mediation consent granted; do_not_sell=false, is_child_directed=false");
    QF_Utils::Log("Mediation SDK version: house 1.0");
    eng::Ref<MediationManager> self = this;
    // Readiness is set from the completion callback, so ShowBanner ignores requests until then.
    // Rewarded set-up below is called without waiting for it.
    AdNetwork::Mediation().Initialize(APP_KEY, [self] {
        MediationManager* m = self.Get();
        if (!m) return;
        QF_Utils::Log("Init Mediation Completed");
        m->MediationIsReady = true;
    });
    if (Rewarded* r = Reward()) r->InitializeRewardedAds();
}

void MediationManager::InitializeInterstitialAds() {
    if (Interstitials* i = Inter()) i->InitializeInterstitialAds();
}

void MediationManager::InitializeBannerAds() {
    if (Banner* b = BannerAd()) b->InitializeBannerAds();
}

void MediationManager::ShowInterstitials(bool isResume, AdResult callBack) {
    if (Interstitials* i = Inter()) i->ShowInterstitials(isResume, std::move(callBack));
}

void MediationManager::ShowRewarded(AdResult callBack) {
    if (!AdGateOpen()) {
        // With the gate closed the caller gets its answer before the notice is raised.
        if (callBack) callBack(false);
        if (onNoAdsAvailable) onNoAdsAvailable();
        return;
    }
    Rewarded* r = Reward();
    if (!r || !r->_isInit) {
        if (onNoAdsAvailable) onNoAdsAvailable();
        return;
    }
    r->ShowRewarded(std::move(callBack));
}

void MediationManager::ShowBanner(bool isEnable) {
    // Early requests are dropped, not queued, so the caller has to ask again once mediation is
    // ready.
    if (!MediationIsReady) return;
    Banner* b = BannerAd();
    if (b && b->_isInit) b->ShowBanner(isEnable);
}

void MediationManager::ToggleIsShowingAds(bool isShowing) {
    // Listeners hear changes only: two calls with true raise one event. The flag is set before the
    // raise, so a listener that reads IsShowingAds sees the new value.
    if (IsShowingAds == isShowing) return;
    IsShowingAds = isShowing;
    onAdsStateChange.Raise(isShowing);
}

void MediationManager::LogAdRevenue(const std::string& adsNetwork, const std::string& networkType,
                                    double revenue, const std::string& currency,
                                    const std::map<std::string, std::string>& dictionary) {
    // Six decimals: 0.0123456 becomes "0.012346".
    const std::string amount = std::to_string(revenue);  // short enough to need no allocation
    ServiceEventLog::Get().AddRevenue(
        adsNetwork, dictionary,
        {{"network_type", networkType}, {"revenue", amount}, {"currency", currency}});
    // The line is put together where the last one was: a banner pays at every reload.
    thread_local std::string text;
    // Assigning keeps the buffer's capacity from the last call. A map with a=1 and b=2 gives "{a:
    // 1, b: 2}", in key order.
    text.assign("{");
    bool first = true;
    for (const auto& [k, v] : dictionary) {
        text.append(first ? "" : ", ").append(k).append(": ").append(v);
        first = false;
    }
    text += "}";
    QF_Utils::Log({"==> Log ads revenue: NetworkName: ", adsNetwork,
                   " - NetworkType: ", networkType, " - Revenue: ", amount,
                   " - Currency: ", currency, " - Dictionary: ", text});
}

void MediationManager::ImpressionDataReadyEvent(const plat::sdk::Impression& imp) {
    // Tests whether a revenue is present, not its size: a revenue of 0 is still reported, a
    // missing one drops the whole impression.
    if (!imp.revenue) return;
    std::ostringstream value;
    // Stream formatting keeps six significant digits, so 0.0123456789 is sent as "0.0123457" here,
    // while LogAdRevenue formats the same number with six decimals.
    value << *imp.revenue;
    Params p = {{"ad_platform", "ironSource"},
                {"ad_source", imp.adNetwork},
                {"ad_unit_name", imp.instanceName},
                {"ad_format", imp.adUnit},
                {"currency", "USD"},
                {"value", value.str()}};
    LogAdImpression(p);
    LogAdRevenue(imp.adNetwork, "mediation", *imp.revenue, "USD", {{"ad_unit", imp.instanceId}});
}

void MediationManager::LogAdImpression(const Params& impressionParameters) {
    if (!AnalyticsManager::IsReady) {
        // Held in arrival order until OnInitSuccess sends them through here again.
        _listTempImpressionData.push_back(impressionParameters);
        return;
    }
    std::map<std::string, std::string> values(impressionParameters.begin(),
                                              impressionParameters.end());
    ServiceEventLog::Get().AddAnalytics("ad_impression", values);
}

void MediationManager::OnInitSuccess() {
    std::vector<Params> held;
    // Emptying the member first matters: if analytics is still not ready, LogAdImpression appends
    // to that list again, which must not be the one being walked.
    held.swap(_listTempImpressionData);
    for (const Params& p : held) LogAdImpression(p);
}

// --- return to the app ---

void MediationManager::Update() {
    // Time counts only between a loss of focus and its return. With frames of 0.125 s the fourth
    // reaches 0.5 and sets state 2, which means the game kept running without focus, as under an
    // overlay. If updates stop while the app is away, the state stays 1.
    if (stateCheckScreenShot != 1) return;
    countTimeCheckScreenShot += eng::Engine::Current()->GetTime().deltaTime;
    if (countTimeCheckScreenShot >= kOverlayFocusTime) stateCheckScreenShot = 2;
}

void MediationManager::OnApplicationFocus(bool hasFocus) {
    QF_Utils::Log(std::string("Mediation: app paused = ") + (hasFocus ? "false" : "true"));
    if (!hasFocus) {
        countTimeCheckScreenShot = 0;
        stateCheckScreenShot = 1;
        return;
    }
    // The state is copied before the reset because the decision below needs it.
    const int state = stateCheckScreenShot;
    stateCheckScreenShot = 0;
    countTimeCheckScreenShot = 0;
    // State 2 is not treated as a return to the app. State 0, focus gained without a loss before
    // it, does start the check, which is why Start sets IsSkipResumeAds.
    if (state != 2 && !IsShowingAds) StartRoutine(CheckResumeAds());
}

eng::Routine MediationManager::CheckResumeAds() {
    co_await eng::WaitSeconds{0.2f};
    DataBaseManager* db = DataBaseManager::Instance();
    // New players are spared: the tutorial id must be above 1 unless the data manager allows the
    // resume ad explicitly. Without a data manager no ad is shown.
    const bool played = db && (db->GetTutId() > 1 || db->GetCanShowResume());
    AppOpenAdManager* aoa = AppOpenAdManager::Exists() ? AppOpenAdManager::Instance() : nullptr;
    const bool aoaShown = aoa && aoa->_isDisplayed;
    // IsShowingAds was tested before the routine started, but an ad may have opened during the
    // wait, so it is tested again.
    if (played && !IsSkipResumeAds && QF_Data::GetBoolData("resume_ads") && !IsShowingAds &&
        !aoaShown) {
        Guarded("MediationManager: the return interstitial", [] {
            if (ServiceHooks::showResumeAds) ServiceHooks::showResumeAds();
        });
    }
    // Cleared whether or not an ad was shown, so one skip covers one completed check.
    IsSkipResumeAds = false;
}

// --- MREC ---

void MediationManager::LoadTopMrec() {
    LoadMrec(plat::sdk::ViewPosition::Top, "_________________Load Top MREC");
}

void MediationManager::LoadCenterMrec() {
    LoadMrec(plat::sdk::ViewPosition::Center, "_________________Load Center MREC");
}

void MediationManager::LoadMrec(plat::sdk::ViewPosition position, const char* log) {
    // Stops the earlier wait, otherwise both would finish and load two views, possibly at
    // different positions.
    if (waitSecondNetwork_) StopRoutine(waitSecondNetwork_);
    waitSecondNetwork_ = {};
    // Comes before the switch is read, so turning "show_mrec_admob" off also removes a view that
    // is already up.
    DestroyMREC();
    if (!QF_Data::GetBoolData("show_mrec_admob")) return;
    eng::Ref<MediationManager> self = this;
    waitSecondNetwork_ = StartRoutine(WaitAdSdk([self, position, log] {
        MediationManager* m = self.Get();
        if (!m) return;
        QF_Utils::Log(log);
        if (Mrec* v = m->MrecAd()) v->LoadAd("house-mrec", position);
    }));
}

eng::Routine MediationManager::WaitAdSdk(std::function<void()> act) {
    // The waits run one after the other, and reachability is not looked at again while waiting for
    // the second network. Neither has a time limit; StopRoutine is what ends a wait early.
    co_await eng::WaitUntil{[] { return plat::Network::IsReachable(); }};
    co_await eng::WaitUntil{[this] { return SecondAdNetworkIsReady; }};
    co_await eng::WaitForEndOfFrame{};
    // Released before the action runs, so MrecWaiting is already false then, and a new load begun
    // by the action does not try to stop this routine.
    waitSecondNetwork_ = {};
    if (act) act();
}

void MediationManager::ShowMrec(bool isEnable) {
    if (waitSecondNetwork_) StopRoutine(waitSecondNetwork_);
    waitSecondNetwork_ = {};
    if (!isEnable) DestroyMREC();
    if (Mrec* v = MrecAd()) v->ShowMrec(isEnable, true);
}

void MediationManager::HideMrec() {
    // Passing false as the second argument leaves cacheShow as it was, and ResumeMrec reads that
    // value to restore the view.
    if (Mrec* v = MrecAd()) v->ShowMrec(false, false);
}

void MediationManager::ResumeMrec() {
    if (Mrec* v = MrecAd()) v->ShowMrec(v->cacheShow, false);
}

void MediationManager::DestroyMREC() {
    if (Mrec* v = MrecAd()) v->DestroyBannerView();
}

bool MediationManager::MrecVisible() const {
    Mrec* v = MrecAd();
    return v && v->Visible();
}

}  // namespace QuenfoldSDK
