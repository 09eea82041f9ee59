/*
 * Resolves anchors, pivot and offsets against a parent rect. Nothing is cached, so a changed field
 * or parent size shows on the next call.
 */
#include "engine/core/rect_transform.h"

namespace eng {

Vec2 RectTransform::Size(Vec2 parentSize) const {
    // With anchors 0 and 1 and a sizeDelta of -20, a parent width of 200 gives 180.
    return Scale(parentSize, anchorMax - anchorMin) + sizeDelta;
}

Rect RectTransform::LocalRect(Vec2 parentSize) const {
    Vec2 s = Size(parentSize);
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

static Vec2 AnchorRef(const RectTransform& t, const Rect& parent) {
    Vec2 a{t.anchorMin.x + (t.anchorMax.x - t.anchorMin.x) * t.pivot.x,
           t.anchorMin.y + (t.anchorMax.y - t.anchorMin.y) * t.pivot.y};
    return {parent.x + parent.w * a.x, parent.y + parent.h * a.y};
}

Vec2 RectTransform::LocalPosition(const Rect& parent) const {
    return AnchorRef(*this, parent) + anchoredPosition;
}

// Inverts LocalPosition by changing anchoredPosition alone.
void RectTransform::SetLocalPosition(const Rect& parent, Vec2 p) {
    anchoredPosition = p - AnchorRef(*this, parent);
}

Mat2D RectTransform::LocalMatrix(const Rect& parent) const {
    // Orthographic view of a rotation: x/y rotations fold the picture by their cosine.
    float fx = std::cos(localEulerAngles.y * kDeg2Rad);
    float fy = std::cos(localEulerAngles.x * kDeg2Rad);
    Mat2D m = Mat2D::Translate(LocalPosition(parent));
    if (localEulerAngles.z != 0) m = m * Mat2D::Rotate(localEulerAngles.z);
    // Points are scaled first, then rotated, then moved, so scaling and folding happen about the
    // pivot.
    return m * Mat2D::ScaleBy({localScale.x * fx, localScale.y * fy});
}

}  // namespace eng
