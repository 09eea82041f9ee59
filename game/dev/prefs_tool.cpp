/*
 * Lists the stored preferences as text, one line per key, for reading at a terminal. PrintPrefs
 * opens the store read-only, takes the whole entry list at once and passes keys and text values
 * through Escape, so that a control byte in stored data cannot break up the listing. A store that
 * does not exist yet is a normal result with exit code 0; any other failure to open gives 1.
 */
#include "game/dev/prefs_tool.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <variant>

#include "platform/paths.h"
#include "platform/preference_store.h"

namespace pellavine {

namespace {

constexpr size_t kShownBytes = 160;  // longer texts are cut, with their full length shown

// Quotes, backslashes and control bytes escaped; UTF-8 passes through.
std::string Escape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and land in the
        // control-byte branch.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

int PrintPrefs(std::ostream& out, const std::string& path) {
    const std::string file =
        path.empty() ? plat::WritableDirPath() + plat::PreferenceStore::kFileName : path;
    std::string why;
    auto store = plat::PreferenceStore::OpenReadOnly(file, &why);
    if (!store) {
        // Only the wording of the reason tells a missing store from an unreadable one, so this
        // prefix has to match what OpenReadOnly writes.
        if (why.rfind("no store", 0) == 0) {
            out << "No preference store yet at " << file
                << " (the game makes it on its first save).\n";
            return 0;
        }
        out << "Cannot read the preference store: " << why << "\n";
        return 1;
    }
    const auto entries = store->List();
    out << "Preference store " << file << ": " << entries.size()
        << (entries.size() == 1 ? " key\n" : " keys\n");
    for (const auto& e : entries) {
        out << Escape(e.key) << " = ";
        if (const int32_t* i = std::get_if<int32_t>(&e.value)) {
            out << *i << "\n";
        } else {
            const std::string& text = std::get<std::string>(e.value);
            // The cut must not split a UTF-8 character: it moves back while the first byte left
            // out is a continuation byte. For a 3-byte character at bytes 159 to 161, byte 160 is
            // such a byte, so 159 bytes are shown.
            size_t shown = std::min(text.size(), kShownBytes);
            while (shown < text.size() && shown > 0 && (text[shown] & 0xC0) == 0x80) --shown;
            out << '"' << Escape(std::string_view(text).substr(0, shown)) << '"';
            if (text.size() > kShownBytes) out << " ... (" << text.size() << " bytes)";
            out << "\n";
        }
    }
    return 0;
}

}  // namespace pellavine
