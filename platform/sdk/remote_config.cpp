/*
 * Reads configuration values from a JSON file, holds them as fetched, and makes them visible to
 * readers only when they are activated. A fetch parses the file at once but delivers the result
 * later; activation then moves that result into the active set and saves it, and the next engine
 * run loads it back. Lookups see the active set first and the in-code defaults second. The same
 * file can also change the shared simulation settings, which takes effect before the fetch that
 * read it is timed.
 */
#include "platform/sdk/remote_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "platform/paths.h"
#include "platform/preference_store.h"
#include "platform/sdk/sim.h"

namespace plat::sdk {

namespace {

double RunTime() {
    eng::Engine* e = eng::Engine::Current();
    return e ? e->GetTime().realtimeSinceStartup : 0;
}

bool FileExists(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

// A key that is absent, of the wrong type or an unknown word leaves its setting as it was, so
// values from an earlier read stay in force. The ads and consent modes are also left alone when
// their Given flag is set. The latency is clamped: 90 becomes 60 and -1 becomes 0.
void ApplySimulation(const nlohmann::json& sim) {
    if (!sim.is_object()) return;
    SimSettings& s = SimSettings::Current();
    if (auto it = sim.find("ads"); it != sim.end() && it->is_string() && !s.adsGiven) {
        if (auto f = ParseAdFill(it->get<std::string>())) s.ads = *f;
    }
    if (auto it = sim.find("consent"); it != sim.end() && it->is_string() && !s.consentGiven) {
        if (auto c = ParseConsentMode(it->get<std::string>())) s.consent = *c;
    }
    if (auto it = sim.find("fetch_latency"); it != sim.end() && it->is_number())
        s.fetchLatency = std::clamp(it->get<double>(), 0.0, 60.0);
    if (auto it = sim.find("fetch_fails"); it != sim.end() && it->is_boolean())
        s.fetchFails = it->get<bool>();
}

// The activated values outlive the run, as on a phone: a launch whose fetch fails reads them.
constexpr const char* kActiveKey = "sim_remote_config_active";

std::map<std::string, std::string> LoadActive() {
    std::map<std::string, std::string> out;
    if (!PreferenceStore::HasDefault()) return out;
    const std::string text = PreferenceStore::Default().GetString(kActiveKey, "");
    if (text.empty()) return out;
    std::optional<nlohmann::json> read = eng::ReadJson(
        text, kActiveKey, {RemoteConfig::kMaxFileBytes, RemoteConfig::kMaxDepth}, nullptr, true);
    // An unreadable saved text counts as nothing activated, so lookups fall back to the defaults.
    if (!read || !read->is_object()) return out;
    const nlohmann::json& doc = *read;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it->is_string()) out[it.key()] = it->get<std::string>();
    }
    return out;
}

void SaveActive(const std::map<std::string, std::string>& active) {
    if (!PreferenceStore::HasDefault()) return;
    PreferenceStore::Default().SetString(kActiveKey, nlohmann::json(active).dump());
}

}  // namespace

// from_chars does not skip leading blanks, hence the loop above it, and it ignores the locale, so
// the decimal mark is always a point. Text after the number is ignored: " 30s" gives 30. A leading
// plus sign, or a number too large for a double, gives 0.
double RemoteConfig::Value::Double() const {
    const char* b = text.data();
    const char* e = text.data() + text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(*b))) ++b;
    double v = 0;
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc()) return 0;
    return v;
}

// The whole text must match once lowered; blanks are not trimmed, so " true" and "1.0" are both
// false.
bool RemoteConfig::Value::Bool() const {
    std::string t = text;
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t == "true" || t == "1" || t == "yes" || t == "on";
}

RemoteConfig& RemoteConfig::Get() {
    static std::unique_ptr<RemoteConfig> rc;
    static uint64_t run = ~uint64_t{0};
    eng::Engine* e = eng::Engine::Current();
    const uint64_t now = e ? e->Serial() : 0;
    // A new run replaces the object, dropping defaults, fetched values and fetch status; only the
    // activated values come back, from the store. A reference kept from an earlier run is invalid
    // after this, so call Get again in each run.
    if (!rc || run != now) {
        rc = std::make_unique<RemoteConfig>();
        rc->active_ = LoadActive();
        run = now;
    }
    return *rc;
}

