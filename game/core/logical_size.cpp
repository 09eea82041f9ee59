/*
 * Grows one side of the reference area until its aspect ratio matches the screen's, leaving the
 * other side as it is.
 */
#include "game/core/logical_size.h"

namespace pellavine {

eng::Vec2 LogicalUISize(eng::Vec2 reference, int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0 || reference.x <= 0 || reference.y <= 0)
        return reference;
    const float a = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    // For 1080 x 2160, a is 0.5, below 0.5625, so the height becomes 1080 / 0.5 = 2160.
    if (reference.x / reference.y > a) return {reference.x, reference.x / a};
    return {a * reference.y, reference.y};
}

}  // namespace pellavine
