/*
 * Takes category and skin names apart at the first "_" and the first "/", returning views into the
 * caller's text where the result is text.
 */
#include "game/doll/category_data.h"

namespace pellavine {

std::optional<int> CategoryNumberOf(std::string_view categoryName) {
    size_t us = categoryName.find('_');
    // Without "_" the position is npos and the whole name is taken, so "11" reads as 11.
    std::string_view digits = categoryName.substr(0, us);
    // Four digits keep the number at 9999 or below, so the sum cannot overflow.
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    int n = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return std::nullopt;
        n = n * 10 + (ch - '0');
    }
    return n;
}

std::string_view CategoryPartOfSkin(std::string_view skinName) {
    return skinName.substr(0, skinName.find('/'));
}

std::optional<int> CategoryNumberOfSkin(std::string_view skinName) {
    return CategoryNumberOf(CategoryPartOfSkin(skinName));
}

std::optional<std::string_view> ItemPartOfSkin(std::string_view skinName) {
    size_t slash = skinName.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    return skinName.substr(slash + 1);
}

}  // namespace pellavine
