/*
 * Answers lookups of remote settings by key. The declarations, with name, type and default, come
 * from a JSON asset loaded at the first lookup and kept for one engine run; the value itself is
 * read from the preference store under the declared name, with the default as fallback. An
 * undeclared key yields 0, false or an empty string with a warning, even if the store holds a
 * value for it. Logging and text-to-bool helpers are here too.
 */
#include "game/services/qf_data.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "platform/paths.h"
#include "platform/preference_store.h"

namespace QuenfoldSDK {

namespace {

struct Loaded {
    std::unique_ptr<QF_RemoteConfig> config;
    uint64_t run = 0;     // engine serial the declarations were loaded for (0: no engine)
    // Needed beside run, since 0 is also a valid run: it tells "loaded without an engine" from
    // "not loaded yet".
    bool tried = false;   // loaded (or failed to load) for `run`
    bool manual = false;  // set by hand: kept whatever the run
};

// Built at first use, so a lookup during static initialisation finds it ready. Access is not
// locked.
Loaded& State() {
    static Loaded s;
    return s;
}

// Accepts the number 0, 1 or 2, or the type's name in either case, so "boolean" works. The number
// 3, the fraction 1.0 and unknown names give nullopt, and the caller skips the record.
std::optional<DATA_TYPE> TypeFrom(const nlohmann::json& t) {
    if (t.is_number_integer()) {
        const int v = t.get<int>();
        if (v >= 0 && v <= 2) return static_cast<DATA_TYPE>(v);
        return std::nullopt;
    }
    if (t.is_string()) {
        std::string s = t.get<std::string>();
        // Going through unsigned char keeps toupper defined for bytes above 127.
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        if (s == "NUMBER") return DATA_TYPE::NUMBER;
        if (s == "BOOLEAN") return DATA_TYPE::BOOLEAN;
        if (s == "STRING") return DATA_TYPE::STRING;
    }
    return std::nullopt;
}

std::unique_ptr<QF_RemoteConfig> LoadAsset() {
    std::optional<nlohmann::json> doc;
    if (eng::Engine* e = eng::Engine::Current()) {
        // With an engine the path goes to the asset store as it is; without one, ".json" is added
        // to find a plain data file.
        auto& assets = e->GetService<eng::AssetStore>();
        if (assets.Exists(QF_Data::kAssetPath, eng::AssetKind::Text))
            doc = assets.LoadJson(QF_Data::kAssetPath);
    } else {
        const std::string file = plat::FindDataFile(std::string(QF_Data::kAssetPath) + ".json");
        if (!file.empty()) doc = eng::ReadJsonFile(file);
    }
    if (!doc) {
        QF_Utils::Log("Remote Config not set", QF_Utils::LogType::Warning);
        return nullptr;
    }
    std::string why;
    auto cfg = QF_RemoteConfig::FromJson(*doc, &why);
    if (!cfg) QF_Utils::Log("Remote Config not set (" + why + ")", QF_Utils::LogType::Warning);
    return cfg;
}

// The pointer leads into the current configuration, so it must not be kept past a reload,
// SetRemoteConfig or ResetRemoteConfig.
const RemoteConfigData* Declared(std::string_view key) {
    const QF_RemoteConfig* cfg = QF_Data::RemoteConfig();
    const RemoteConfigData* d = cfg ? cfg->Find(key) : nullptr;
    if (!d) eng::log::Warn("Fetching Remote Config Data Key " + std::string(key) + " not found!");
    return d;
}

}  // namespace

const RemoteConfigData* QF_RemoteConfig::Find(std::string_view key) const {
    // Exact, case-sensitive match; of two records with the same name the first wins.
    for (const auto& d : _data) {
        if (d.VariableName == key) return &d;
    }
    return nullptr;
}

std::unique_ptr<QF_RemoteConfig> QF_RemoteConfig::FromJson(const nlohmann::json& doc,
                                                           std::string* why) {
    const nlohmann::json* list = nullptr;
    if (doc.is_object() && doc.contains("_data")) list = &doc["_data"];
    // Only a missing or malformed list fails the whole load. Bad records inside it are skipped one
    // by one: if the second of three has no name, the warning says record 2 and the other two can
    // still load.
    if (!list || !list->is_array()) {
        if (why) *why = "no \"_data\" list";
        return nullptr;
    }
    auto cfg = std::make_unique<QF_RemoteConfig>();
    size_t index = 0;
    for (const auto& rec : *list) {
        ++index;
        const auto name = rec.is_object() ? rec.find("VariableName") : rec.end();
        // The object test must stay first, because name is only a usable iterator when rec is an
        // object.
        if (!rec.is_object() || name == rec.end() || !name->is_string() ||
            name->get<std::string>().empty()) {
            eng::log::Warn("RemoteConfigData: record " + std::to_string(index) +
                           " has no VariableName, skipped");
            continue;
        }
        RemoteConfigData d;
        d.VariableName = name->get<std::string>();
        auto type = rec.contains("Type") ? TypeFrom(rec["Type"]) : std::optional<DATA_TYPE>();
        if (!type) {
            eng::log::Warn("RemoteConfigData: " + d.VariableName + " has an unknown Type, skipped");
            continue;
        }
        d.Type = *type;
        if (auto dv = rec.find("DefaultValue"); dv != rec.end()) {
            // Defaults are kept as text whatever their JSON type: 30 becomes "30" and true becomes
            // "true", while a string is stored without its quotes. The getters parse that text
            // later.
            d.DefaultValue = dv->is_string() ? dv->get<std::string>() : dv->dump();
        }
        cfg->_data.push_back(std::move(d));
    }
    return cfg;
}

const QF_RemoteConfig* QF_Data::RemoteConfig() {
    Loaded& s = State();
    eng::Engine* e = eng::Engine::Current();
    const uint64_t run = e ? e->Serial() : 0;
    // Declarations set by hand stay; loaded ones are loaded again for a new engine run.
    if (s.manual || (s.tried && s.run == run)) return s.config.get();
    s.config = LoadAsset();
    s.run = run;
    // Set after a failed load as well, so a missing asset is not looked for again at each lookup
    // in the same run.
    s.tried = true;
    return s.config.get();
}

void QF_Data::SetRemoteConfig(std::unique_ptr<QF_RemoteConfig> config) {
    Loaded& s = State();
    s.config = std::move(config);
    // Even a null configuration counts as set by hand: nothing is loaded until ResetRemoteConfig
    // clears this flag.
    s.manual = true;
    s.tried = true;
}

void QF_Data::ResetRemoteConfig() {
    State() = Loaded{};
}

int32_t QF_Data::ParseIntDefault(const RemoteConfigData& d) {
    const std::string& t = d.DefaultValue;
    const char* b = t.data();
    const char* end = t.data() + t.size();
    while (b < end && std::isspace(static_cast<unsigned char>(*b))) ++b;
    // std::from_chars does not accept a leading plus, so it is stepped over here: " +42 " reads as
    // 42.
    if (b < end && *b == '+') ++b;
    int32_t v = 0;
    auto [p, ec] = std::from_chars(b, end, v);
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
    // The whole text must be used up. "12x" and "1.5" stop early, an empty text has no digits, and
    // "3000000000" does not fit 32 bits; all of them read as 0.
    if (ec != std::errc() || p != end) {
        eng::log::Warn("RemoteConfigData: default of " + d.VariableName + " is not an integer: \"" +
                       t + "\", reading 0");
        return 0;
    }
    return v;
}

bool QF_Data::ParseBoolDefault(const std::string& text) {
    return QF_Utils::StringToBool(text);
}

int32_t QF_Data::GetIntData(std::string_view key) {
    const RemoteConfigData* d = Declared(key);
    if (!d) return 0;
    // The default is parsed before the store is asked, so a malformed one warns even when a stored
    // value is returned. The declared Type is not checked.
    return plat::PreferenceStore::Default().GetInt(d->VariableName, ParseIntDefault(*d));
}

bool QF_Data::GetBoolData(std::string_view key) {
    const RemoteConfigData* d = Declared(key);
    if (!d) return false;
    const int32_t def = ParseBoolDefault(d->DefaultValue) ? 1 : 0;
    // Only a stored 1 is true; 2 or -1 reads as false.
    return plat::PreferenceStore::Default().GetInt(d->VariableName, def) == 1;
}

std::string QF_Data::GetStringData(std::string_view key) {
    const RemoteConfigData* d = Declared(key);
    if (!d) return {};
    return plat::PreferenceStore::Default().GetString(d->VariableName, d->DefaultValue);
}

int32_t QF_Data::AFInterDisplayedTime() {
    // Goes straight to the store, so this counter needs no declaration and starts at 0.
    return plat::PreferenceStore::Default().GetInt(QF_Config::ATTRIBUTION_INTER_DISPLAYED_TIMES, 0);
}

void QF_Data::SetAFInterDisplayedTime(int32_t value) {
    plat::PreferenceStore::Default().SetInt(QF_Config::ATTRIBUTION_INTER_DISPLAYED_TIMES, value);
}

void QF_Utils::Log(std::string_view message, LogType type) {
    Log({message}, type);
}

void QF_Utils::Log(std::initializer_list<std::string_view> parts, LogType type) {
    // One buffer per thread keeps its capacity between calls, so a line that fits needs no new
    // allocation.
    thread_local std::string line;
    line.assign("====> Quenfold SDK: ");
    for (std::string_view p : parts) line += p;
    switch (type) {
        case LogType::Warning:
            eng::log::Warn(line);
            break;
        case LogType::Log:
            eng::log::Info(line);
            break;
        // A type other than Warning or Log is written as an error.
        default:
            eng::log::Error(line);
            break;
    }
}

bool QF_Utils::StringToBool(std::string_view input) {
    // The length test turns most texts away before the copy. "TRUE" passes; "1", "yes" and "true "
    // with a trailing space are false.
    if (input.size() != 4) return false;
    std::string s(input);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s == "true";
}

}  // namespace QuenfoldSDK
