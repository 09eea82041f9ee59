#pragma once
// The services platform: the app object that analytics, remote configuration and push
// messaging hang off. A real build checks (and fixes) the platform's dependencies on the device
// first; the simulation answers Available unless SimSettings says otherwise.
//
//   plat::sdk::ServicesPlatform::CheckAndFixDependenciesAsync([](auto status) { ... });
//   plat::sdk::Messaging::Subscribe(onToken, onMessage);
#include <functional>
#include <string>

namespace plat::sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus s);

class ServicesPlatform {
  public:
    // The default application once the check succeeded (opaque to the game).
    struct App {
        std::string name = "[DEFAULT]";
    };
    // Answers on the main thread a moment later.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    static App DefaultInstance() { return {}; }
    // Analytics session length (minutes); kept for the record only.
    static void SetSessionTimeoutMinutes(int minutes);
    static int SessionTimeoutMinutes();
};

// Push messaging: one registration token a device, and no messages (nothing sends any).
class Messaging {
  public:
    // `onToken` gets the device's token a moment later; `onMessage` gets the sender of a message.
    static void Subscribe(std::function<void(const std::string& token)> onToken,
                          std::function<void(const std::string& from)> onMessage);
    // The token, made once per installation and kept in the preference store.
    static std::string Token();
};

}  // namespace plat::sdk