void RemoteConfig::SetDefaults(std::map<std::string, std::string> defaults) {
    defaults_ = std::move(defaults);
}

std::string RemoteConfig::ServerFile() {
    const SimSettings& s = SimSettings::Current();
    // A file named in the settings is returned without checking that it exists: a wrong path makes
    // the fetch fail instead of falling back to the other files.
    if (!s.remoteConfigFile.empty()) return s.remoteConfigFile;
    const std::string local = WritableDir() + kFileName;
    if (FileExists(local)) return local;
    return FindDataFile(kShippedFile);
}

std::optional<std::map<std::string, std::string>> RemoteConfig::ReadServer() {
    const std::string path = ServerFile();
    auto fail = [&](const std::string& why) -> std::optional<std::map<std::string, std::string>> {
        // Said once while it stays the same: a launch fetches twice.
        static std::string last;
        std::string line =
            "remote config: " + (path.empty() ? std::string("no server file") : path) + ": " + why;
        if (line != last) eng::log::Warn(line);
        last = std::move(line);
        return std::nullopt;
    };
    if (path.empty()) return fail("not found");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be read");
    std::string text;
    // One byte more than the limit is asked for, so a file of exactly 4194304 bytes passes while a
    // longer one fills the extra byte and is refused, without reading the rest of it.
    text.resize(kMaxFileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) return fail("larger than " + std::to_string(kMaxFileBytes));
    std::string why;
    std::optional<nlohmann::json> read =
        eng::ReadJson(text, path, {kMaxFileBytes, kMaxDepth}, &why, /*quiet=*/true);
    if (!read) return fail(why == "not JSON" ? "not valid JSON" : why);
    const nlohmann::json& doc = *read;
    if (!doc.is_object()) return fail("not a JSON object");
    // Applied before "values" is checked, so the simulation settings change even when the fetch
    // then fails on a bad "values".
    if (auto sim = doc.find("simulation"); sim != doc.end()) ApplySimulation(*sim);
    const nlohmann::json* values = &doc;
    if (auto v = doc.find("values"); v != doc.end()) {
        if (!v->is_object()) return fail("\"values\" is not an object");
        values = &*v;
    }
    std::map<std::string, std::string> out;
    for (auto it = values->begin(); it != values->end(); ++it) {
        // Without a "values" object the top level itself holds the values, and the settings block
        // must not become one of them.
        if (values == &doc && it.key() == "simulation") continue;
        // Strings are stored without their quotes, other types as JSON text: "abc" becomes abc, 30
        // becomes 30, and null becomes the four letters null.
        out[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    }
    return out;
}

void RemoteConfig::FetchAsync(double /*cacheExpirationSeconds*/, std::function<void()> done) {
    info_.status = FetchStatus::Pending;
    auto server = ReadServer();  // read now: the settings in it shape this very fetch
    const SimSettings& s = SimSettings::Current();
    // Success or failure is settled here and only reported after the latency. A failed fetch
    // leaves `fetched_` alone, so an earlier result not yet activated can still be activated.
    const bool fails = s.fetchFails || !server;
    Later(s.fetchLatency, [this, fails, server = std::move(server), done = std::move(done)] {
        if (fails) {
            info_.status = FetchStatus::Failure;
            info_.reason = FailureReason::Error;
        } else {
            fetched_ = server;
            info_.status = FetchStatus::Success;
            info_.reason = FailureReason::None;
            info_.fetchTime = RunTime();
        }
        if (done) done();
    });
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    Later(SimSettings::Current().fetchLatency / 4, [this, done = std::move(done)] {
        bool changed = false;
        if (fetched_) {
            // Compared before the move empties the fetched map. The reset is needed too: a
            // moved-from map would still count as fetched, and the next activation could replace
            // the active values with it. Activating again without a new fetch reports false.
            changed = *fetched_ != active_;
            active_ = std::move(*fetched_);
            fetched_.reset();
            SaveActive(active_);
        }
        if (done) done(changed);
    });
}

// Activation replaces the whole set, so a key the server has dropped falls back to its default. A
// remote value that is an empty string still wins over the default.
RemoteConfig::Value RemoteConfig::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end())
        return {it->second, Value::Source::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end())
        return {it->second, Value::Source::Default};
    return {};
}

}  // namespace plat::sdk
