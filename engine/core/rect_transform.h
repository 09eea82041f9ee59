#pragma once
// The rectangle every scene object has. Logical pixels for UI objects, world units for the doll;
// y up. The rect of an object is computed from its parent's rect:
//   size     = parentSize * (anchorMax - anchorMin) + sizeDelta
//   anchorRef = parentRect point at lerp(anchorMin, anchorMax, pivot)
//   position of the pivot (local, relative to the parent's pivot) = anchorRef + anchoredPosition
#include "engine/core/math.h"

namespace eng {

struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    float z = 0;  // depth of localPosition (unused by drawing)
    Vec3 localScale{1, 1, 1};
    Vec3 localEulerAngles{0, 0, 0};  // degrees; x and y fold the picture (mirror at 180)

    // Size of this rect given the parent's rect size.
    Vec2 Size(Vec2 parentSize) const;
    // Local rect (relative to this object's pivot), given the parent's size.
    Rect LocalRect(Vec2 parentSize) const;
    // The pivot's position in the parent's space (relative to the parent's pivot).
    Vec2 LocalPosition(const Rect& parentLocalRect) const;
    void SetLocalPosition(const Rect& parentLocalRect, Vec2 p);
    // Matrix from this object's local space (origin at pivot) into the parent's space.
    Mat2D LocalMatrix(const Rect& parentLocalRect) const;
};

}  // namespace eng
