#pragma once
// `pellavine --contact-sheet out.png`: the whole wardrobe on one tall picture, drawn headless,
// for looking over the art: every tab icon under its category name, every thumbnail (and colour
// swatch) under its item key, one long hair style in every hair colour pair, and a grid of dolls:
// every ready-made outfit, then random outfits (at least twelve dolls, three of them random), drawn
// from fixed seeds so two runs give the same sheet.
#include <string>

namespace pellavine {

// Renders the sheet and writes it as PNG. The player's store is not touched (throwaway store, as
// the doll preview). Returns the process exit code.
int RenderContactSheet(const std::string& outPath);

}  // namespace pellavine
