/*
 * Turns raw input into calls on scene components. SDL events and injected calls append records to
 * a queue, which the Input phase hook drains in order once a frame; a dropped file is the
 * exception and is raised at once. A press hit-tests the scene and remembers which objects own the
 * press, the click and the drag, and later moves and the release go to those objects. They are
 * held as Refs and looked up again at each step, so an object destroyed in mid-gesture simply gets
 * no more calls.
 */
#include "engine/input/input.h"

#include "engine/core/log.h"
#include "engine/render/draw_system.h"

namespace eng {

namespace {

// First active and enabled component on this one object that implements H. Null and objects
// waiting for destruction give nullptr, so callers can pass the result of Ref::Get() unchecked.
template <class H>
H* HandlerOn(SceneObject* o) {
    if (!o || o->IsDestroyRequested()) return nullptr;
    for (auto& c : o->Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c.get())) return h;
    }
    return nullptr;
}

}  // namespace

// Bubbles from the hit object towards the root and stops at the nearest object with a live H. The
// object returned and *out always agree: both set, or both null.
template <class H>
SceneObject* Input::FindHandler(SceneObject* from, H** out) {
    for (SceneObject* o = from; o; o = o->Parent()) {
        if (H* h = HandlerOn<H>(o)) {
            if (out) *out = h;
            return o;
        }
    }
    if (out) *out = nullptr;
    return nullptr;
}

Input::Input(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddPhaseHook(Phase::Input, [this] { ProcessQueue(); });
}

Input::~Input() = default;

// The Inject functions just append a record; no handler runs until ProcessQueue, so a down and an
// up injected together are both handled in the same pass.
void Input::InjectPointerDown(Vec2 p) {
    queue_.push_back({Kind::Down, p, {}});
}
void Input::InjectPointerMove(Vec2 p) {
    queue_.push_back({Kind::Move, p, {}});
}
void Input::InjectPointerUp(Vec2 p) {
    queue_.push_back({Kind::Up, p, {}});
}
// The record has no separate wheel field: v carries scroll lines here, not a position.
void Input::InjectWheel(Vec2 lines) {
    queue_.push_back({Kind::Wheel, lines, {}});
}
void Input::InjectText(std::string utf8) {
    queue_.push_back({Kind::Text, {}, std::move(utf8)});
}
void Input::InjectBackspace() {
    queue_.push_back({Kind::Backspace, {}, {}});
}
void Input::InjectSubmit() {
    queue_.push_back({Kind::Submit, {}, {}});
}
void Input::InjectBack() {
    queue_.push_back({Kind::Back, {}, {}});
}
void Input::InjectFocus(bool hasFocus) {
    queue_.push_back({Kind::Focus, {}, {}, hasFocus});
}
void Input::InjectKey(SDL_Keycode key, uint16_t mod) {
    queue_.push_back({Kind::Key, {}, {}, false, key, mod});
}

