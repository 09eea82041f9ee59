#pragma once
// What a slot shows: a region picture placed relative to its slot's bone. Attachments are data:
// they live in SkeletonData and are shared by every doll made from it. Per-doll tints of an
// attachment live on the Skeleton instance (Skeleton::SetAttachmentColor).
#include <string>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace eng {

enum class AttachmentType {
    Region = 0,  // a picture (or a plain rectangle when it has no picture)
};

struct Attachment {
    AttachmentType type = AttachmentType::Region;
    std::string name;    // key inside a skin ("TORSO"); a slot's setup attachment names it
    std::string path;    // resource path of the picture ("Doll/08_Shirt/Blouse01/SHIRT");
                         // empty: a plain rectangle of `color` (needs a size)
    Vec2 offset{0, 0};   // pivot position relative to the bone, skeleton units
    float rotation = 0;  // degrees, counter-clockwise
    Vec2 scale{1, 1};
    Vec2 size{0, 0};         // skeleton units; 0,0 = picture pixels / SkeletonData::pixelsPerUnit
    Vec2 pivot{0.5f, 0.5f};  // point of the picture placed at `offset` (0,0 = lower left)
    Color color = Color::White();    // setup tint of the attachment itself
    const Sprite* sprite = nullptr;  // resolved picture; null with a path: not drawn

    // Local rect (skeleton units, relative to the pivot) and matrix to bone space.
    Vec2 DrawSize(float pixelsPerUnit) const;
    Rect LocalRect(float pixelsPerUnit) const;
    Mat2D ToBone() const;
};

}  // namespace eng
