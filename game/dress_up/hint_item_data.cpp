/*
 * Turns the JSON list of favoured items into a vector indexed by theme id minus one. Loading
 * fetches the text and hands it to the parser, which skips unusable entries one by one but gives
 * up the whole list when the text itself cannot be read.
 */
#include "game/dress_up/hint_item_data.h"

#include <nlohmann/json.hpp>

#include "engine/assets/asset_store.h"
#include "engine/core/json_depth.h"
#include "engine/core/log.h"

namespace pellavine {

namespace {
constexpr int kMaxThemes = 100;
constexpr int kMaxDepth = 8;
}  // namespace

std::vector<HintItemData> ParseHintItemData(std::string_view text) {
    std::vector<HintItemData> out;
    if (text.size() > kHintItemsMaxBytes || !eng::JsonNestingWithin(text, kMaxDepth)) {
        eng::log::Warn("Dress-up: the favoured-item list is too large or too deep; none used");
        return out;
    }
    try {
        const nlohmann::json doc = nlohmann::json::parse(text);
        const auto themes = doc.find("themes");
        if (themes == doc.end() || !themes->is_array()) throw std::runtime_error("no themes list");
        for (const auto& t : *themes) {
            if (!t.is_object() || !t.contains("id") || !t["id"].is_number_integer()) continue;
            const int id = t["id"].get<int>();
            if (id < 1 || id > kMaxThemes) continue;
            // Ids may come in any order and with gaps. If id 3 comes first, the list grows to
            // three entries, and the first two keep id 0 and no items until their own themes are
            // read. The upper limit on ids also bounds this growth.
            if (out.size() < static_cast<size_t>(id)) out.resize(static_cast<size_t>(id));
            HintItemData& h = out[static_cast<size_t>(id - 1)];
            h.id = id;
            if (t.contains("name") && t["name"].is_string()) h.name = t["name"].get<std::string>();
            // A repeated id adds its items to those already there, while its name replaces the
            // earlier one.
            if (t.contains("items") && t["items"].is_array()) {
                for (const auto& key : t["items"])
                    if (key.is_string()) h.items.push_back(key.get<std::string>());
            }
        }
    } catch (const std::exception& e) {
        eng::log::Warn(std::string("Dress-up: the favoured-item list does not read (") + e.what() +
                       "); none used");
        // Themes read before the failure are dropped too, so a caller does not get half a list.
        out.clear();
    }
    return out;
}

std::vector<HintItemData> LoadHintItemData(eng::AssetStore& assets) {
    const std::string* text = assets.LoadText(kHintItemsResource);
    if (!text) {
        eng::log::Warn(std::string("Dress-up: no ") + kHintItemsResource +
                       " data file; no theme favours any item");
        return {};
    }
    return ParseHintItemData(*text);
}

}  // namespace pellavine