void Input::HandleSdlEvent(const SDL_Event& e) {
    // With no toLogical set, the normalized 0..1 point is passed on as it is.
    auto map = [this](float nx, float ny) { return toLogical ? toLogical(nx, ny) : Vec2{nx, ny}; };
    switch (e.type) {
        case SDL_DROPFILE: {
            if (!e.drop.file) break;
            // Copied first, because SDL hands over ownership of the string and it is freed before
            // the handlers run.
            const std::string path = e.drop.file;
            SDL_free(e.drop.file);
            onFileDropped.Raise(path);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // SDL also reports touches as mouse events under this id. The finger cases below
            // handle them, so without this skip one tap would press twice.
            if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID)
                break;
            SDL_Window* w = SDL_GetWindowFromID(e.type == SDL_MOUSEMOTION ? e.motion.windowID
                                                                          : e.button.windowID);
            // A size of 1 stands in when the event names no known window. Otherwise x = 400 in a
            // window 800 wide maps to 0.5.
            int ww = 1, wh = 1;
            if (w) SDL_GetWindowSize(w, &ww, &wh);
            const int x = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
            const int y = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
            Vec2 p = map(static_cast<float>(x) / std::max(1, ww),
                         static_cast<float>(y) / std::max(1, wh));
            if (e.type == SDL_MOUSEMOTION) {
                if (!fingerDown_) InjectPointerMove(p);
            } else if (e.button.button == SDL_BUTTON_LEFT && !fingerDown_) {
                mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
                if (mouseDown_) {
                    InjectPointerDown(p);
                } else {
                    InjectPointerUp(p);
                }
            }
            break;
        }
        case SDL_FINGERDOWN:
            if (!fingerDown_ && !mouseDown_) {  // one primary pointer; other fingers are ignored
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                InjectPointerDown(map(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && e.tfinger.fingerId == finger_)
                InjectPointerMove(map(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (fingerDown_ && e.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                InjectPointerUp(map(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_MOUSEWHEEL:
            InjectWheel({e.wheel.preciseX, e.wheel.preciseY});
            break;
        case SDL_TEXTINPUT:
            InjectText(e.text.text);
            break;
        case SDL_KEYDOWN:
            // Queued before the derived action, so onKey is raised ahead of onBack, OnBackspace or
            // OnSubmit for the same press. Key repeats are not filtered, so holding backspace
            // keeps deleting.
            InjectKey(e.key.keysym.sym, e.key.keysym.mod);
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                InjectBack();
            } else if (e.key.keysym.sym == SDLK_BACKSPACE) {
                InjectBackspace();
            } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                InjectSubmit();
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) InjectFocus(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) InjectFocus(true);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            InjectFocus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            InjectFocus(true);
            break;
        default:
            break;
    }
}

void Input::Select(SceneObject* obj) {
    SceneObject* cur = selected_.Get();
    if (cur == obj) return;
    // Stored before the callbacks, so Selected() already returns the new object inside OnDeselect.
    selected_ = obj;
    if (auto* h = HandlerOn<SelectHandler>(cur)) h->OnDeselect();
    if (auto* h = HandlerOn<SelectHandler>(obj)) h->OnSelect();
    // Headless runs have no SDL video subsystem, and text input belongs to it.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (obj) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

SceneObject* Input::HitObject(Vec2 p) {
    Graphic* g = engine_.GetService<DrawSystem>().Raycast(p);
    return g ? g->Owner() : nullptr;
}

void Input::Down(Vec2 p) {
    position_ = pressPosition_ = p;
    held_ = true;
    dragging_ = false;
    downFrame_ = frame_;
    SceneObject* hit = HitObject(p);
    PointerEventData e{p, p, {}, {}, hit, false};

    SelectHandler* sel = nullptr;
    SceneObject* selObj = FindHandler(hit, &sel);
    // A press with no SelectHandler on its path passes null here, which clears the selection.
    Select(selObj);

    PointerDownHandler* dh = nullptr;
    SceneObject* downObj = FindHandler(hit, &dh);
    PointerClickHandler* ch = nullptr;
    SceneObject* clickObj = FindHandler(hit, &ch);
    DragHandler* drag = nullptr;
    SceneObject* dragObj = FindHandler(hit, &drag);
    // An object that has just a click handler still counts as the press owner. Move compares this
    // with the drag owner to decide whether a drag cancels the press.
    downObj_ = downObj ? downObj : clickObj;
    clickObj_ = clickObj;
    dragObj_ = dragObj;
    if (dh) dh->OnPointerDown(e);
}

void Input::Move(Vec2 p) {
    Vec2 delta = p - position_;
    // Updated even when nothing is held, since the wheel is hit-tested at this position.
    position_ = p;
    if (!held_) return;
    PointerEventData e{p, pressPosition_, delta, {}, nullptr, dragging_};
    // Measured from the press point, not the last move, and strictly greater: with a threshold of
    // 12, a distance of 12 is still a press and 13 starts a drag.
    if (!dragging_ && dragObj_ && (p - pressPosition_).Length() > dragThreshold) {
        dragging_ = true;
        e.dragging = true;
        e.hit = HitObject(p);
        if (auto* h = HandlerOn<DragHandler>(dragObj_.Get())) h->OnBeginDrag(e);
        // When the same object owns both press and drag, the click target stays, so releasing over
        // it still clicks after the drag.
        if (dragObj_.Get() != downObj_.Get()) {
            // Another object took the drag (a scroll view under a button): the press is cancelled.
            if (auto* up = HandlerOn<PointerUpHandler>(downObj_.Get())) up->OnPointerUp(e);
            downObj_.Reset();
            clickObj_.Reset();
        }
    }
    // Not an else: the move that starts a drag sends OnBeginDrag and then OnDrag.
    if (dragging_) {
        if (auto* h = HandlerOn<DragHandler>(dragObj_.Get())) h->OnDrag(e);
    }
}

void Input::Up(Vec2 p) {
    if (!held_) return;
    // Must run while held_ is still true, or Move would return early. A press at (0, 0) released
    // at (0, 20) with no move between thus still begins a drag before it ends.
    if (p != position_) Move(p);
    position_ = p;
    held_ = false;
    upFrame_ = frame_;
    SceneObject* hit = HitObject(p);
    PointerEventData e{p, pressPosition_, {}, {}, hit, dragging_};
    if (auto* up = HandlerOn<PointerUpHandler>(downObj_.Get())) up->OnPointerUp(e);
    if (SceneObject* clickObj = clickObj_.Get()) {
        PointerClickHandler* ch = nullptr;
        // The release is resolved afresh from what is under the pointer now; sliding off the
        // pressed object before letting go gives no click.
        if (FindHandler(hit, &ch) == clickObj && ch) ch->OnPointerClick(e);
    }
    if (dragging_) {
        if (auto* h = HandlerOn<DragHandler>(dragObj_.Get())) h->OnEndDrag(e);
    }
    // Cleared after the callbacks, so Dragging() is still true in OnPointerUp, OnPointerClick and
    // OnEndDrag when a drag was under way.
    dragging_ = false;
    downObj_.Reset();
    clickObj_.Reset();
    dragObj_.Reset();
}

void Input::ProcessQueue() {
    frame_ = engine_.GetTime().frameCount;
    work_.clear();
    // The swap also keeps the loop below valid, as new records go to queue_ and never grow the
    // vector being walked.
    std::swap(work_, queue_);  // handlers may inject more: those run next frame
    for (auto& r : work_) {
        switch (r.kind) {
            case Kind::Down:
                // A second press without a release first ends the current one at its last
                // position, so each OnBeginDrag gets its end before the owners are replaced.
                if (held_) Up(position_);
                Down(r.v);
                break;
            case Kind::Move:
                Move(r.v);
                break;
            case Kind::Up:
                Up(r.v);
                break;
            case Kind::Wheel: {
                // Sums within a frame and restarts in a new one: records of 1 and 2 lines in one
                // frame read as 3 from WheelThisFrame, while each OnScroll gets its own amount.
                wheel_ = wheelFrame_ == frame_ ? wheel_ + r.v : r.v;
                wheelFrame_ = frame_;
                SceneObject* hit = HitObject(position_);
                ScrollHandler* sh = nullptr;
                FindHandler(hit, &sh);
                PointerEventData e{position_, position_, {}, r.v, hit, false};
                if (sh) sh->OnScroll(e);
                break;
            }
            case Kind::Text:
                // Text and editing keys are dropped when nothing is selected or the selected
                // object has no active handler.
                if (auto* h = HandlerOn<SelectHandler>(selected_.Get())) h->OnTextInput(r.text);
                break;
            case Kind::Backspace:
                if (auto* h = HandlerOn<SelectHandler>(selected_.Get())) h->OnBackspace();
                break;
            case Kind::Submit:
                if (auto* h = HandlerOn<SelectHandler>(selected_.Get())) h->OnSubmit();
                break;
            case Kind::Back:
                backFrame_ = frame_;
                onBack.Raise();
                break;
            case Kind::Key:
                onKey.Raise(r.key, r.mod);
                break;
            case Kind::Focus:
                if (r.flag) {
                    // Resume comes before focus gained, and below focus lost comes before pause,
                    // so the two sequences mirror each other.
                    if (pauseOnFocusLoss) engine_.SendApplicationPause(false);
                    engine_.SendApplicationFocus(true);
                } else {
                    engine_.SendApplicationFocus(false);
                    if (pauseOnFocusLoss) engine_.SendApplicationPause(true);
                }
                break;
        }
    }
    work_.clear();
}

}  // namespace eng
