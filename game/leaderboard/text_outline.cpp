/*
 * Draws an outline by keeping four shifted copies of a label in step with it. Build creates the
 * copies once beside the label, and Sync then carries the label's look and placement over to them,
 * both on a colour change and on each LateUpdate. A destroyed source or copy is skipped.
 */
#include "game/leaderboard/text_outline.h"

#include <iterator>

#include "engine/core/scene_object.h"

namespace pellavine {

namespace {
constexpr float kDirections[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
}

void TextOutline::Build(eng::Text& text, float width) {
    source = &text;
    width_ = width;
    eng::SceneObject* label = text.Owner();
    eng::SceneObject* parent = label ? label->Parent() : nullptr;
    // Without a parent there is nowhere to put siblings, so no copies are made and Sync has
    // nothing to update.
    if (!parent) return;
    for (size_t i = 0; i < std::size(kDirections); ++i) {
        eng::SceneObject* o = parent->CreateChild("Outline");
        o->SetSiblingIndex(label->SiblingIndex());
        auto* t = o->AddComponent<eng::Text>();
        t->raycastTarget = false;
        copies.push_back(t);
    }
    Sync();
}

void TextOutline::SetColor(eng::Color c) {
    effectColor = c;
    Sync();
}

void TextOutline::Sync() {
    const eng::Text* src = source.Get();
    if (!src || !src->Owner()) return;
    const eng::RectTransform& from = src->Owner()->transform;
    for (size_t i = 0; i < copies.size() && i < 4; ++i) {
        eng::Text* t = copies[i].Get();
        if (!t || !t->Owner()) continue;
        t->text = src->text;
        t->font = src->font;
        t->fontSize = src->fontSize;
        t->hAlign = src->hAlign;
        t->vAlign = src->vAlign;
        t->wrap = src->wrap;
        t->color = effectColor;
        // A half-transparent label (0.5) with an opaque outline colour gives copies of alpha 0.5,
        // so both fade together.
        t->color.a *= src->color.a;
        eng::RectTransform& to = t->Owner()->transform;
        const float w = width_;
        to.anchorMin = from.anchorMin;
        to.anchorMax = from.anchorMax;
        to.pivot = from.pivot;
        to.sizeDelta = from.sizeDelta;
        to.localScale = from.localScale;
        to.anchoredPosition =
            from.anchoredPosition + eng::Vec2{kDirections[i][0] * w, kDirections[i][1] * w};
    }
}

}  // namespace pellavine
