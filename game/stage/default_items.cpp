/*
 * Supplies the ready-made outfits as one text, an outfit per line, and splits such a text into
 * lines. The shipped list wins; the leaderboard steps are joined into the same line format when
 * that list is missing or empty, so users of the text need not know its source.
 */
#include "game/stage/default_items.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace pellavine {

std::vector<std::string> SplitOutfitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // "a\r\n\nb" gives "a" and "b". With <=, a text ending in a line feed yields one more empty
    // line, which the blank test drops.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        std::erase(line, '\r');
        const bool blank = line.find_first_not_of(" \t") == std::string::npos;
        if (!blank) out.push_back(std::move(line));
        start = end + 1;
    }
    return out;
}

std::string LoadDefaultItems(eng::Engine& engine) {
    auto& assets = engine.GetService<eng::AssetStore>();
    if (const std::string* list = assets.LoadText("DefaultItems"); list && !list->empty())
        return *list;
    // No outfit list shipped: the leaderboard steps' outfits are ready-made outfits too.
    std::string text;
    if (std::optional<nlohmann::json> steps = assets.LoadJson("leaderboard");
        steps && steps->is_array()) {
        for (const auto& step : *steps) {
            // Steps without a textual "fullItems" are skipped, and the others still count.
            if (step.is_object() && step.contains("fullItems") && step["fullItems"].is_string())
                text += step["fullItems"].get<std::string>() + "\n";
        }
    }
    if (text.empty())
        eng::log::Warn("Boot: no ready-made outfits (DefaultItems, leaderboard); default outfit");
    else
        eng::log::Warn("Boot: no DefaultItems list; using the leaderboard outfits");
    return text;
}

}  // namespace pellavine
