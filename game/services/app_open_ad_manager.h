#pragma once
// The app-open ad of the second network: loaded once the network is up (when app-open ads are
// on), shown only over the first loading screen, in the foreground; closing it ends the first
// loading at once. A loaded ad goes stale after four hours.
//
//   QuenfoldSDK::AppOpenAdManager::Instance()->Init();
#include <chrono>

#include "game/core/singleton.h"

namespace QuenfoldSDK {

class AppOpenAdManager : public pellavine::QSingleton<AppOpenAdManager> {
  public:
    using WallClock = std::chrono::system_clock;
    static constexpr auto kLifetime = std::chrono::hours(4);

    bool _isAndroid = true;
    bool _isDisplayed = false;
    bool _isForeground = false;  // false until the first report of the app's state
    bool _appOpenAd = false;     // an ad is loaded
    WallClock::time_point _expireTime{};
    // Tests move the wall clock.
    static inline std::function<WallClock::time_point()> now = [] { return WallClock::now(); };

    static bool Exists() { return Instance() != nullptr; }

    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;

    void Init();
    bool IsAdAvailable() const;
    bool IsAdTimeValid() const;
    void LoadAd();
    void ShowAdIfAvailable();
    void OnAppStateChanged(bool foreground);

    int loads = 0;  // loads started (tests)

  private:
    void OnLoaded(bool ok, const std::string& error);
};

}  // namespace QuenfoldSDK
