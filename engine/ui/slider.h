#pragma once
// A horizontal slider, value 0..1. The fill object (if any) is stretched from the left to the
// value (its anchors), the handle (if any) sits at the value. Pressing or dragging on the slider
// sets the value from the pointer's x when interactable.
#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/input/pointer_events.h"

namespace eng {

class Slider : public Component, public PointerDownHandler, public DragHandler {
  public:
    Slider() = default;
    Slider(const Slider& o) : Component(o), interactable(o.interactable), value_(o.value_) {}
    PV_CLONEABLE(Slider)

    Event<float> onValueChanged;
    bool interactable = true;
    Ref<SceneObject> fillRect;    // a child rect stretched to the value
    Ref<SceneObject> handleRect;  // a child rect placed at the value

    float Value() const { return value_; }
    void SetValue(float v);  // raises onValueChanged when it changes
    void SetValueWithoutNotify(float v);

    void OnEnable() override { UpdateVisuals(); }
    void LateUpdate() override { UpdateVisuals(); }
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override { OnDrag(e); }
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override {}

  private:
    void UpdateVisuals();
    void SetFromPointer(Vec2 logical);
    float value_ = 0;
};

}  // namespace eng
