#pragma once
// Horizontal and vertical layout groups: place the active children one after another with
// spacing and padding, in sibling order (top to bottom, left to right). Children keep their own
// size along the axis (or their LayoutElement's preferred / minimum size); across the axis they
// keep theirs or, with `expandCross`, fill the group. `fitContent` sizes the group along its axis
// to hold its children. Runs in the layout pass (draw_system.h): sizes children first, then
// positions parents first, every frame before drawing.
#include "engine/core/component.h"
#include "engine/render/draw_system.h"

namespace eng {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Sizes a layout group gives a child. -1 leaves a value unset.
class LayoutElement : public Component {
  public:
    PV_CLONEABLE(LayoutElement)
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    bool ignoreLayout = false;
};

class LayoutGroup : public Component, public LayoutController {
  public:
    Padding padding;
    float spacing = 0;
    // Where the children sit when they do not fill the group: x 0 left .. 1 right,
    // y 0 bottom .. 1 top.
    Vec2 childAlignment{0.5f, 1};
    bool expandCross = false;
    bool fitContent = false;

    // Size the children need along x and y (with padding and spacing).
    Vec2 ContentSize() const { return contentSize_; }

    void CalculateSizes() override;
    void ApplyLayout() override;

  protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}
    bool vertical_;
    Vec2 contentSize_;
};

class VerticalLayoutGroup : public LayoutGroup {
  public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
    PV_CLONEABLE(VerticalLayoutGroup)
};

class HorizontalLayoutGroup : public LayoutGroup {
  public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
    PV_CLONEABLE(HorizontalLayoutGroup)
};

// A child's size as a layout group sees it: its rect, raised to its LayoutElement's preferred and
// minimum sizes, or the content size of a fitting group.
Vec2 LayoutSizeOf(const SceneObject& child);

}  // namespace eng
