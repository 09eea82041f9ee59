#pragma once
// The connectivity check: every frame, after the other updates, it reads the network and, while
// the network is unreachable, keeps the game frozen (time scale 0) behind the no-connection
// dialog, with the MREC hidden. When the network comes back the game runs on and the MREC
// returns.
#include "engine/core/component.h"

namespace QuenfoldSDK {

class SystemCheck : public eng::Component {
  public:
    static inline SystemCheck* instance = nullptr;
    bool _isConnectInternet = true;
    bool _isShowInternetDailog = false;
    bool dialogShown = false;  // the dialog is up

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
    static void GoToWifiSetting();
};

// What the phone would open; on the desktop each only logs what it would open.
class NativeUtils {
  public:
    static constexpr const char* kWifiSettingsAction = "android.settings.WIFI_SETTINGS";
    static void GoToWifiSetting();
    static void OpenUrl(const std::string& url);
};

}  // namespace QuenfoldSDK
