/*
 * Polls the network each frame and acts only when reachability changes, with dialogShown
 * remembering which side it is on. Going offline shows the dialog, hides the MREC and stops game
 * time; coming back undoes these in turn. The screens are reached through ServiceHooks and the ads
 * through MediationManager, and either may be absent.
 */
#include "game/services/system_check.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/core/guarded.h"
#include "game/services/mediation_manager.h"
#include "game/services/qf_data.h"
#include "game/services/service_hooks.h"
#include "platform/network.h"

namespace QuenfoldSDK {

using namespace pellavine;

void SystemCheck::Awake() {
    // The first component to wake keeps the slot; a later one leaves it alone, and OnDestroy
    // clears it only for its holder.
    if (!instance) instance = this;
    if (eng::SceneObject* o = Owner()) o->dontDestroyOnLoad = true;
}

void SystemCheck::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SystemCheck::LateUpdate() {
    const bool reachable = plat::Network::IsReachable();
    _isConnectInternet = reachable;
    _isShowInternetDailog = !reachable;
    eng::Engine* e = eng::Engine::Current();
    MediationManager* m = MediationManager::Instance();
    if (!reachable && !dialogShown) {
        // Set before the hook runs, so ten offline frames in a row ask for the dialog once, not
        // ten times.
        dialogShown = true;
        Guarded("SystemCheck: the no-connection dialog", [] {
            if (ServiceHooks::showNoInternetDialog) ServiceHooks::showNoInternetDialog(true);
        });
        if (m) m->HideMrec();
        // Recovery depends on LateUpdate still being called at time scale 0, since the branch
        // below is what sets it back to 1.
        if (e) e->GetTime().timeScale = 0;
    } else if (reachable && dialogShown) {
        dialogShown = false;
        if (e) e->GetTime().timeScale = 1;
        Guarded("SystemCheck: the no-connection dialog", [] {
            if (ServiceHooks::showNoInternetDialog) ServiceHooks::showNoInternetDialog(false);
        });
        if (m) {
            m->ResumeMrec();
            // An unset hook counts as false, so the centre MREC is loaded only when the result
            // screen reports that it shows one.
            if (ServiceHooks::Call(ServiceHooks::resultShowsMrec)) m->LoadCenterMrec();
        }
    }
}

void SystemCheck::GoToWifiSetting() {
    NativeUtils::GoToWifiSetting();
}

void NativeUtils::GoToWifiSetting() {
    // The desktop has no settings screen to open: say what a phone would open, and nothing else.
    try {
        QF_Utils::Log(std::string("Would open the system settings: ") + kWifiSettingsAction);
    } catch (const std::exception& ex) {
        eng::log::Error(std::string("NativeUtils: ") + ex.what());
    }
}

void NativeUtils::OpenUrl(const std::string& url) {
    QF_Utils::Log("Would open: " + url);
}

}  // namespace QuenfoldSDK
