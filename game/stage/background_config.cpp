/*
 * Turns the remote background JSON into entries for one application version and finds them again
 * by id. The text is checked as a whole first; then matching entries are copied in document order,
 * and both lookups return the first match in that order. A bad field falls back to its default
 * instead of failing the list.
 */
#include "game/stage/background_config.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/json_reader.h"

#ifndef PV_APP_VERSION
// A build that defines PV_APP_VERSION overrides this.
#define PV_APP_VERSION "0.0"
#endif

namespace pellavine {

namespace {

constexpr size_t kMaxConfigBytes = 256 * 1024;

// Exact key names; a missing or mistyped key keeps the field's default.
template <class T>
void Read(const nlohmann::json& o, const char* key, T& out) {
    auto it = o.find(key);
    if (it == o.end()) return;
    try {
        // get<T>() throws before the assignment, so `out` is untouched: "id": "4" leaves id at 0.
        out = it->get<T>();
    } catch (const nlohmann::json::exception&) {
    }
}

void ReadNames(const nlohmann::json& o, std::vector<std::string>& out) {
    auto it = o.find("itemNames");
    if (it == o.end() || !it->is_array()) return;
    for (const auto& v : *it)
        if (v.is_string()) out.push_back(v.get<std::string>());
}

}  // namespace

// Passes over entries of the id with isReplace false, which Entry would return. The pointer goes
// into `data`, so a later append can invalidate it.
const BackgroundConfigData* AllBackgroundConfigData::Replacement(int id) const {
    for (const BackgroundConfigData& e : data)
        if (e.id == id && e.isReplace) return &e;
    return nullptr;
}

const BackgroundConfigData* AllBackgroundConfigData::Entry(int id) const {
    for (const BackgroundConfigData& e : data)
        if (e.id == id) return &e;
    return nullptr;
}

std::string_view ApplicationVersion() {
    return PV_APP_VERSION;
}

bool AppendBackgroundConfig(std::string_view json, std::string_view version,
                            AllBackgroundConfigData& config, std::string* why) {
    // Bounded before parsing: the text comes from the network.
    std::optional<nlohmann::json> read =
        eng::ReadJson(json, "background config", {kMaxConfigBytes, 16}, why, /*quiet=*/true);
    if (!read) return false;
    const nlohmann::json& doc = *read;
    if (!doc.is_object()) {
        if (why) *why = "not a JSON object";
        return false;
    }
    auto list = doc.find("data");
    // No list counts as a valid configuration without entries. Every false return comes before the
    // first push_back, so `config` is then unchanged.
    if (list == doc.end()) return true;
    if (!list->is_array()) {
        if (why) *why = "\"data\" is not a list";
        return false;
    }
    for (const auto& o : *list) {
        if (!o.is_object()) continue;
        BackgroundConfigData e;
        Read(o, "version", e.version);
        // Duplicates of an id are all kept; the lookups settle which one counts.
        if (e.version != version) continue;
        Read(o, "id", e.id);
        Read(o, "rate", e.rate);
        Read(o, "isReplace", e.isReplace);
        if (auto r = o.find("replaceData"); r != o.end() && r->is_object()) {
            Read(*r, "name", e.replaceData.name);
            Read(*r, "description", e.replaceData.description);
            ReadNames(*r, e.replaceData.itemNames);
        }
        config.data.push_back(std::move(e));
    }
    return true;
}

}  // namespace pellavine
