#pragma once
// The remote background configuration ("bg_remote_config"): per application version, entries
// that weight a theme in the draw and may retire a built-in theme and background in favour of a
// replacement picture, name, description and favoured items.
//
//   AllBackgroundConfigData cfg;
//   std::string why;
//   if (!AppendBackgroundConfig(text, kAppVersion, cfg, &why)) log(why);
//   if (const BackgroundConfigData* e = cfg.Replacement(4)) ... e->replaceData.description ...
#include <string>
#include <string_view>
#include <vector>

namespace pellavine {

struct ReplaceBackgroundData {
    std::string name;                    // the theme's name (shown upper-cased on the draw)
    std::string description;             // the hint popup's text
    std::vector<std::string> itemNames;  // item keys of the favoured items
};

struct BackgroundConfigData {
    std::string version;  // the application version the entry is for
    int id = 0;           // theme and background id, 1 to 10
    float rate = 0;       // weight in the theme draw; 0 or less: unweighted
    bool isReplace = false;
    ReplaceBackgroundData replaceData;
};

struct AllBackgroundConfigData {
    std::vector<BackgroundConfigData> data;

    // The first entry of this id that replaces the built-in theme, or null.
    const BackgroundConfigData* Replacement(int id) const;
    // The first entry of this id, or null.
    const BackgroundConfigData* Entry(int id) const;
};

// The running application's version text, which entries must match exactly.
std::string_view ApplicationVersion();

// Parses `json` and appends the entries of "data" whose "version" equals `version`. False, with
// the reason in `why`, when the text is not a configuration (the caller empties it then).
bool AppendBackgroundConfig(std::string_view json, std::string_view version,
                            AllBackgroundConfigData& config, std::string* why);

}  // namespace pellavine
