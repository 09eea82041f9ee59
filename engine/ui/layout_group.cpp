/*
 * Lays out children in a row or column in two passes. CalculateSizes sums their sizes into
 * contentSize_ and, with fitContent, resizes the group itself; ApplyLayout then places them using
 * that sum, so it must run second. With nested groups, inner ones need calculating first, because
 * the outer sum reads their size, and outer ones applying first, because that sets the inner
 * rects.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace eng {

Vec2 LayoutSizeOf(const SceneObject& child) {
    Vec2 s = child.RectSize();
    if (auto* g = child.GetComponent<LayoutGroup>(); g && g->Enabled() && g->fitContent) {
        Vec2 c = g->ContentSize();
        if (dynamic_cast<const VerticalLayoutGroup*>(g))
            s.y = c.y;
        else
            s.x = c.x;
    }
    // Later rules win: preferred sizes replace what came before and minimums then raise it; a
    // negative value means unset. Width 50 with preferredWidth 80 and minWidth 100 gives 100.
    if (auto* e = child.GetComponent<LayoutElement>(); e && e->Enabled()) {
        if (e->preferredWidth >= 0) s.x = e->preferredWidth;
        if (e->preferredHeight >= 0) s.y = e->preferredHeight;
        if (e->minWidth >= 0) s.x = std::max(s.x, e->minWidth);
        if (e->minHeight >= 0) s.y = std::max(s.y, e->minHeight);
    }
    return s;
}

namespace {
bool InLayout(const SceneObject& ch) {
    if (!ch.ActiveSelf() || ch.IsDestroyRequested()) return false;
    auto* e = ch.GetComponent<LayoutElement>();
    return !(e && e->Enabled() && e->ignoreLayout);
}
}  // namespace

void LayoutGroup::CalculateSizes() {
    if (!Owner()) return;
    float along = 0, cross = 0;
    int count = 0;
    for (auto& ch : Owner()->Children()) {
        if (!InLayout(*ch)) continue;
        Vec2 s = LayoutSizeOf(*ch);
        along += vertical_ ? s.y : s.x;
        cross = std::max(cross, vertical_ ? s.x : s.y);
        ++count;
    }
    if (count > 1) along += spacing * static_cast<float>(count - 1);
    const float padAlong = vertical_ ? padding.top + padding.bottom : padding.left + padding.right;
    const float padCross = vertical_ ? padding.left + padding.right : padding.top + padding.bottom;
    contentSize_ = vertical_ ? Vec2{cross + padCross, along + padAlong}
                             : Vec2{along + padAlong, cross + padCross};
    if (fitContent) {
        RectTransform& t = Owner()->transform;
        // Anchors already give the group a share of its parent, so only the rest goes into
        // sizeDelta: content 100 in a parent of 300 with an anchor span of 0.25 gives 25.
        Vec2 parent = Owner()->ParentSize();
        if (vertical_) {
            t.sizeDelta.y = contentSize_.y - parent.y * (t.anchorMax.y - t.anchorMin.y);
        } else {
            t.sizeDelta.x = contentSize_.x - parent.x * (t.anchorMax.x - t.anchorMin.x);
        }
    }
}

void LayoutGroup::ApplyLayout() {
    SceneObject* o = Owner();
    if (!o) return;
    const Rect r = o->LocalRect();
    const float innerW = r.w - padding.left - padding.right;
    const float innerH = r.h - padding.top - padding.bottom;
    // Free space along the axis moves the whole run by the alignment.
    const float contentAlong = vertical_ ? contentSize_.y - padding.top - padding.bottom
                                         : contentSize_.x - padding.left - padding.right;
    const float freeAlong = std::max(0.0f, (vertical_ ? innerH : innerW) - contentAlong);
    // An alignment y of 1 is the top, hence the flip: 40 free with y 0.75 starts at 10. Content
    // that is too long has no free space and starts at the top or left.
    float at = vertical_ ? freeAlong * (1 - childAlignment.y) : freeAlong * childAlignment.x;
    for (auto& chp : o->Children()) {
        SceneObject& ch = *chp;
        if (!InLayout(ch)) continue;
        // Measured before the anchors collapse, as the size may include a stretched part.
        Vec2 s = LayoutSizeOf(ch);
        RectTransform& t = ch.transform;
        // Anchored at the group's top-left corner; positions measured from there.
        t.anchorMin = t.anchorMax = {0, 1};
        if (vertical_) {
            if (expandCross) s.x = innerW;
            const float x = padding.left + (innerW - s.x) * childAlignment.x;
            const float y = padding.top + at;
            t.sizeDelta = s;
            // y counts down from the top while the pivot counts up from the bottom: y 10, height
            // 20 and pivot 0.25 give -(10 + 15) = -25.
            t.anchoredPosition = {x + s.x * t.pivot.x, -(y + s.y * (1 - t.pivot.y))};
            at += s.y + spacing;
        } else {
            if (expandCross) s.y = innerH;
            const float x = padding.left + at;
            const float y = padding.top + (innerH - s.y) * (1 - childAlignment.y);
            t.sizeDelta = s;
            t.anchoredPosition = {x + s.x * t.pivot.x, -(y + s.y * (1 - t.pivot.y))};
            at += s.x + spacing;
        }
    }
}

}  // namespace eng
