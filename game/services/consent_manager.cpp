/*
 * Runs the consent exchange and calls the stored action once ads may go ahead. InitUMP keeps the
 * three actions, asks for the consent information, then freezes the game, shows the form if one is
 * required and unfreezes. An error at either step still leads to the action.
 */
#include "game/services/consent_manager.h"

#include "engine/core/scene_object.h"
#include "game/core/guarded.h"
#include "game/services/qf_data.h"
#include "platform/sdk/consent.h"

namespace QuenfoldSDK {

using namespace pellavine;

void ConsentManager::Awake() {
    if (!Instance) Instance = this;
    if (eng::SceneObject* o = Owner()) o->dontDestroyOnLoad = true;
}

void ConsentManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ConsentManager::PauseGame() {
    Guarded("ConsentManager: pausing", _pauseFunc);
}

void ConsentManager::ResumeGame() {
    Guarded("ConsentManager: resuming", _resumeFunc);
}

void ConsentManager::RunCallback() {
    Guarded("ConsentManager: the ad gate", _callback);
}

void ConsentManager::InitUMP(Action callback, Action pauseFunc, Action resumeFunc) {
    // Stored before the request because the replies read them from the members; a second call
    // replaces all three.
    _callback = std::move(callback);
    _pauseFunc = std::move(pauseFunc);
    _resumeFunc = std::move(resumeFunc);
    eng::Ref<ConsentManager> self = this;
    Guarded("ConsentManager: the consent request", [self] {
        plat::sdk::Consent::RequestInfoUpdate([self](const std::string& error) {
            ConsentManager* c = self.Get();
            if (!c) return;
            if (!error.empty()) {
                QF_Utils::Log("Consent information error: " + error);
                c->RunCallback();
                return;
            }
            c->PauseGame();
            plat::sdk::Consent::LoadAndShowFormIfRequired([self](const std::string& formError) {
                ConsentManager* cm = self.Get();
                if (!cm) return;
                // Resumes before looking at the outcome, so the game does not stay frozen when the
                // form fails or ads are refused.
                cm->ResumeGame();
                // A form error lets the action run without asking CanRequestAds. With no error and
                // no permission only the log line is written.
                if (!formError.empty() || plat::sdk::Consent::CanRequestAds()) {
                    cm->RunCallback();
                } else {
                    QF_Utils::Log("Consent: ads may not be requested in this launch");
                }
            });
        });
    });
}

}  // namespace QuenfoldSDK
