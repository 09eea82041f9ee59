/*
 * Hands tracking and attribution events to the current engine run's ServiceEventLog, which decides
 * whether to hold or send them. The event calls are static and touch no component state, so they
 * work before an SDKManager object exists.
 */
#include "game/services/sdk_manager.h"

#include "engine/core/scene_object.h"
#include "game/services/qf_data.h"
#include "game/services/service_event_log.h"

namespace QuenfoldSDK {

using namespace pellavine;

void SDKManager::Awake() {
    if (eng::SceneObject* o = Owner()) o->dontDestroyOnLoad = true;
}

void SDKManager::Start() {
    QF_Utils::Log("Game analytics started");
    QF_Utils::Log("Ad revenue module started");
}

void SDKManager::AddTrackingEvent(const std::string& log) {
    ServiceEventLog::Get().AddAnalytics(log);
}

// The line in the engine log appears even while the event is still held.
void SDKManager::PushAttributionEvent(const std::string& eventName) {
    ServiceEventLog::Get().AddAttribution(eventName, {});
    QF_Utils::Log("af_sendEvent " + eventName, QF_Utils::LogType::Log);
}

void SDKManager::PushAttributionEvent(const std::string& eventName, const Values& eventValue) {
    ServiceEventLog::Get().AddAttribution(eventName, eventValue);
}

}  // namespace QuenfoldSDK
