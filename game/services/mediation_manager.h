#pragma once
// Ads as the game's screens ask for them: rewarded videos, the medium rectangle (MREC) and the
// return-to-app switch. The mediation network itself starts with the services layer; until then
// `rewardedReady` is false and a rewarded request only shows the no-ads notice (its callback is
// never called, so callers must not wait on it).
//
//   QuenfoldSDK::MediationManager::Instance()->ShowRewarded([](bool earned) { ... });
#include <functional>

#include "engine/core/routine.h"
#include "game/core/singleton.h"

namespace QuenfoldSDK {

class MediationManager : public pellavine::QF_Singleton<MediationManager> {
  public:
    using AdResult = std::function<void(bool)>;  // true: the reward was earned

    // Set by a caller about to open a system screen; the next return to the app shows no ad.
    static inline bool IsSkipResumeAds = false;
    // How the player learns that no ad can be shown; the start-up wires it to the game's notice
    // (the services know nothing of the screens).
    static inline std::function<void()> onNoAdsAvailable;

    bool MediationIsReady = false;        // the mediation SDK reported its start-up
    bool SecondAdNetworkIsReady = false;  // the second ad SDK reported its start-up
    bool IsShowingAds = false;
    bool rewardedReady = false;  // rewarded videos initialised (mediation started)

    void Awake() override;  // survives scene loads

    void ShowRewarded(AdResult callBack);

    // MREC: drop the current view and, when "show_mrec_admob" is on, load one at the top or
    // centre once the ad SDK is up.
    void LoadTopMrec();
    void LoadCenterMrec();
    void ShowMrec(bool isEnable);

    // --- state, for the ad Parts and tests ---
    bool MrecWaiting() const { return static_cast<bool>(mrecWait_); }
    bool MrecVisible() const { return mrecVisible_; }
    const AdResult& StoredRewardCallback() const { return rewardCallback_; }

  private:
    enum class MrecPlace { Top, Center };
    void LoadMrec(MrecPlace place);
    eng::Routine WaitAdSdk(std::function<void()> act);

    AdResult rewardCallback_;
    eng::RoutineHandle mrecWait_;
    bool mrecLoaded_ = false;
    bool mrecVisible_ = false;
    MrecPlace mrecPlace_ = MrecPlace::Top;
};

}  // namespace QuenfoldSDK
