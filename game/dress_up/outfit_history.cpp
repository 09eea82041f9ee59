/*
 * Keeps a bounded list of outfits with a cursor on the current one, for stepping back and forward.
 */
#include "game/dress_up/outfit_history.h"

#include <utility>

namespace pellavine {

void OutfitHistory::Reset(std::string outfit) {
    entries_.clear();
    entries_.push_back(std::move(outfit));
    cursor_ = 0;
}

void OutfitHistory::Record(std::string outfit) {
    if (entries_.empty()) {
        Reset(std::move(outfit));
        return;
    }
    if (entries_[cursor_] == outfit) return;
    // Recording after a step back drops the outfits ahead: with A, B, C and the cursor on B,
    // recording D leaves A, B, D.
    entries_.resize(cursor_ + 1);
    entries_.push_back(std::move(outfit));
    if (entries_.size() > kMaxEntries) entries_.erase(entries_.begin());
    cursor_ = entries_.size() - 1;
}

std::optional<std::string> OutfitHistory::Back() {
    if (!CanGoBack()) return std::nullopt;
    return entries_[--cursor_];
}

std::optional<std::string> OutfitHistory::Forward() {
    if (!CanGoForward()) return std::nullopt;
    return entries_[++cursor_];
}

}  // namespace pellavine
