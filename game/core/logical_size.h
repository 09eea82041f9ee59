#pragma once
// The logical UI size for a screen: it always holds the whole reference area (1080 x 1920).
// A screen taller and narrower than the reference gets more logical height, a wider one more
// logical width.
//
//   BootLogicalUISize({1080, 1920}, 1080, 2400)  -> {1080, 2400}
//   BootLogicalUISize({1080, 1920}, 1536, 2048)  -> {1440, 1920}
#include "engine/core/math.h"

eng::Vec2 BootLogicalUISize(eng::Vec2 reference, int screenWidth, int screenHeight);
