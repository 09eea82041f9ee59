/*
 * Holds the stage light as a skeleton written in JSON text, so the rig needs no data file of its
 * own, only its three pictures. StageLightRig parses the text, fetches the pictures through the
 * asset store and hands the result to the skeleton library, which gives back the pointer that
 * callers use. The rays, glow and sparkles hang from one "light" bone, so moving that bone moves
 * them together.
 */
#include "game/app/stage_light_rig.h"

#include <memory>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/skeleton/skeleton_library.h"

namespace {

// Serves both as the name given to the parser and as the key in the library.
constexpr const char* kKey = "stage/stage_light";

// Rays turn once in 24 s; the glow breathes every 3 s; sparkles turn back once in 24 s and
// twinkle every 2 s.
constexpr const char* kRig = R"json({
  "name": "stage_light",
  "bones": [
    { "name": "root" },
    { "name": "light", "parent": "root", "x": 0, "y": 1.6 },
    { "name": "rays", "parent": "light" },
    { "name": "glow", "parent": "light" },
    { "name": "sparkles", "parent": "light" }
  ],
  "slots": [
    { "name": "Rays", "bone": "rays", "attachment": "Rays", "color": "ffffffb0" },
    { "name": "Glow", "bone": "glow", "attachment": "Glow" },
    { "name": "Sparkles", "bone": "sparkles", "attachment": "Sparkles" }
  ],
  "skins": [ { "name": "default", "attachments": {
    "Rays": { "Rays": { "path": "Stage/LightRays", "width": 14, "height": 14 } },
    "Glow": { "Glow": { "path": "Stage/LightGlow", "width": 9.6, "height": 9.6 } },
    "Sparkles": { "Sparkles": { "path": "Stage/LightSparkles", "width": 8.4, "height": 8.4 } }
  } } ],
  "animations": { "animation": { "duration": 24,
    "bones": {
      "rays": { "rotate": [ { "time": 0, "value": 0 }, { "time": 12, "value": -180 },
                            { "time": 24, "value": -360 } ] },
      "sparkles": { "rotate": [ { "time": 0, "value": 0 }, { "time": 12, "value": 180 },
                                { "time": 24, "value": 360 } ] },
      "glow": { "scale": [
        { "time": 0, "x": 1, "y": 1 }, { "time": 1.5, "x": 1.06, "y": 1.06 },
        { "time": 3, "x": 1, "y": 1 }, { "time": 4.5, "x": 1.06, "y": 1.06 },
        { "time": 6, "x": 1, "y": 1 }, { "time": 7.5, "x": 1.06, "y": 1.06 },
        { "time": 9, "x": 1, "y": 1 }, { "time": 10.5, "x": 1.06, "y": 1.06 },
        { "time": 12, "x": 1, "y": 1 }, { "time": 13.5, "x": 1.06, "y": 1.06 },
        { "time": 15, "x": 1, "y": 1 }, { "time": 16.5, "x": 1.06, "y": 1.06 },
        { "time": 18, "x": 1, "y": 1 }, { "time": 19.5, "x": 1.06, "y": 1.06 },
        { "time": 21, "x": 1, "y": 1 }, { "time": 22.5, "x": 1.06, "y": 1.06 },
        { "time": 24, "x": 1, "y": 1 } ] }
    },
    "slots": {
      "Sparkles": { "color": [
        { "time": 0, "color": "ffffffff" }, { "time": 1, "color": "ffffff70" },
        { "time": 2, "color": "ffffffff" }, { "time": 3, "color": "ffffff70" },
        { "time": 4, "color": "ffffffff" }, { "time": 5, "color": "ffffff70" },
        { "time": 6, "color": "ffffffff" }, { "time": 7, "color": "ffffff70" },
        { "time": 8, "color": "ffffffff" }, { "time": 9, "color": "ffffff70" },
        { "time": 10, "color": "ffffffff" }, { "time": 11, "color": "ffffff70" },
        { "time": 12, "color": "ffffffff" }, { "time": 13, "color": "ffffff70" },
        { "time": 14, "color": "ffffffff" }, { "time": 15, "color": "ffffff70" },
        { "time": 16, "color": "ffffffff" }, { "time": 17, "color": "ffffff70" },
        { "time": 18, "color": "ffffffff" }, { "time": 19, "color": "ffffff70" },
        { "time": 20, "color": "ffffffff" }, { "time": 21, "color": "ffffff70" },
        { "time": 22, "color": "ffffffff" }, { "time": 23, "color": "ffffff70" },
        { "time": 24, "color": "ffffffff" } ] }
    }
  } }
})json";

}  // namespace

// The animation ends in the pose it starts from, so it can repeat without a jump. Within its 24 s
// the glow makes 24 / 3 = 8 breaths and the sparkles 24 / 2 = 12 twinkles; a new duration or
// period must still divide evenly. The rays turn at 360 / 24 = 15 degrees a second, the sparkles
// equally fast the other way. Colours end in the alpha byte: b0 keeps the rays at 176 / 255, about
// 69%, and 70 dims the sparkles to 112 / 255, about 44%.
const eng::SkeletonData* StageLightRig(eng::Engine& engine) {
    auto& lib = engine.GetService<eng::SkeletonLibrary>();
    auto& assets = engine.GetService<eng::AssetStore>();
    // The parser asks the callback for each picture by its path, such as "Stage/LightRays", so the
    // paths in the text must match names the asset store knows.
    auto data = eng::SkeletonData::LoadText(
        kRig, [&assets](const std::string& p) { return assets.LoadSprite(p); }, kKey);
    // Callers must be ready for null, which means the stage has no light rig.
    if (!data) {
        eng::log::Error("Stage: the stage light rig did not load");
        return nullptr;
    }
    // The parsed data moves into the library, so the returned pointer is not the caller's to
    // delete.
    return lib.Put(kKey, std::move(data));
}
