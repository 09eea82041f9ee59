#include "game/services/mediation_manager.h"

#include "engine/core/scene_object.h"
#include "game/services/qf_data.h"
#include "game/services/sdk_manager.h"

namespace QuenfoldSDK {

using namespace pellavine;

void MediationManager::Awake() {
    if (eng::SceneObject* o = Owner()) o->dontDestroyOnLoad = true;
}

void MediationManager::ShowRewarded(AdResult callBack) {
    // The ad gate (which may refuse with callBack(false)) and the video itself come with the
    // mediation start-up; before it the player only learns that no ad is available.
    if (!rewardedReady) {
        if (onNoAdsAvailable) onNoAdsAvailable();
        return;
    }
    SDKManager::PushAttributionEvent(QF_Config::ATTRIBUTION_REWARD_ELIGIBLE);
    rewardCallback_ = std::move(callBack);
    QF_Utils::Log("Rewarded Ad not ready", QF_Utils::LogType::Log);
    if (rewardCallback_) rewardCallback_(false);
}

void MediationManager::LoadTopMrec() {
    LoadMrec(MrecPlace::Top);
}

void MediationManager::LoadCenterMrec() {
    LoadMrec(MrecPlace::Center);
}

void MediationManager::LoadMrec(MrecPlace place) {
    if (mrecWait_) StopRoutine(mrecWait_);
    mrecWait_ = {};
    mrecLoaded_ = false;
    mrecVisible_ = false;
    if (!QF_Data::GetBoolData("show_mrec_admob")) return;
    mrecWait_ = StartRoutine(WaitAdSdk([this, place] {
        QF_Utils::Log(place == MrecPlace::Top ? "_________________Load Top MREC"
                                              : "_________________Load Center MREC",
                      QF_Utils::LogType::Log);
        mrecPlace_ = place;
        mrecLoaded_ = true;
    }));
}

eng::Routine MediationManager::WaitAdSdk(std::function<void()> act) {
    co_await eng::WaitUntil{[this] { return SecondAdNetworkIsReady; }};
    mrecWait_ = {};
    if (act) act();
}

void MediationManager::ShowMrec(bool isEnable) {
    if (mrecWait_) StopRoutine(mrecWait_);
    mrecWait_ = {};
    if (!isEnable) mrecLoaded_ = false;
    mrecVisible_ = isEnable && mrecLoaded_;
}

}  // namespace QuenfoldSDK
