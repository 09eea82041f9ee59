#pragma once
// The mediation formats, each a component beside MediationManager: they load, show and report
// their ads and keep their counters.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "platform/sdk/ad_network.h"

namespace QuenfoldSDK {

// 2, 4, 8, 16, 32, 64, 64, ... seconds after load failures in a row.
float RetryDelay(int attempt);

class Interstitials : public eng::Component {
  public:
    using AdResult = std::function<void(bool)>;
    int _retryAttempt = 0;
    float _timeInter = 0;  // scaled seconds since the last interstitial closed
    AdResult _callBack;
    bool _isInit = false;

    void Update() override;
    void InitializeInterstitialAds();
    void LoadInterstitial();
    bool IsReady() const;
    void ShowInterstitials(bool isResume, AdResult callBack);

    void InterstitialOnAdReadyEvent();
    void InterstitialOnAdLoadFailed(const std::string& error);
    void InterstitialOnAdOpenedEvent();
    void InterstitialOnAdClosedEvent();
    void InterstitialOnAdShowFailedEvent(const std::string& error);
    void InterstitialOnAdClickedEvent();

  private:
    void InvokeCallBack(bool value, bool drop);
    eng::Routine RetryLoad(float seconds);
};

class Rewarded : public eng::Component {
  public:
    using AdResult = std::function<void(bool)>;
    AdResult _callBack;
    bool _isInit = false;
    int _retryAttempt = 0;

    void InitializeRewardedAds();
    void LoadRewarded();
    bool IsAvailable() const;
    void ShowRewarded(AdResult callBack);

    void RewardedVideoOnAdAvailable();
    void RewardedVideoOnAdUnavailable(const std::string& error);
    void RewardedVideoOnAdOpenedEvent();
    void RewardedVideoOnAdRewardedEvent();
    void RewardedVideoOnAdClosedEvent();
    void RewardedVideoOnAdShowFailedEvent(const std::string& error);
    void RewardedVideoOnAdClickedEvent();

  private:
    eng::Routine RetryLoad(float seconds);
};

class Banner : public eng::Component {
  public:
    bool _isInit = false;
    int _retryAttempt = 0;

    void InitializeBannerAds();
    void LoadBanner();
    void ShowBanner(bool isEnable);
    bool Visible() const;

    void BannerOnAdLoadedEvent();
    void BannerOnAdLoadFailedEvent(const std::string& error);
    void BannerOnAdClickedEvent();
    void BannerOnAdLeftApplicationEvent();

  private:
    eng::Routine RetryLoad(float seconds);
    int view_ = 0;
};

class Mrec : public eng::Component {
  public:
    bool cacheShow = false;
    plat::sdk::ViewPosition cachePosition = plat::sdk::ViewPosition::Top;
    std::string mrecId;
    int _bannerView = 0;  // 0: none

    bool IsShow() const { return cacheShow; }
    void LoadAd(const std::string& id, plat::sdk::ViewPosition position);
    void ReloadAd();
    void ShowMrec(bool isEnable, bool isCache);
    void DestroyBannerView();
    bool Visible() const;
    int LoadFailures() const { return failures_; }

  private:
    int failures_ = 0;
};

// Paid impressions of the second network (collapsible banner, MREC, app-open): the analytics
// event when analytics is up (else retried with a doubling delay) and the revenue report.
// `prefix` starts every log line ("collapsible_banner", " MREC", " AOA").
void ReportSecondNetworkImpression(eng::Component& owner, const plat::sdk::Impression& imp,
                                   std::string_view format, std::string_view prefix);

}  // namespace QuenfoldSDK
