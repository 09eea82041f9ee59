#pragma once
// The player doll's effects on the stage (the doll's CharacterEffect): sparkle bursts for the
// appearance, the zoom and the face, glitter carriers that travel around the head, the feet,
// the whole body, the upper and the lower body, and a wide sweep behind the doll.
//
// Everything hangs under the doll (world units, feet at the origin, head centre about 8.7 units
// up), so it follows the doll's moves and scale and shares its render layer.
#include "engine/core/scene_object.h"

namespace pellavine {

class CharacterEffect;

void BuildStageDollEffects(eng::SceneObject& doll, CharacterEffect& fx);

}  // namespace pellavine
