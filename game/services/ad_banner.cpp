/*
 * Runs a collapsible or plain banner at the bottom of the screen on the second ad network, one
 * view at a time. A reload request that passes its checks reaches LoadAd, which stops the reload
 * loop, drops the old view and leaves creating and loading the new one to the next frame. A
 * collapsible load also starts the loop, which leads back to LoadAd. The load's answer decides
 * whether the view is shown, and a click restarts the interval that ReloadBanner checks.
 */
#include "game/services/ad_banner.h"

#include <random>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/core/guarded.h"
#include "game/services/mediation_manager.h"
#include "game/services/qf_data.h"
#include "game/services/service_hooks.h"
#include "platform/sdk/ad_network.h"

namespace QuenfoldSDK {

using namespace pellavine;
using plat::sdk::AdFormat;
using plat::sdk::AdNetwork;

namespace {

// A request id in the usual 8-4-4-4-12 form, written into `out` (36 characters).
std::string_view NewGuid(char (&out)[36]) {
    static std::mt19937_64 gen{std::random_device{}()};
    const char* hex = "0123456789abcdef";
    size_t n = 0;
    // Hyphens go in before hex digits 8, 12, 16 and 20, so 32 digits and 4 hyphens fill the 36
    // characters exactly. There is no room for a terminator, which is why the result carries its
    // length.
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) out[n++] = '-';
        out[n++] = hex[gen() % 16];
    }
    return {out, n};
}

}  // namespace

void AdBanner::Awake() {
    if (eng::SceneObject* o = Owner()) o->dontDestroyOnLoad = true;
}

void AdBanner::Update() {
    if (canShow) intervalTime += eng::Engine::Current()->GetTime().deltaTime;
}

void AdBanner::ReloadBanner() {
    ++reloadRequests;
    if (!canShow) return;
    if (intervalTime < static_cast<float>(QF_Data::GetIntData("collap_interval"))) return;
    if (!AdGateOpen()) return;
    LoadAd(true);
}

void AdBanner::ReloadNormalBanner() {
    ++normalReloadRequests;
    // Stopped before the checks, so even a refused request ends the collapsible reloads.
    StopReloadLoop();
    if (!canShow || !AdGateOpen()) return;
    LoadAd(false);
}

void AdBanner::LoadAd(bool collapsible) {
    StopReloadLoop();
    DestroyView();
    // Two requests within one frame give a single load, of the kind asked for last.
    if (pendingLoad_) StopRoutine(pendingLoad_);
    pendingLoad_ = StartRoutine(LoadNextFrame(collapsible));
}

eng::Routine AdBanner::LoadNextFrame(bool collapsible) {
    co_await eng::NextFrame();
    pendingLoad_ = {};
    if (!_bannerView) CreateView();
    ++loads;
    QF_Utils::Log(collapsible ? "Loading banner ad." : "Loading normal banner ad.");
    if (collapsible) {
        char guid[36];
        QF_Utils::Log({"collapsible = bottom, collapsible_request_id = ", NewGuid(guid)});
    }
    eng::Ref<AdBanner> self = this;
    const int view = _bannerView;
    AdNetwork::Second().LoadView(view, [self, view](bool ok, const std::string& err) {
        AdBanner* b = self.Get();
        // The answer may come after the view was replaced; comparing ids keeps an old load from
        // showing the new view early.
        if (!b || b->_bannerView != view) return;
        if (ok) {
            b->OnLoaded();
        } else {
            QF_Utils::Log({"Banner view failed to load an ad with error : ", err});
        }
    });
    if (collapsible) reloadBannerCoroutine_ = StartRoutine(ReloadLoop());
}

eng::Routine AdBanner::ReloadLoop() {
    const int period = QF_Data::GetIntData("collapsible_banner_reload_time");
    co_await eng::WaitRealSeconds{static_cast<float>(std::max(1, period))};
    // The handle is cleared first because LoadAd stops whatever routine it names, which here would
    // be this one while it is still running. The next round is a new routine started by
    // LoadNextFrame.
    reloadBannerCoroutine_ = {};
    LoadAd(true);
}

void AdBanner::StopReloadLoop() {
    if (reloadBannerCoroutine_) StopRoutine(reloadBannerCoroutine_);
    reloadBannerCoroutine_ = {};
}

void AdBanner::CreateView() {
    QF_Utils::Log("Creating banner view");
    DestroyView();
    AdNetwork& net = AdNetwork::Second();
    _bannerView = net.CreateView(AdFormat::CollapsibleBanner, plat::sdk::ViewPosition::Bottom);
    eng::Ref<AdBanner> self = this;
    net.SetViewClick(_bannerView, [self] {
        MediationManager::IsSkipResumeAds = true;
        QF_Utils::Log("Banner view was clicked.");
        if (AdBanner* b = self.Get()) b->OnFullScreenOpened();
    });
}

void AdBanner::DestroyView() {
    if (!_bannerView) return;
    AdNetwork& net = AdNetwork::Second();
    net.ShowView(_bannerView, false);
    QF_Utils::Log("Destroying banner view.");
    net.DestroyView(_bannerView);
    _bannerView = 0;
}

void AdBanner::OnLoaded() {
    QF_Utils::Log("Banner view loaded an ad with response : house");
    const bool hide = ServiceHooks::Call(ServiceHooks::isFirstLoading) ||
                      ServiceHooks::Call(ServiceHooks::isInteAdsLoadingActive) || !canShow;
    Guarded("AdBanner: showing", [&] { AdNetwork::Second().ShowView(_bannerView, !hide); });
}

void AdBanner::OnFullScreenOpened() {
    QF_Utils::Log("________Collap Banner: Banner view full screen content opened.");
    intervalTime = 0;
}

void AdBanner::ShowCollap(bool isEnable) {
    if (!canShow || !_bannerView) return;
    AdNetwork::Second().ShowView(_bannerView, isEnable);
}

bool AdBanner::Visible() const {
    return _bannerView && AdNetwork::Second().ViewVisible(_bannerView);
}

}  // namespace QuenfoldSDK
