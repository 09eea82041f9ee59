#pragma once
// The outfits of one visit to the dress-up screen, for stepping back and forward with the
// keyboard (Ctrl+Z, Ctrl+Shift+Z / Ctrl+Y). Every change of the outfit is recorded after it
// happened; stepping returns the outfit string to put on.
//
//   history.Reset(doll.GetDataAllItem());       // when the screen shows
//   history.Record(doll.GetDataAllItem());      // after a tap, undo or shuffle
//   if (auto o = history.Back()) ui->QuickSetItem(*o);
#include <optional>
#include <string>
#include <vector>

namespace pellavine {

class OutfitHistory {
  public:
    static constexpr size_t kMaxEntries = 100;  // the oldest are dropped beyond this

    void Reset(std::string outfit);
    // A new outfit after the current one; what was ahead of the current one is dropped. The same
    // outfit as the current one is not recorded twice.
    void Record(std::string outfit);
    std::optional<std::string> Back();
    std::optional<std::string> Forward();
    bool CanGoBack() const { return cursor_ > 0; }
    bool CanGoForward() const { return cursor_ + 1 < entries_.size(); }
    size_t Size() const { return entries_.size(); }

  private:
    std::vector<std::string> entries_;
    size_t cursor_ = 0;
};

}  // namespace pellavine
