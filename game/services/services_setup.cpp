/*
 * Puts the service components in place for an engine and resets the hooks through which they reach
 * the screens. BuildServices runs Ensure for one component type after another, each created on a
 * new object of its own when the engine has none yet.
 */
#include "game/services/services_setup.h"

#include "engine/core/engine.h"
#include "game/services/ad_banner.h"
#include "game/services/analytics_manager.h"
#include "game/services/app_open_ad_manager.h"
#include "game/services/check_qc.h"
#include "game/services/consent_manager.h"
#include "game/services/mediation_manager.h"
#include "game/services/sdk_manager.h"
#include "game/services/service_hooks.h"
#include "game/services/system_check.h"

namespace QuenfoldSDK {

namespace {
// The search comes first, so calling BuildServices again adds no second copy of a service it
// finds.
template <class T>
T* Ensure(eng::Engine& engine, const char* name) {
    if (T* t = engine.FindObjectOfType<T>(true)) return t;
    return engine.CreateObject(name)->AddComponent<T>();
}
}  // namespace

// An emptied bool hook reads as false through Call. A hook added to the struct needs its own line
// here, or its old target stays set after a reset.
void ServiceHooks::Clear() {
    isFirstLoading = nullptr;
    isLoadingScreenActive = nullptr;
    endFirstLoading = nullptr;
    isInteAdsLoadingActive = nullptr;
    hideSpamAds = nullptr;
    showResumeAds = nullptr;
    mrecPlaceActive = nullptr;
    resultShowsMrec = nullptr;
    showNoInternetDialog = nullptr;
    onItemCatalog = nullptr;
    onBackgroundConfig = nullptr;
}

void BuildServices(eng::Engine& engine) {
    // Analytics first: the others listen to its events.
    Ensure<AnalyticsManager>(engine, "AnalyticsManager");
    Ensure<SDKManager>(engine, "SDKManager");
    Ensure<MediationManager>(engine, "MediationManager");
    Ensure<AdBanner>(engine, "AdBanner");
    Ensure<AppOpenAdManager>(engine, "AppOpenAdManager");
    Ensure<ConsentManager>(engine, "ConsentManager");
    Ensure<CheckQC>(engine, "CheckQC");
    Ensure<SystemCheck>(engine, "SystemCheck");
}

}  // namespace QuenfoldSDK
