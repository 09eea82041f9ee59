#pragma once
// The one way the game turns outside text into JSON: data files, downloads, typed commands.
//
//   std::optional<nlohmann::json> doc = eng::ReadJson(text, "leaderboard.json");
//   if (!doc) return fallback;                      // one log line already said why
//
// The text is bounded before the parser sees it: at most `maxBytes` long and nested at most
// `maxDepth` deep (the parser recurses once per level, so thousands of '[' would overflow the
// stack). Nothing throws out of it. Include <nlohmann/json.hpp> where the value is used.
#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct JsonLimits {
    size_t maxBytes = 8u << 20;  // our largest file, the doll rig, is about 0.1 MB
    int maxDepth = 64;           // our formats nest at most about 8 deep
};

// Parses `text`; on failure logs one warning naming `source` (unless `quiet`) and puts the
// reason in `why` when given. Returns no value when the text is too big, too deep or not JSON.
std::optional<nlohmann::json> ReadJson(std::string_view text, std::string_view source,
                                       const JsonLimits& limits = {}, std::string* why = nullptr,
                                       bool quiet = false);

// Sees each object key as the parser reads it (depth 1: the keys of the top object, in text
// order). Returning false drops that key and its value: how a reader keeps the first of two
// entries of the same name, which a plain parse would silently let the second replace.
using JsonKeyFilter = std::function<bool(int depth, const std::string& key)>;
std::optional<nlohmann::json> ReadJson(std::string_view text, std::string_view source,
                                       const JsonLimits& limits, std::string* why, bool quiet,
                                       const JsonKeyFilter& keys);

// Reads a file of at most limits.maxBytes (checked before reading) and parses it as above.
std::optional<nlohmann::json> ReadJsonFile(const std::string& path, const JsonLimits& limits = {},
                                           std::string* why = nullptr);

}  // namespace eng
