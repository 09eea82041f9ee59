#pragma once
// The bottom banner as screens and popups refresh it when they open. The banner views belong
// to the ad SDK, which starts with the services layer; before that a refresh has nothing to
// load and is only counted (the counts let tests and the ad work see who asked when).
//
//   QuenfoldSDK::AdBanner::Instance()->ReloadBanner();
#include "game/core/singleton.h"

namespace QuenfoldSDK {

class AdBanner : public pellavine::QF_Singleton<AdBanner> {
  public:
    void Awake() override;  // survives scene loads

    void ReloadBanner();        // the collapsible banner, if allowed
    void ReloadNormalBanner();  // a normal, non-collapsing banner, without the reload loop

    int reloadRequests = 0;
    int normalReloadRequests = 0;
};

}  // namespace QuenfoldSDK
