/*
 * Turns text or a file into a JSON value, or into no value plus a reason. ReadJsonFile checks the
 * size on disk, loads the bytes and hands them to ReadJson, which tests length, then nesting, and
 * only then parses. Each refusal fills the caller's reason if wanted.
 */
#include "engine/core/json_reader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/json_depth.h"
#include "engine/core/log.h"

namespace eng {

std::optional<nlohmann::json> ReadJson(std::string_view text, std::string_view source,
                                       const JsonLimits& limits, std::string* why, bool quiet) {
    // An empty filter means that no callback is installed and every key is kept.
    return ReadJson(text, source, limits, why, quiet, {});
}

std::optional<nlohmann::json> ReadJson(std::string_view text, std::string_view source,
                                       const JsonLimits& limits, std::string* why, bool quiet,
                                       const JsonKeyFilter& keys) {
    std::string reason;
    // Length comes first, so the nesting scan never walks an oversized text.
    if (text.size() > limits.maxBytes) {
        reason = std::to_string(text.size()) + " bytes, over the limit of " +
                 std::to_string(limits.maxBytes);
    } else if (!JsonNestingWithin(text, limits.maxDepth)) {
        reason = "nested deeper than " + std::to_string(limits.maxDepth);
    } else {
        try {
            nlohmann::json::parser_callback_t cb = nullptr;
            if (keys) {
                // Captures the filter by reference, which is enough because the callback is used
                // only during the parse call below.
                cb = [&keys](int depth, nlohmann::json::parse_event_t event,
                             nlohmann::json& parsed) {
                    // Other events return true, so the filter can drop entries by key but never by
                    // value.
                    if (event != nlohmann::json::parse_event_t::key || !parsed.is_string())
                        return true;
                    return keys(depth, parsed.get_ref<const std::string&>());
                };
            }
            nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), cb,
                                                       /*allow_exceptions=*/false);
            // With exceptions off, a syntax error comes back as a discarded value.
            if (!doc.is_discarded()) return doc;
            reason = "not JSON";
        } catch (const std::exception& ex) {  // allocation failure and the like
            reason = std::string("not read: ") + ex.what();
        }
    }
    if (!quiet) log::Warn("json: " + std::string(source) + " refused (" + reason + ")");
    // Moves the reason out, so the log line has to come before it.
    if (why) *why = std::move(reason);
    return std::nullopt;
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& path, const JsonLimits& limits,
                                           std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<nlohmann::json> {
        log::Warn("json: " + path + " refused (" + reason + ")");
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // With an error code, a missing file is reported here instead of throwing.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return fail("cannot be read");
    if (size > limits.maxBytes)
        return fail(std::to_string(size) + " bytes, over the limit of " +
                    std::to_string(limits.maxBytes));
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be read");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Checks the length again, so a file that grew past the limit after the size check is still
    // refused.
    return ReadJson(text, path, limits, why);
}

}  // namespace eng
