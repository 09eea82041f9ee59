#pragma once
// One catalog item: a plain record. Skin name and item key are built from it all over the game:
//   skin name  categoryName + "/" + itemName   ("08_Shirt/Blouse01", an outfit slot entry)
//   item key   categoryName + "_" + itemName   ("08_Shirt_Blouse01", unlock flags, thumbnails)
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "game/doll/position_cell.h"

namespace pellavine {

// Colour text: "r,g,b,a", four decimal integers 0 to 255. Blanks around a number are tolerated;
// anything else (fewer or more parts, out of range, not a number) is rejected.
bool ParseColorText(std::string_view text, eng::Color& out);
// Each channel times 255, truncated toward zero (clamped to 0..255), joined by ",".
std::string FormatColorText(eng::Color color);

class ItemData {
  public:
    std::string itemName;
    int32_t cost = 0;  // money; 0 = free
    bool isShow = false;
    bool isDefault = false;
    std::vector<std::string> colorData;  // colour texts; hair colours one, skin colours two
    std::string categoryName;
    POSITION_CELL posCell = POSITION_CELL::NONE;

    ItemData() = default;
    ItemData(std::string itemName_, std::string categoryName_);

    std::string GetSkinName() const { return categoryName + "/" + itemName; }
    std::string GetItemKey() const { return categoryName + "_" + itemName; }
    // Colour of the first colorData entry; white when there is none or it does not read.
    eng::Color GetColorMain() const;
    // Sets the category, then keeps `colors` (the editor's form) and `colorData` in step:
    // colors win when present, otherwise colors are rebuilt from the texts.
    void UpdateData(const std::string& categoryName_);

    const std::vector<eng::Color>& Colors() const { return colors; }
    void SetColors(std::vector<eng::Color> c) { colors = std::move(c); }

  private:
    std::vector<eng::Color> colors;  // editor form of colorData; never read from or written to JSON
};

}  // namespace pellavine
