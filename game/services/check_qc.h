#pragma once
// The ad gate: a master switch for ads, cached from remote configuration ("hien_qc"). On the
// first launch it starts from the built-in value; after the first caching pass it runs the
// consent step and then starts mediation and the ad start-up, or, with the switch off, ends the
// first loading with its minimum time and starts no ad network for this launch.
#include "engine/core/component.h"
#include "engine/core/signal.h"

namespace QuenfoldSDK {

class CheckQC : public eng::Component {
  public:
    static inline CheckQC* Instance = nullptr;
    static constexpr bool _isAndroidPlatform = true;
    bool _isEnableQC = true;  // the switch to use until remote configuration says otherwise

    static bool CheckCondition();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnRemoteConfigFetched();
    void CheckQCState();
    void Decide();

  private:
    eng::EventToken token_ = 0;
    bool listening_ = false;
};

}  // namespace QuenfoldSDK
