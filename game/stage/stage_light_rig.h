#pragma once
// The stage light behind the doll: a soft glow that breathes, two fans of rays that cross-fade and
// a ring of twinkling sparkles, all in one looping animation "animation" (24 s).
// Rig units are logical px / 100 (draw it with SkeletonAnimation::scale = 100 in the UI); its
// origin is the screen centre and the light sits 1.6 units above it, behind the doll's chest at
// the home placement.
#include "engine/core/engine.h"
#include "engine/skeleton/skeleton_data.h"

namespace pellavine {

// The rig, made once per engine and kept in its SkeletonLibrary; null (logged) if it fails.
const eng::SkeletonData* StageLightRig(eng::Engine& engine);

}  // namespace pellavine
