#pragma once
// Draws the ladder's per-step pictures from the game's own doll rig, catalog and thumbnails, so
// that a change of the wardrobe or of the ladder table shows in them at the next build:
//
//   CharsLocked/<id>    the step's doll as a flat silhouette        (cell, locked)
//   CharsUnlocked/<id>  the doll in the step's full costume         (cell, reached)
//   ItemsCurtain/<id>   thumbnails of the costume's pieces in a row (cell, reached)
//   CharsZoom/<id>      a tall full-body picture                    (the reveal)
//   CharsName/<id>      the character's name on a banner            (the reveal)
//
// Names come from leaderboard_names.json (id -> name) in the data folder. The doll is drawn from
// the rig's atlas, as the game draws it.
#include <string>
#include <vector>

namespace pellavine::ladder_bake {

struct Options {
    std::string dataDir;  // the build's data folder, read from: tables, rig atlas, pictures, fonts
    std::string outDir;   // where the pictures are written; the data folder when empty
    std::string report;   // optional: every picture written, one a line
};

// The resource names the bake must produce for these step ids.
std::vector<std::string> ExpectedPictures(const std::vector<int>& ids);
// Renders every picture; 0 when all exist afterwards, else 1 with one line per missing one.
int Run(const Options& options);

}  // namespace pellavine::ladder_bake
