#pragma once
// The collapsible banner of the second ad network, at the bottom of the screen; it replaces the
// mediation banner when "show_collapsible_banner" is on. Screens and popups refresh it when they
// open; while it may show, a refresh reloads it at most every "collap_interval" seconds after
// it last opened full-screen content, and a reload loop re-requests it every
// "collapsible_banner_reload_time" real seconds.
//
//   QuenfoldSDK::AdBanner::Instance()->ReloadBanner();
#include "engine/core/routine.h"
#include "game/core/singleton.h"

namespace QuenfoldSDK {

class AdBanner : public pellavine::QF_Singleton<AdBanner> {
  public:
    bool canShow = false;    // enabled once the second network is up and the remote switch is on
    float intervalTime = 0;  // scaled seconds since the banner last opened full-screen content
    int _bannerView = 0;     // the network's view, 0: none

    void Awake() override;  // survives scene loads
    void Update() override;

    void ReloadBanner();        // the collapsible banner, if allowed
    void ReloadNormalBanner();  // a normal, non-collapsing banner, without the reload loop
    void ShowCollap(bool isEnable);
    bool Visible() const;
    bool ReloadLoopRunning() const { return static_cast<bool>(reloadBannerCoroutine_); }

    // Who asked (tests and logs): every request, allowed or not.
    int reloadRequests = 0;
    int normalReloadRequests = 0;
    int loads = 0;  // loads started

    // Handlers of the view's events.
    void OnLoaded();
    void OnFullScreenOpened();

  private:
    void LoadAd(bool collapsible);
    void CreateView();
    void DestroyView();
    eng::Routine LoadNextFrame(bool collapsible);
    eng::Routine ReloadLoop();
    void StopReloadLoop();

    eng::RoutineHandle reloadBannerCoroutine_;
    eng::RoutineHandle pendingLoad_;
};

}  // namespace QuenfoldSDK
