/*
 * Holds ad start-up back until remote configuration has arrived and the consent step has let it go
 * on. Awake seeds the stored switch, Start subscribes to the configuration event, and the first
 * event leads through CheckQCState to Decide. There the switch selects between starting mediation
 * and ads and ending the first loading.
 */
#include "game/services/check_qc.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/core/guarded.h"
#include "game/services/analytics_manager.h"
#include "game/services/consent_manager.h"
#include "game/services/mediation_manager.h"
#include "game/services/qf_data.h"
#include "game/services/service_hooks.h"
#include "platform/preference_store.h"

namespace QuenfoldSDK {

using namespace pellavine;

namespace {
void SetTimeScale(float s) {
    if (eng::Engine* e = eng::Engine::Current()) e->GetTime().timeScale = s;
}
}  // namespace

bool CheckQC::CheckCondition() {
    if (_isAndroidPlatform) return QF_Data::GetBoolData("hien_qc");
    return true;
}

void CheckQC::Awake() {
    if (!Instance) Instance = this;
    if (eng::SceneObject* o = Owner()) o->dontDestroyOnLoad = true;
    plat::PreferenceStore& store = plat::PreferenceStore::Default();
    // Seeds the switch only while the marker is unset, so later launches keep the stored value.
    // CheckCondition reads the same key, where a stored value wins over the declared default.
    if (store.GetInt("remote_check_qc", 0) != 1) {
        store.SetInt("hien_qc", _isEnableQC ? 1 : 0);
        store.SetInt("remote_check_qc", 1);
    }
}

void CheckQC::Start() {
    AnalyticsManager* a = AnalyticsManager::Instance();
    if (!a) return;
    eng::Ref<CheckQC> self = this;
    token_ = a->onRemoteConfigFetched.Add([self] {
        if (CheckQC* c = self.Get()) c->OnRemoteConfigFetched();
    });
    listening_ = true;
}

void CheckQC::OnDestroy() {
    // A second copy being destroyed must not clear the pointer to the first.
    if (Instance == this) Instance = nullptr;
}

void CheckQC::OnRemoteConfigFetched() {
    if (!listening_) return;
    // Cleared before anything else runs, so a repeated event returns at the test above and cannot
    // start ads twice.
    listening_ = false;
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->onRemoteConfigFetched.Remove(token_);
    QF_Utils::Log("Check QC Receive remote config");
    CheckQCState();
}

void CheckQC::CheckQCState() {
    ConsentManager* consent = ConsentManager::Instance;
    eng::Ref<CheckQC> self = this;
    auto decide = [self] {
        if (CheckQC* c = self.Get()) c->Decide();
    };
    if (!consent) {
        decide();
        return;
    }
    // The decision may come later or, when consent is withheld, not at all, so code after this
    // call must not count on it.
    consent->InitUMP(
        decide, [] { SetTimeScale(0); }, [] { SetTimeScale(1); });
}

void CheckQC::Decide() {
    if (CheckCondition()) {
        QF_Utils::Log("Check QC Done, value true");
        if (MediationManager* m = MediationManager::Instance()) m->InitializeMediation();
        if (AnalyticsManager* a = AnalyticsManager::Instance()) a->InitAds();
        return;
    }
    QF_Utils::Log("Check QC Done, value false");
    Guarded("CheckQC: ending the first loading", [] {
        if (ServiceHooks::endFirstLoading) ServiceHooks::endFirstLoading(true);
    });
}

}  // namespace QuenfoldSDK
