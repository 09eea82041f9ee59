/*
 * Decides from the simulated consent mode and the stored answer whether a form is due and whether
 * ads may be requested. The form's answer is written to the preference store and both questions
 * read it back from there, so the store is the state they share. The info request answers after a
 * short delay; the form step answers at once, after a deferred error, or when the player chooses.
 */
#include "platform/sdk/consent.h"

#include "engine/core/engine.h"
#include "platform/preference_store.h"
#include "platform/sdk/sim.h"

namespace plat::sdk {

namespace {
Consent::FormPresenter g_presenterSet;
uint64_t g_presenterRun = 0;

// The form belongs to the engine run that installed it.
const Consent::FormPresenter* Presenter() {
    eng::Engine* e = eng::Engine::Current();
    return e && e->Serial() == g_presenterRun && g_presenterSet ? &g_presenterSet : nullptr;
}

int Status() {
    return PreferenceStore::HasDefault() ? PreferenceStore::Default().GetInt(Consent::kStatusKey, 0)
                                         : 0;
}
}  // namespace

void Consent::SetFormPresenter(FormPresenter presenter) {
    eng::Engine* e = eng::Engine::Current();
    g_presenterSet = std::move(presenter);
    g_presenterRun = e ? e->Serial() : 0;
}

void Consent::RequestInfoUpdate(Done done) {
    const bool error = SimSettings::Current().consent == ConsentMode::Error;
    Later(0.1, [done = std::move(done), error] {
        if (done) done(error ? "Consent information unavailable" : "");
    });
}

bool Consent::FormRequired() {
    return SimSettings::Current().consent == ConsentMode::Required && Status() == 0;
}

void Consent::LoadAndShowFormIfRequired(Done dismissed) {
    if (!FormRequired()) {
        // No form: the answer comes at once, so the game is not held for a frame.
        if (dismissed) dismissed("");
        return;
    }
    const FormPresenter* presenter = Presenter();
    if (!presenter) {
        Later(0, [dismissed = std::move(dismissed)] {
            if (dismissed) dismissed("No consent form available");
        });
        return;
    }
    (*presenter)([dismissed = std::move(dismissed)](bool accepted) {
        // Stored before `dismissed` runs, so a CanRequestAds call made from it already sees the
        // answer. Without a store nothing is kept and the form stays required.
        if (PreferenceStore::HasDefault())
            PreferenceStore::Default().SetInt(Consent::kStatusKey, accepted ? 1 : 2);
        if (dismissed) dismissed("");
    });
}

// Outside NotRequired only a stored yes allows ads: in Error mode no form is required, yet a
// status of 0 or 2 still gives false.
bool Consent::CanRequestAds() {
    if (SimSettings::Current().consent == ConsentMode::NotRequired) return true;
    return Status() == 1;
}

}  // namespace plat::sdk
