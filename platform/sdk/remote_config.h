#pragma once
// Remote configuration: values fetched from a server, then activated so the app reads them.
// The simulated server is a JSON file, read (bounded) at each fetch:
//
//   --remote-config FILE, else remote_config.json in the writable folder, else the game's
//   shipped RemoteConfig/ServerValues.json.
//
//   {"values": {"ads_interval": 30, "resume_ads": true, "data_item": {...}},
//    "simulation": {"ads": "fill|nofill|fail|slow", "consent": "required", "fetch_latency": 0.4,
//                   "fetch_fails": false}}
//
// A fetch takes SimSettings::fetchLatency real seconds and completes on the main thread; a
// missing or broken file is a failed fetch (the values activated before stay). Values that are
// not strings are kept as their JSON text, so an object comes back as a JSON string.
//
//   auto& rc = plat::sdk::RemoteConfig::Get();
//   rc.FetchAsync(0, [&] { rc.ActivateAsync([&](bool) { rc.GetValue("ads_interval").Double(); });
//   });
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace plat::sdk {

class RemoteConfig {
  public:
    static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr int kMaxDepth = 64;
    static constexpr const char* kFileName = "remote_config.json";
    static constexpr const char* kShippedFile = "RemoteConfig/ServerValues.json";

    enum class FetchStatus { Success, Pending, Failure, NoFetchYet };
    enum class FailureReason { None, Throttled, Error };
    struct FetchInfo {
        FetchStatus status = FetchStatus::NoFetchYet;
        FailureReason reason = FailureReason::None;
        double fetchTime = 0;     // seconds since the run started, of the last good fetch
        double throttledEnd = 0;  // when throttled
    };
    // One value as the app reads it; `source` says where it came from.
    struct Value {
        enum class Source { Static, Default, Remote };
        std::string text;
        Source source = Source::Static;
        double Double() const;  // 0 when the text is not a number
        bool Bool() const;      // "true", "1", "yes", "on" (any case)
        const std::string& String() const { return text; }
    };

    // The service of the running game (a new engine run starts empty).
    static RemoteConfig& Get();

    void SetDefaults(std::map<std::string, std::string> defaults);
    void FetchAsync(double cacheExpirationSeconds, std::function<void()> done);
    void ActivateAsync(std::function<void(bool changed)> done);
    FetchInfo Info() const { return info_; }
    // The activated value, else the in-code default, else the empty static value.
    Value GetValue(const std::string& key) const;

    // The file a fetch reads now.
    static std::string ServerFile();

  private:
    // The file's values, or nullopt with the reason logged.
    static std::optional<std::map<std::string, std::string>> ReadServer();

    std::map<std::string, std::string> defaults_;
    std::optional<std::map<std::string, std::string>> fetched_;
    std::map<std::string, std::string> active_;
    FetchInfo info_;
};

}  // namespace plat::sdk
