#pragma once
// The game's front to the ad-mediation network: interstitials paced by a remote interval,
// rewarded videos, the bottom banner, the return-to-app interstitial, the MREC, and the report
// of every paid impression. The formats are sibling components on the same object
// (Interstitials, Rewarded, Banner, Mrec in ad_formats.h).
//
//   QuenfoldSDK::MediationManager::Instance()->ShowRewarded([](bool earned) { ... });
//
// A rewarded request before mediation has started only shows the no-ads notice: its callback is
// never called, so callers must not wait on it. A video closed before its reward event reports
// false and then true (the callers show the notice on false and hide it again on true).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "game/core/singleton.h"
#include "platform/sdk/ad_network.h"

namespace QuenfoldSDK {

class Interstitials;
class Rewarded;
class Banner;
class Mrec;

class MediationManager : public pellavine::QF_Singleton<MediationManager> {
  public:
    using AdResult = std::function<void(bool)>;  // true: the reward was earned / the ad closed
    using Params = std::vector<std::pair<std::string, std::string>>;
    static constexpr const char* APP_KEY = "pellavine-house-mediation";
    static constexpr float kOverlayFocusTime = 0.5f;  // seconds without focus while running

    // One-shot: the next return to the app shows no interstitial.
    static inline bool IsSkipResumeAds = false;
    // How the player learns that no ad can be shown; wired by the start-up.
    static inline std::function<void()> onNoAdsAvailable;

    eng::Event<bool> onAdsStateChange;    // raised with the new IsShowingAds
    bool MediationIsReady = false;        // the mediation network reported its start-up
    bool SecondAdNetworkIsReady = false;  // the second network (collapsible banner, MREC, app-open)
    bool IsShowingAds = false;            // a full-screen mediation ad is on screen
    float countTimeCheckScreenShot = 0;
    int stateCheckScreenShot = 0;  // 0 idle, 1 focus lost and counting, 2 lost for 0.5 s or more
    std::vector<Params> _listTempImpressionData;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

    Interstitials* Inter() const;
    Rewarded* Reward() const;
    Banner* BannerAd() const;
    Mrec* MrecAd() const;

    void InitializeMediation();
    void InitializeInterstitialAds();
    void InitializeBannerAds();
    void ShowInterstitials(bool isResume, AdResult callBack);
    void ShowRewarded(AdResult callBack);
    void ShowBanner(bool isEnable);
    void ToggleIsShowingAds(bool isShowing);

    // One paid impression to the ad-revenue module, and a log line.
    static void LogAdRevenue(const std::string& adsNetwork, const std::string& networkType,
                             double revenue, const std::string& currency,
                             const std::map<std::string, std::string>& dictionary);
    void ImpressionDataReadyEvent(const plat::sdk::Impression& impression);
    void LogAdImpression(const Params& impressionParameters);

    // --- MREC ---
    // Drop the current view and, when "show_mrec_admob" is on, load one at the top or centre
    // once the second network is up.
    void LoadTopMrec();
    void LoadCenterMrec();
    void ShowMrec(bool isEnable);
    void HideMrec();    // hidden, its requested visibility kept
    void ResumeMrec();  // back to the requested visibility
    void DestroyMREC();
    bool MrecWaiting() const { return static_cast<bool>(waitSecondNetwork_); }
    bool MrecVisible() const;

    // The return check after the focus came back (0.2 s of scaled time).
    eng::Routine CheckResumeAds();

  private:
    void OnInitSuccess();
    void LoadMrec(plat::sdk::ViewPosition position, const char* log);
    eng::Routine WaitAdSdk(std::function<void()> act);

    eng::RoutineHandle waitSecondNetwork_;
    uint64_t initToken_ = 0;
    bool listening_ = false;
};

// Shared by the formats: whether the ad gate lets ads through.
bool AdGateOpen();

}  // namespace QuenfoldSDK
