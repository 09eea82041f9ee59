#pragma once
// The logical UI size for a screen: it always holds the whole reference area (1080 x 1920
// logical px). A screen taller and narrower than the reference gets more logical height, a
// wider one more logical width.
//
//   LogicalUISize({1080, 1920}, 1080, 2400)  -> {1080, 2400}
//   LogicalUISize({1080, 1920}, 1536, 2048)  -> {1440, 1920}
#include "engine/core/math.h"

namespace pellavine {

inline constexpr eng::Vec2 kReferenceUISize{1080, 1920};

// `screenWidth`, `screenHeight` in device pixels; a zero or negative size gives the reference.
eng::Vec2 LogicalUISize(eng::Vec2 reference, int screenWidth, int screenHeight);

}  // namespace pellavine
