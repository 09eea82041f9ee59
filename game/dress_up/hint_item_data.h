#pragma once
// The items each battle theme favours: entry t-1 is theme t. Shipped as the "hint_items" data
// file; the dress-up screen puts these items first in every tab and pays a bonus for wearing
// them.
//
//   std::vector<HintItemData> hints = LoadHintItemData(assets);
//   const auto& favoured = hints[themeId - 1].items;   // item keys ("07_Dress_Ballgown01")
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class AssetStore;
}

namespace pellavine {

class HintItemData {
  public:
    int id = 0;                      // the theme id
    std::string name;                // the theme's name, for the people who edit the file
    std::vector<std::string> items;  // item keys, favourite first
};

inline constexpr const char* kHintItemsResource = "hint_items";
inline constexpr size_t kHintItemsMaxBytes = 64 * 1024;

// Reads the themes from a text; entries are put at id-1, ids out of 1..100 are skipped. Broken
// text gives an empty list and one log line.
std::vector<HintItemData> ParseHintItemData(std::string_view text);
// The shipped file; empty (logged) when it is missing or broken.
std::vector<HintItemData> LoadHintItemData(eng::AssetStore& assets);

}  // namespace pellavine
