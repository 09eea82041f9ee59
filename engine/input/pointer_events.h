#pragma once
// Pointer event interfaces. A component that implements one of them (alongside Component)
// receives that event when the pointer hits a raycast target on its object or below it: the
// event goes to the nearest object, from the hit upwards, that has a handler for it.
#include <string>

#include "engine/core/math.h"

namespace eng {

class SceneObject;

struct PointerEventData {
    Vec2 position;               // logical UI pixels, y up, origin at the centre of the screen
    Vec2 pressPosition;          // where the pointer went down
    Vec2 delta;                  // movement since the previous pointer event
    Vec2 scrollDelta;            // mouse wheel (lines; y up is away from the user)
    SceneObject* hit = nullptr;  // object of the raycast target under the pointer (may be null)
    bool dragging = false;
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Down and up on the same handler, with no drag taken by another object in between.
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Begins once the pointer moved more than the drag threshold from where it went down.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
    virtual void OnDrag(PointerEventData& e) = 0;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class ScrollHandler {
  public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
// The selected object (input fields): selected by a press on it, deselected by a press elsewhere.
class SelectHandler {
  public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
    // Text typed while selected (UTF-8), and editing keys.
    virtual void OnTextInput(const std::string& /*utf8*/) {}
    virtual void OnBackspace() {}
    virtual void OnSubmit() {}
};

}  // namespace eng
