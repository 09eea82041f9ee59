#pragma once
// `pellavine --doll "<outfit string>" --out doll.png`: the doll in an outfit, drawn headless.
#include <string>

namespace pellavine {

// Draws the doll wearing `outfit` (an outfit string; empty = the default outfit) on a plain
// backdrop at the device size and writes a PNG. The player's store is not touched: the catalog
// and the doll run on a throwaway store. Returns the process exit code.
int RenderDollPreview(const std::string& outfit, const std::string& outPath, int screenWidth,
                      int screenHeight);

}  // namespace pellavine
