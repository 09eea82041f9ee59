#pragma once
// Remote-configuration values as the game reads them, and the services layer's small helpers.
//
//   int interval = QuenfoldSDK::QF_Data::GetIntData("ads_interval");
//   if (QuenfoldSDK::QF_Data::GetBoolData("show_mrec_admob")) ...
//
// Every readable key is declared in the data asset "RemoteConfig/RemoteConfigData" (type and
// default). The value read is the one cached in the preference store under the key itself, or the
// declared default while nothing has been cached. An undeclared key logs a warning and reads as
// 0, false or empty.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace QuenfoldSDK {

enum class DATA_TYPE : int { NUMBER = 0, BOOLEAN = 1, STRING = 2 };

// One declared key.
class RemoteConfigData {
  public:
    std::string VariableName;  // remote key, and the preference key of its cached value
    DATA_TYPE Type = DATA_TYPE::NUMBER;
    std::string DefaultValue;  // decimal integer, "true"/anything else, or free text
};

// The declaration asset: an ordered list of keys.
class QF_RemoteConfig {
  public:
    const std::vector<RemoteConfigData>& Data() const { return _data; }
    // The first declaration of `key` (exact, case-sensitive), or null.
    const RemoteConfigData* Find(std::string_view key) const;

    // {"_data": [{"VariableName": "...", "Type": 0 | "NUMBER", "DefaultValue": "..."}, ...]}.
    // Records that are not objects, lack a name or carry an unknown type are skipped with a
    // warning; null (and the reason in `why`) when the whole document is not of this shape.
    static std::unique_ptr<QF_RemoteConfig> FromJson(const nlohmann::json& doc, std::string* why);
    void Add(RemoteConfigData d) { _data.push_back(std::move(d)); }

  private:
    std::vector<RemoteConfigData> _data;
};

class QF_Data {
  public:
    static constexpr const char* kAssetPath = "RemoteConfig/RemoteConfigData";

    static int32_t GetIntData(std::string_view key);
    static bool GetBoolData(std::string_view key);  // true exactly when the value is 1
    static std::string GetStringData(std::string_view key);

    // Interstitials shown so far ("af_inters_displayed_times", default 0).
    static int32_t AFInterDisplayedTime();
    static void SetAFInterDisplayedTime(int32_t value);

    // The declarations in use: loaded from the data folder on first need (once per engine run),
    // or the ones set here. Null when the asset is missing or unreadable.
    static const QF_RemoteConfig* RemoteConfig();
    static void SetRemoteConfig(std::unique_ptr<QF_RemoteConfig> config);
    // Forget the declarations, so the next read loads the asset again.
    static void ResetRemoteConfig();

    // The declared default as each reader parses it.
    static int32_t ParseIntDefault(const RemoteConfigData& d);
    static bool ParseBoolDefault(const std::string& text);  // "true" in any letter case
};

class QF_Utils {
  public:
    enum class LogType { Log, Warning, Error };
    // "====> Quenfold SDK: " + message, at the matching level of the engine log.
    static void Log(std::string_view message, LogType type = LogType::Log);
    // The same for a message in pieces, put together in a line kept from the last call, so a
    // message logged again and again (each banner reload) costs no allocation.
    static void Log(std::initializer_list<std::string_view> parts, LogType type = LogType::Log);
    static bool IntToBool(int32_t input) { return input == 1; }
    static int32_t BoolToInt(bool input) { return input ? 1 : 0; }
    static bool StringToBool(std::string_view input);
};

// Constants of the services layer.
struct QF_Config {
    static constexpr const char* ANALYTICS_ADS_INTER_TIME = "ads_interval";
    static constexpr const char* ANALYTICS_RESUME_ADS = "resume_ads";
    static constexpr const char* ANALYTICS_RATING_POPUP = "rating_popup";
    static constexpr const char* ANALYTICS_RATING_LOCATION = "rating_location";
    static constexpr const char* ATTRIBUTION_INTER_ELIGIBLE = "af_inters_ad_eligible";
    static constexpr const char* ATTRIBUTION_INTER_API_CALLED = "af_inters_api_called";
    static constexpr const char* ATTRIBUTION_INTER_DISPLAYED = "af_inters_displayed";
    static constexpr const char* ATTRIBUTION_REWARD_ELIGIBLE = "af_rewarded_ad_eligible";
    static constexpr const char* ATTRIBUTION_REWARD_API_CALLED = "af_rewarded_api_called";
    static constexpr const char* ATTRIBUTION_REWARD_DISPLAYED = "af_rewarded_ad_displayed";
    static constexpr const char* ATTRIBUTION_INTER_DISPLAYED_TIMES = "af_inters_displayed_times";
    static constexpr const char* QF_MEDIATION_INTERGRATED = "QF_MEDIATION_INTERGRATED";
    static constexpr const char* QF_MEDIATION_APS_INTERGRATED = "QF_MEDIATION_APS_INTERGRATED";
    static constexpr const char* MEDIATION_ENABLE_AD = "mediation_enable_ad";
};

}  // namespace QuenfoldSDK
