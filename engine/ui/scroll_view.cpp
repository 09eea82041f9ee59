/*
 * Moves a content object inside a viewport by writing its anchoredPosition, driven by drags, the
 * wheel, inertia and an elastic pull. CalculateOffset is the shared rule for the bounds: the drag
 * and wheel handlers and LateUpdate ask it how far a move would have to be corrected. They all
 * write through SetContentPosition, which keeps a disabled axis still and raises onValueChanged. A
 * drag sets the position directly, while LateUpdate samples the velocity that carries the content
 * on after the release.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_system.h"
#include "engine/ui/image.h"

namespace eng {

namespace {

// The result grows with the overshoot but stays below viewSize, so the content resists more the
// further it is pulled: 100 past the edge of a 550 view gives (1 - 1 / 1.1) * 550 = 50.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / ((std::fabs(over) * 0.55f / viewSize) + 1)) * viewSize *
           (over < 0 ? -1.0f : 1.0f);
}

// Steps a critically damped spring, with a polynomial in place of the exponential. The caller has
// to keep `velocity` from one call to the next.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True once the step has passed the target, from either side; stopping there keeps the spring
    // from swinging back.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

float Dt() {
    Engine* e = Engine::Current();
    return e ? e->GetTime().unscaledDeltaTime : 1.0f / 60;
}

}  // namespace

ScrollView* ScrollView::Create(SceneObject* parent, std::string name, bool vertical) {
    SceneObject* view = parent->CreateChild(std::move(name));
    auto* bg = view->AddComponent<Image>();
    bg->color = Color::Clear();  // catches drags between rows
    view->AddComponent<RectMask>();
    auto* sv = view->AddComponent<ScrollView>();
    sv->vertical = vertical;
    sv->horizontal = !vertical;
    SceneObject* content = view->CreateChild("Content");
    // With the pivot on the start edge, a change of the content's length leaves that edge, and so
    // the scroll offset, where it was.
    if (vertical) {
        content->transform.anchorMin = {0, 1};
        content->transform.anchorMax = {1, 1};
        content->transform.pivot = {0.5f, 1};
        content->transform.sizeDelta = {0, 0};
    } else {
        content->transform.anchorMin = {0, 0};
        content->transform.anchorMax = {0, 1};
        content->transform.pivot = {0, 0.5f};
        content->transform.sizeDelta = {0, 0};
    }
    sv->content = content;
    return sv;
}

Rect ScrollView::ViewRect() const {
    const SceneObject* v = viewport.Get() ? viewport.Get() : Owner();
    return v->LocalRect();
}

Rect ScrollView::ContentRect() const {
    const SceneObject* c = content.Get();
    if (!c) return {};
    Rect r = c->LocalRect();
    Vec2 p = c->LocalPosition();
    // Content is a child of the viewport; a viewport other than this object is assumed at its
    // pivot.
    return {p.x + r.x * c->transform.localScale.x, p.y + r.y * c->transform.localScale.y,
            r.w * c->transform.localScale.x, r.h * c->transform.localScale.y};
}

Vec2 ScrollView::ContentPosition() const {
    return content.Get() ? content->transform.anchoredPosition : Vec2{};
}

void ScrollView::SetContentPosition(Vec2 pos) {
    SceneObject* c = content.Get();
    if (!c) return;
    if (!horizontal) pos.x = c->transform.anchoredPosition.x;
    if (!vertical) pos.y = c->transform.anchoredPosition.y;
    if (pos == c->transform.anchoredPosition) return;
    c->transform.anchoredPosition = pos;
    onValueChanged.Raise(NormalizedPosition());
}

// How far the content must move (after moving by delta) to sit inside its bounds.
Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
    Rect v = ViewRect();
    Rect c = ContentRect();
    c.x += delta.x;
    c.y += delta.y;
    Vec2 offset;
    // Short content is treated as being as long as the view, so both edges cannot be open at once
    // and one correction is enough. For a view from 0 to 100, content from 10 to 210 gives -10,
    // and content from -150 to 50 gives 50.
    if (horizontal) {
        float cmin = c.x, cmax = c.x + c.w;
        if (c.w < v.w) cmax = cmin + v.w;  // short content: its start sits at the view's start
        if (cmin > v.x)
            offset.x = v.x - cmin;
        else if (cmax < v.x + v.w)
            offset.x = v.x + v.w - cmax;
    }
    if (vertical) {
        float cmax = c.y + c.h, cmin = c.y;
        if (c.h < v.h) cmin = cmax - v.h;  // short content: its top sits at the view's top
        if (cmax < v.y + v.h)
            offset.y = v.y + v.h - cmax;
        else if (cmin > v.y)
            offset.y = v.y - cmin;
    }
    return offset;
}

Vec2 ScrollView::NormalizedPosition() {
    Rect v = ViewRect();
    Rect c = ContentRect();
    Vec2 n;
    if (c.w > v.w) n.x = std::clamp((v.x - c.x) / (c.w - v.w), 0.0f, 1.0f);
    if (c.h > v.h) n.y = std::clamp(((c.y + c.h) - (v.y + v.h)) / (c.h - v.h), 0.0f, 1.0f);
    return n;
}

float ScrollView::ScrollOffset() {
    Rect v = ViewRect();
    Rect c = ContentRect();
    return vertical ? (c.y + c.h) - (v.y + v.h) : v.x - c.x;
}

void ScrollView::SetScrollOffset(float offset) {
    const float now = ScrollOffset();
    Vec2 pos = ContentPosition();
    // Later content comes into view as it moves up, or left on the horizontal axis, hence the
    // opposite signs: going from 100 to 250 adds 150 to y or takes 150 from x.
    if (vertical)
        pos.y += offset - now;
    else
        pos.x -= offset - now;
    SetContentPosition(pos);
}

void ScrollView::ScrollToStart() {
    velocity_ = {};
    SetScrollOffset(0);
}

Vec2 ScrollView::LocalPointer(Vec2 logical) const {
    const SceneObject* v = viewport.Get() ? viewport.Get() : Owner();
    // Through whatever draws the view (overlay, camera or world canvas); the world matrix when
    // nothing draws it to the screen.
    Vec2 local = v->WorldMatrix().Inverse().Apply(logical);
    if (Engine* e = Engine::Current())
        e->GetService<DrawSystem>().ScreenToLocal(*v, logical, local);
    return local;
}

void ScrollView::OnBeginDrag(PointerEventData& e) {
    dragging_ = true;
    velocity_ = {};
    // OnDrag works from these two start values instead of adding up steps, so the resistance at an
    // edge is not applied on top of itself.
    pointerStart_ = LocalPointer(e.position);
    contentStart_ = ContentPosition();
}

void ScrollView::OnDrag(PointerEventData& e) {
    if (!dragging_) return;
    Vec2 pos = contentStart_ + (LocalPointer(e.position) - pointerStart_);
    Vec2 offset = CalculateOffset(pos - ContentPosition());
    pos += offset;
    // pos is on the edge once offset is added; subtracting the damped amount puts part of the
    // overshoot back. A pull of 100 past the edge of a 550 view shows as 50.
    if (!clamped) {
        Rect v = ViewRect();
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, v.w);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, v.h);
    }
    SetContentPosition(pos);
}

void ScrollView::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollView::OnScroll(PointerEventData& e) {
    Vec2 d = e.scrollDelta * wheelSensitivity;
    Vec2 pos = ContentPosition();
    if (vertical) pos.y -= d.y;  // wheel away from the user scrolls up the list
    if (horizontal) pos.x += vertical ? 0 : d.y + d.x;
    // The wheel stops at the edges even when they are elastic, and it ends any inertia.
    pos += CalculateOffset(pos - ContentPosition());
    velocity_ = {};
    SetContentPosition(pos);
}

void ScrollView::LateUpdate() {
    if (!content.Get()) return;
    const float dt = Dt();
    Vec2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 pos = ContentPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? pos.x : pos.y;
            float& vel = axis == 0 ? velocity_.x : velocity_.y;
            const float off = axis == 0 ? offset.x : offset.y;
            if (!clamped && off != 0) {
                float speed = vel;
                p = SmoothDamp(p, p + off, speed, elasticity, dt);
                vel = std::fabs(speed) < 1 ? 0 : speed;
            } else if (inertia) {
                // The power makes the decay independent of the frame rate: at 0.135, a speed of
                // 1000 is down to 135 after one second however many frames that took.
                vel *= std::pow(decelerationRate, dt);
                if (std::fabs(vel) < 1) vel = 0;
                p += vel * dt;
            } else {
                vel = 0;
            }
        }
        if (clamped) pos += CalculateOffset(pos - ContentPosition());
        SetContentPosition(pos);
    }
    // Blends in the speed since the last frame, about a sixth of it at 60 frames a second, which
    // evens out jitter. Holding the pointer still lets the velocity fade, so a later release does
    // not throw the content.
    if (dragging_ && inertia && dt > 0 && hasPrev_) {
        Vec2 now = ContentPosition();
        Vec2 v = (now - prevPosition_) / dt;
        velocity_ = Lerp(velocity_, v, std::min(1.0f, dt * 10));
    }
    prevPosition_ = ContentPosition();
    hasPrev_ = true;
}

}  // namespace eng
