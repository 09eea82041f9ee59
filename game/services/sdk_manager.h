#pragma once
// The analytics and attribution sinks of the whole game.
//
//   QuenfoldSDK::SDKManager::AddTrackingEvent("finish_head");
//   QuenfoldSDK::SDKManager::PushAttributionEvent("completed_level_" + std::to_string(n));
//
// Both return at once and never lose an event: before the services are up the events are held
// in order (ServiceEventLog) and sent, in that order, once they are.
#include <map>
#include <string>

#include "game/core/singleton.h"

namespace QuenfoldSDK {

class SDKManager : public pellavine::QF_Singleton<SDKManager> {
  public:
    using Values = std::map<std::string, std::string>;

    static void AddTrackingEvent(const std::string& log);
    // Sends with an empty value map, then logs "af_sendEvent <name>".
    static void PushAttributionEvent(const std::string& eventName);
    static void PushAttributionEvent(const std::string& eventName, const Values& eventValue);

    void Awake() override;  // survives scene loads
    void Start() override;  // the game-analytics and ad-revenue modules
};

}  // namespace QuenfoldSDK
