#pragma once
// A button: raises onClick when tapped (pointer down and up on it, with no drag taken by a scroll
// view in between). While held it shows a pressed look: scaled to pressedScale and its graphic
// tinted by pressedTint. A button that is not interactable, or under a canvas group that is not,
// ignores the pointer.
//
// Usage:
//   auto* b = obj->AddComponent<eng::Button>();          // obj also has an Image (the target)
//   auto token = b->onClick.Add([] { ... });
//   b->onClick.Remove(token);
#include "engine/core/signal.h"
#include "engine/input/pointer_events.h"
#include "engine/render/graphic.h"

namespace eng {

class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
  public:
    Button() = default;
    Button(const Button& o)
        : Component(o),
          interactable(o.interactable),
          pressedScale(o.pressedScale),
          pressedTint(o.pressedTint) {}
    PV_CLONEABLE(Button)

    Event<> onClick;
    bool interactable = true;
    float pressedScale = 0.95f;
    Color pressedTint = Color(0.85f, 0.85f, 0.85f, 1);
    Ref<Graphic> targetGraphic;  // default: the first Graphic on the same object

    bool IsPressed() const { return pressed_; }
    // Interactable here and under every canvas group above.
    bool IsInteractable() const;
    // Raises onClick as a tap would (when interactable).
    void Click();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnDisable() override;

  private:
    void Release();
    Graphic* Target() const;
    bool pressed_ = false;
    Vec3 savedScale_;
    Color savedColor_;
};

}  // namespace eng
