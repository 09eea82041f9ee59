#pragma once
// What the services need from the screens, wired by the start-up (the services know nothing of
// the screens). Every hook may be unset: the services then act as if nothing were showing.
//
//   ServiceHooks::isFirstLoading = [] { return UIManager::Instance()->isFirstLoading; };
#include <functional>
#include <string>

namespace QuenfoldSDK {

struct ServiceHooks {
    // The first loading is running / its screen is still active.
    static inline std::function<bool()> isFirstLoading;
    static inline std::function<bool()> isLoadingScreenActive;
    static inline std::function<void(bool waitMinTime)> endFirstLoading;
    // The ad-loading cover: up?, take it down (banners back), offer the return interstitial.
    static inline std::function<bool()> isInteAdsLoadingActive;
    static inline std::function<void()> hideSpamAds;
    static inline std::function<void()> showResumeAds;
    // One of the places an MREC may show in (result screen, settings, gift drop) is active.
    static inline std::function<bool()> mrecPlaceActive;
    // The result screen is active and has its MREC on.
    static inline std::function<bool()> resultShowsMrec;
    // The no-connection dialog.
    static inline std::function<void(bool show)> showNoInternetDialog;
    // Remote JSON handed on after each caching pass: the item catalog and the backgrounds.
    static inline std::function<void(const std::string&)> onItemCatalog;
    static inline std::function<void(const std::string&)> onBackgroundConfig;

    static bool Call(const std::function<bool()>& f) { return f && f(); }
    static void Clear();  // tests
};

}  // namespace QuenfoldSDK
