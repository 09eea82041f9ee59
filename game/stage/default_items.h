#pragma once
// The ready-made outfits the stage dresses the doll in when the player has none saved.
//
//   stage->defaultItems = LoadDefaultItems(engine);
//   for (const std::string& outfit : SplitOutfitLines(stage->defaultItems)) ...
#include <string>
#include <vector>

namespace eng {
class Engine;
}  // namespace eng

namespace pellavine {

// Splits a text asset at line feeds, dropping "\r" and blank lines.
std::vector<std::string> SplitOutfitLines(const std::string& text);
// The ready-made outfit list: "DefaultItems" from the data folder; when it is missing, the
// outfits of the leaderboard steps. Empty (with a log line) when neither is there.
std::string LoadDefaultItems(eng::Engine& engine);

}  // namespace pellavine
