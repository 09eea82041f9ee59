/*
 * Keeps the stage light's skeleton and animation as JSON text and turns it into skeleton data
 * stored in the engine's SkeletonLibrary. RaysA and RaysB follow the same alpha curve half a
 * period apart: while one falls from bf to 33, the other rises from 33 to bf, so at each key the
 * two add up to about 0.75 + 0.2 = 0.95. The tracks repeat every 2, 3, 4, 6 or 8 seconds, all
 * divisors of the 24 second duration, and end on their starting values, so the loop closes without
 * a jump.
 */
#include "game/stage/stage_light_rig.h"

#include <memory>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/skeleton/skeleton_library.h"

namespace pellavine {

namespace {

constexpr const char* kKey = "stage/stage_light";

// Two ray sets cross-fade every 8 s (the light seems to turn), the rays and the glow breathe, the
// sparkles twinkle every 2 s. Nothing rotates: every picture stays an axis-aligned quad.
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
    { "name": "RaysA", "bone": "rays", "attachment": "RaysA" },
    { "name": "RaysB", "bone": "rays", "attachment": "RaysB" },
    { "name": "Glow", "bone": "glow", "attachment": "Glow" },
    { "name": "Sparkles", "bone": "sparkles", "attachment": "Sparkles" }
  ],
  "skins": [ { "name": "default", "attachments": {
    "RaysA": { "RaysA": { "path": "Stage/LightRays", "width": 13, "height": 13 } },
    "RaysB": { "RaysB": { "path": "Stage/LightRaysB", "width": 13, "height": 13 } },
    "Glow": { "Glow": { "path": "Stage/LightGlow", "width": 11, "height": 11 } },
    "Sparkles": { "Sparkles": { "path": "Stage/LightSparkles", "width": 8.4, "height": 8.4 } }
  } } ],
  "animations": { "animation": { "duration": 24,
    "bones": {
      "rays": { "scale": [
        { "time": 0, "x": 1, "y": 1 }, { "time": 3, "x": 1.05, "y": 1.05 }, { "time": 6, "x": 1, "y": 1 },
        { "time": 9, "x": 1.05, "y": 1.05 }, { "time": 12, "x": 1, "y": 1 }, { "time": 15, "x": 1.05, "y": 1.05 },
        { "time": 18, "x": 1, "y": 1 }, { "time": 21, "x": 1.05, "y": 1.05 }, { "time": 24, "x": 1, "y": 1 } ] },
      "glow": { "scale": [
        { "time": 0, "x": 1, "y": 1 }, { "time": 1.5, "x": 1.07, "y": 1.07 }, { "time": 3, "x": 1, "y": 1 },
        { "time": 4.5, "x": 1.07, "y": 1.07 }, { "time": 6, "x": 1, "y": 1 }, { "time": 7.5, "x": 1.07, "y": 1.07 },
        { "time": 9, "x": 1, "y": 1 }, { "time": 10.5, "x": 1.07, "y": 1.07 }, { "time": 12, "x": 1, "y": 1 },
        { "time": 13.5, "x": 1.07, "y": 1.07 }, { "time": 15, "x": 1, "y": 1 }, { "time": 16.5, "x": 1.07, "y": 1.07 },
        { "time": 18, "x": 1, "y": 1 }, { "time": 19.5, "x": 1.07, "y": 1.07 }, { "time": 21, "x": 1, "y": 1 },
        { "time": 22.5, "x": 1.07, "y": 1.07 }, { "time": 24, "x": 1, "y": 1 } ] },
      "sparkles": { "scale": [
        { "time": 0, "x": 1, "y": 1 }, { "time": 2, "x": 1.08, "y": 1.08 }, { "time": 4, "x": 1, "y": 1 },
        { "time": 6, "x": 1.08, "y": 1.08 }, { "time": 8, "x": 1, "y": 1 }, { "time": 10, "x": 1.08, "y": 1.08 },
        { "time": 12, "x": 1, "y": 1 }, { "time": 14, "x": 1.08, "y": 1.08 }, { "time": 16, "x": 1, "y": 1 },
        { "time": 18, "x": 1.08, "y": 1.08 }, { "time": 20, "x": 1, "y": 1 }, { "time": 22, "x": 1.08, "y": 1.08 },
        { "time": 24, "x": 1, "y": 1 } ] }
    },
    "slots": {
      "RaysA": { "color": [
        { "time": 0, "color": "ffffffbf" }, { "time": 4, "color": "ffffff33" }, { "time": 8, "color": "ffffffbf" },
        { "time": 12, "color": "ffffff33" }, { "time": 16, "color": "ffffffbf" }, { "time": 20, "color": "ffffff33" },
        { "time": 24, "color": "ffffffbf" } ] },
      "RaysB": { "color": [
        { "time": 0, "color": "ffffff33" }, { "time": 4, "color": "ffffffbf" }, { "time": 8, "color": "ffffff33" },
        { "time": 12, "color": "ffffffbf" }, { "time": 16, "color": "ffffff33" }, { "time": 20, "color": "ffffffbf" },
        { "time": 24, "color": "ffffff33" } ] },
      "Sparkles": { "color": [
        { "time": 0, "color": "ffffffff" }, { "time": 1, "color": "ffffff66" }, { "time": 2, "color": "ffffffff" },
        { "time": 3, "color": "ffffff66" }, { "time": 4, "color": "ffffffff" }, { "time": 5, "color": "ffffff66" },
        { "time": 6, "color": "ffffffff" }, { "time": 7, "color": "ffffff66" }, { "time": 8, "color": "ffffffff" },
        { "time": 9, "color": "ffffff66" }, { "time": 10, "color": "ffffffff" }, { "time": 11, "color": "ffffff66" },
        { "time": 12, "color": "ffffffff" }, { "time": 13, "color": "ffffff66" }, { "time": 14, "color": "ffffffff" },
        { "time": 15, "color": "ffffff66" }, { "time": 16, "color": "ffffffff" }, { "time": 17, "color": "ffffff66" },
        { "time": 18, "color": "ffffffff" }, { "time": 19, "color": "ffffff66" }, { "time": 20, "color": "ffffffff" },
        { "time": 21, "color": "ffffff66" }, { "time": 22, "color": "ffffffff" }, { "time": 23, "color": "ffffff66" },
        { "time": 24, "color": "ffffffff" } ] }
    }
  } }
})json";

}  // namespace

// The caller gets a plain pointer to data handed over to the library, so it must not delete it,
// and it has to check for null before use.
const eng::SkeletonData* StageLightRig(eng::Engine& engine) {
    auto& lib = engine.GetService<eng::SkeletonLibrary>();
    auto& assets = engine.GetService<eng::AssetStore>();
    // The text names its pictures by path, such as Stage/LightGlow; the callback turns each path
    // the loader asks for into a sprite from the asset store.
    auto data = eng::SkeletonData::LoadText(
        kRig, [&assets](const std::string& p) { return assets.LoadSprite(p); }, kKey);
    // Checked before the data is handed over, so a failed load puts nothing under the key.
    if (!data) {
        eng::log::Error("Stage: the stage light rig did not load");
        return nullptr;
    }
    return lib.Put(kKey, std::move(data));
}

}  // namespace pellavine
