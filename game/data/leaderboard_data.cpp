/*
 * Turns the JSON ladder table into a vector of steps, dropping bad records one by one so that the
 * good ones still load. LoadShippedLeaderboard finds and reads the file, ParseLeaderboard checks
 * the document and the rules between steps, and ReadStep and ReadInt check a single record. The
 * reason for a refusal comes back through `why` and ends up in the log.
 */
#include "game/data/leaderboard_data.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "platform/paths.h"

namespace pellavine {

namespace {

using nlohmann::json;

bool ReadInt(const json& rec, const char* name, int32_t* out, std::string* why) {
    auto it = rec.find(name);
    // A number written as 5.0 counts as a float here and is refused.
    if (it == rec.end() || !it->is_number_integer()) {
        *why = std::string("\"") + name + "\" is missing or not an integer";
        return false;
    }
    // Read as 64 bits so that 3000000000 meets the range check whole instead of wrapping to a
    // negative number.
    int64_t v = it->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        *why = std::string("\"") + name + "\" does not fit 32 bits";
        return false;
    }
    *out = static_cast<int32_t>(v);
    return true;
}

// Each false return sets `why`, which ParseLeaderboard tests to skip the record; `step` may be
// partly filled by then.
bool ReadStep(const json& rec, LeaderboardData* step, std::string* why) {
    if (!rec.is_object()) {
        *why = "not an object";
        return false;
    }
    if (!ReadInt(rec, "id", &step->id, why) || !ReadInt(rec, "heart", &step->heart, why) ||
        !ReadInt(rec, "coin", &step->coin, why) ||
        !ReadInt(rec, "targetBg", &step->targetBg, why)) {
        return false;
    }
    if (step->heart < 0 || step->coin < 0) {
        *why = "negative heart or coin";
        return false;
    }
    if (step->targetBg > 10) {
        *why = "targetBg " + std::to_string(step->targetBg) + " is not a theme (1 to 10, or <= 0)";
        return false;
    }
    auto full = rec.find("fullItems");
    if (full == rec.end() || !full->is_string()) {
        *why = "\"fullItems\" is missing or not a string";
        return false;
    }
    step->fullItems = full->get<std::string>();
    auto items = rec.find("items");
    if (items == rec.end() || !items->is_array()) {
        *why = "\"items\" is missing or not an array";
        return false;
    }
    for (const json& item : *items) {
        if (!item.is_string() || item.get_ref<const std::string&>().empty()) {
            *why = "\"items\" holds an entry that is not an item key";
            return false;
        }
        step->items.push_back(item.get<std::string>());
    }
    return true;
}

}  // namespace

std::vector<LeaderboardData> ParseLeaderboard(std::string_view text, std::string_view source) {
    std::vector<LeaderboardData> steps;
    std::string why;
    std::optional<json> read = eng::ReadJson(text, source, {}, &why, /*quiet=*/true);
    // A failed read becomes a null document, so the one is_array test below covers both cases.
    const json doc = read ? std::move(*read) : json();
    if (!doc.is_array()) {
        eng::log::Error("Leaderboard: " + std::string(source) + " is not a JSON array of steps" +
                        (read ? "" : " (" + why + ")") + "; the ladder is empty");
        return steps;
    }
    std::set<int32_t> ids;
    for (size_t i = 0; i < doc.size(); ++i) {
        LeaderboardData step;
        // Hides the outer `why` and starts empty for every record; text in it means skip.
        std::string why;
        if (ReadStep(doc[i], &step, &why)) {
            if (ids.contains(step.id)) {
                why = "id " + std::to_string(step.id) + " is used twice";
            } else if (!steps.empty() && step.heart < steps.back().heart) {
                // Compared with the last step kept, not the last one read: hearts 10, 50, 20, 30
                // lose both 20 and 30. Equal hearts pass.
                why = "heart " + std::to_string(step.heart) + " is below the step before it";
            }
        }
        if (!why.empty()) {
            eng::log::Warn("Leaderboard: skipping step " + std::to_string(i) + " of " +
                           std::string(source) + ": " + why);
            continue;
        }
        ids.insert(step.id);
        steps.push_back(std::move(step));
    }
    return steps;
}

std::vector<LeaderboardData> LoadShippedLeaderboard() {
    const std::string path = plat::FindDataFile("leaderboard.json");
    if (path.empty()) {
        eng::log::Error("Leaderboard: data/leaderboard.json not found in " + plat::DataDir() +
                        "; the ladder is empty");
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return ParseLeaderboard(text.str(), path);
}

}  // namespace pellavine
