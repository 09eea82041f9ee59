#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/draw_system.h"

namespace eng {

void Slider::SetValueWithoutNotify(float v) {
    value_ = std::clamp(v, 0.0f, 1.0f);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float old = value_;
    SetValueWithoutNotify(v);
    if (value_ != old) onValueChanged.Raise(value_);
}

void Slider::UpdateVisuals() {
    if (SceneObject* f = fillRect.Get()) {
        f->transform.anchorMin = {0, 0};
        f->transform.anchorMax = {value_, 1};
    }
    if (SceneObject* h = handleRect.Get()) {
        h->transform.anchorMin = {value_, 0};
        h->transform.anchorMax = {value_, 1};
    }
}

void Slider::SetFromPointer(Vec2 logical) {
    if (!interactable || !Owner()) return;
    // The pointer in this object's space, through whatever draws it (overlay, camera or world
    // canvas); the world matrix when nothing draws it to the screen.
    Vec2 local = Owner()->WorldMatrix().Inverse().Apply(logical);
    if (Engine* e = Engine::Current())
        e->GetService<DrawSystem>().ScreenToLocal(*Owner(), logical, local);
    Rect r = Owner()->LocalRect();
    if (r.w <= 0) return;
    SetValue((local.x - r.x) / r.w);
}

void Slider::OnPointerDown(PointerEventData& e) {
    SetFromPointer(e.position);
}
void Slider::OnDrag(PointerEventData& e) {
    SetFromPointer(e.position);
}

}  // namespace eng
