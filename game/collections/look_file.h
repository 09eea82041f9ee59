#pragma once
// Looks that can be shared: beside each gallery copy, a PNG of the doll alone on a clear
// background whose text chunk ("PellavineLook") holds the outfit string and the background id.
// Such a file dropped on the game's window, or named by `--import-look FILE`, becomes a new
// archive entry once every item in it has been checked against the catalog.
//
//   std::vector<uint8_t> png = LookFile::Encode(dollAlone, {outfit, 4});
//   std::string why;
//   int id = LookFile::Import("/home/me/Pictures/Pellavine/PellavineSS3_look.png", &why);
//   if (id < 0) ... why says what was wrong; nothing changed ...
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace eng {
class Engine;
}

namespace pellavine {

struct Look {
    std::string outfit;
    int backgroundId = 0;
};

class LookFile {
  public:
    static constexpr const char* kChunkKey = "PellavineLook";
    static constexpr size_t kMaxFileBytes = 16u << 20;
    static constexpr uint32_t kMaxSide = 4096;  // pixels, either side
    static constexpr size_t kMaxOutfitChars = 4096;
    static constexpr int kMaxBackground = 10;

    // A PNG of the picture (alpha kept) with the look in its text chunk; empty on failure.
    static std::vector<uint8_t> Encode(const eng::Pixels& dollAlone, const Look& look);
    // The look in PNG bytes, read from the header and the chunks before the picture data; the
    // size and the dimensions are checked before anything is decoded. False, with the reason.
    static bool ReadLook(const std::vector<uint8_t>& bytes, Look& out, std::string* why);
    // Every item of the outfit checked against the catalog; an unknown item falls back to its
    // category's default (a warning each). The number of items replaced.
    static int CheckAgainstCatalog(Look& look);
    // A new archive entry from the file: its id, or -1 with the reason (nothing stored then).
    static int Import(const std::string& path, std::string* why);
    // The look of the player's doll now, written as "PellavineSS<n>_look.png" beside gallery
    // copy n (a picture of the doll alone is taken first, one frame).
    static void ExportBesideGalleryCopy(int n);

    // Wires the export after gallery copies, window drops and `--import-look`.
    static void Install(eng::Engine& engine);
};

}  // namespace pellavine
