/*
 * Converts colours between text and eng::Color and keeps an item's two colour lists in step.
 * Parsing is all or nothing while formatting clamps, so a text written here can be parsed again.
 * UpdateData uses both directions, and GetColorMain parses the first text on each call.
 */
#include "game/doll/item_data.h"

#include <charconv>

namespace pellavine {

namespace {

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Truncates, so 0.5 gives 127.5 and then 127. The range tests come before the cast because
// converting NaN or an out-of-range float to int is undefined.
int ToByte(float channel) {
    float v = channel * 255.0f;
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 255.0f) return 255;
    return static_cast<int>(v);
}

}  // namespace

bool ParseColorText(std::string_view text, eng::Color& out) {
    int parts[4];
    int n = 0;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string_view part = TrimBlanks(
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        // Stops a fifth part before it is written past the array, and rejects empty parts as in
        // "1,,2,3".
        if (n == 4 || part.empty()) return false;
        int v = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // The end check rejects leftovers such as "12x", which from_chars alone would read as 12.
        if (ec != std::errc() || end != part.data() + part.size() || v < 0 || v > 255) return false;
        parts[n++] = v;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (n != 4) return false;
    // Written only once all four parts are valid, so a failed parse leaves the caller's colour
    // alone.
    out = eng::Color::FromBytes(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

std::string FormatColorText(eng::Color c) {
    return std::to_string(ToByte(c.r)) + "," + std::to_string(ToByte(c.g)) + "," +
           std::to_string(ToByte(c.b)) + "," + std::to_string(ToByte(c.a));
}

ItemData::ItemData(std::string itemName_, std::string categoryName_)
    : itemName(std::move(itemName_)), isShow(true), categoryName(std::move(categoryName_)) {}

eng::Color ItemData::GetColorMain() const {
    eng::Color c = eng::Color::White();
    if (!colorData.empty() && ParseColorText(colorData.front(), c)) return c;
    return eng::Color::White();
}

// Once colors is filled, a later call rewrites colorData from it, so a change made to the texts
// alone does not last.
void ItemData::UpdateData(const std::string& categoryName_) {
    categoryName = categoryName_;
    if (!colors.empty()) {
        colorData.clear();
        for (const eng::Color& c : colors) colorData.push_back(FormatColorText(c));
        return;
    }
    for (const std::string& text : colorData) {
        eng::Color c;
        if (ParseColorText(text, c)) colors.push_back(c);  // a text that does not read is left out
    }
}

}  // namespace pellavine
