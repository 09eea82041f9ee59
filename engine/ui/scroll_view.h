#pragma once
// A scroll view: drags its `content` (a child of the viewport) horizontally or vertically, keeps
// moving with inertia after the release, and pulls back with an elastic edge when dragged past
// the ends (or stops at them when `clamped`). The viewport clips (add a RectMask to it; Create()
// does). Times are unscaled: UI scrolls while the game's time scale is 0.
//
// Usage:
//   eng::ScrollView* sv = eng::ScrollView::Create(parent, "List", /*vertical=*/true);
//   SceneObject* content = sv->content.Get();   // top-anchored, add rows or a RecyclingList
#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/input/pointer_events.h"

namespace eng {

class ScrollView : public Component, public DragHandler, public ScrollHandler {
  public:
    ScrollView() = default;
    ScrollView(const ScrollView& o)
        : Component(o),
          horizontal(o.horizontal),
          vertical(o.vertical),
          inertia(o.inertia),
          clamped(o.clamped),
          decelerationRate(o.decelerationRate),
          elasticity(o.elasticity),
          wheelSensitivity(o.wheelSensitivity) {}
    PV_CLONEABLE(ScrollView)

    // Builds viewport (this object, with a RectMask and a raycast-target background) and content.
    static ScrollView* Create(SceneObject* parent, std::string name, bool vertical);

    Ref<SceneObject> content;
    Ref<SceneObject> viewport;  // default: this object
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    bool clamped = false;             // false: elastic edges
    float decelerationRate = 0.135f;  // velocity left after one second
    float elasticity = 0.1f;          // seconds to pull back from past an edge
    float wheelSensitivity = 60;      // logical pixels a wheel line
    Event<Vec2> onValueChanged;       // normalized position

    Vec2 Velocity() const { return velocity_; }
    bool IsDragging() const { return dragging_; }
    // 0 at the start (top / left), 1 at the end; (0, 0) when the content fits.
    Vec2 NormalizedPosition();
    void ScrollToStart();
    // Content offset from the start along the scroll axis, logical pixels (>= 0 inside bounds).
    float ScrollOffset();
    void SetScrollOffset(float offset);
    void StopMovement() { velocity_ = {}; }

    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

  private:
    Rect ViewRect() const;     // viewport rect in its own space
    Rect ContentRect() const;  // content rect in viewport space
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 pos);
    Vec2 ContentPosition() const;
    Vec2 LocalPointer(Vec2 logical) const;

    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStart_, contentStart_;
    Vec2 prevPosition_;
    bool hasPrev_ = false;
};

}  // namespace eng
