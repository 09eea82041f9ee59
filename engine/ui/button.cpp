/*
 * Pointer down saves the scale and colour and applies the pressed look; pointer up and disabling
 * both undo it through Release. pressed_ pairs the two, so saved values are read only after a
 * press. Clicks arrive as a separate event, and Click checks interactability again, so a button
 * turned off while held raises nothing.
 */
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"
#include "engine/render/canvas.h"

namespace eng {

bool Button::IsInteractable() const {
    if (!interactable) return false;
    for (const SceneObject* o = Owner(); o; o = o->Parent()) {
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->Enabled() && !g->interactable)
            return false;
    }
    return true;
}

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return Owner() ? Owner()->GetComponent<Graphic>() : nullptr;
}

void Button::Click() {
    if (IsInteractable()) onClick.Raise();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable() || pressed_) return;
    pressed_ = true;
    savedScale_ = Owner()->transform.localScale;
    Owner()->transform.localScale = savedScale_ * pressedScale;
    if (Graphic* g = Target()) {
        savedColor_ = g->color;
        g->color = savedColor_ * pressedTint;
    }
}

void Button::Release() {
    if (!pressed_) return;
    pressed_ = false;
    // Something else (a tween) may have moved the scale meanwhile: restore only our own change.
    Vec3& s = Owner()->transform.localScale;
    // The product is computed again from the same operands, so it matches unless something wrote
    // the scale or pressedScale changed during the press.
    if (s == savedScale_ * pressedScale) s = savedScale_;
    if (Graphic* g = Target()) {
        if (g->color == savedColor_ * pressedTint) g->color = savedColor_;
    }
}

void Button::OnPointerUp(PointerEventData&) {
    Release();
}

void Button::OnPointerClick(PointerEventData&) {
    Click();
}

void Button::OnDisable() {
    Release();
}

}  // namespace eng
