/*
 * Works out an attachment's drawn size, its rectangle around the pivot and its matrix to bone
 * space.
 */
#include "engine/skeleton/attachment.h"

namespace eng {

Vec2 Attachment::DrawSize(float pixelsPerUnit) const {
    if (size.x > 0 && size.y > 0) return size;
    if (sprite && pixelsPerUnit > 0)
        return {sprite->Width() / pixelsPerUnit, sprite->Height() / pixelsPerUnit};
    return {0, 0};
}

Rect Attachment::LocalRect(float pixelsPerUnit) const {
    Vec2 s = DrawSize(pixelsPerUnit);
    // A 100 x 40 size with a centred pivot starts at (-50, -20).
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Mat2D Attachment::ToBone() const {
    return Mat2D::Translate(offset) * Mat2D::Rotate(rotation) * Mat2D::ScaleBy(scale);
}

}  // namespace eng
