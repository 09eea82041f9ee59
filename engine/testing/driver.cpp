/*
 * Plays an Application by running its frames, and inspects or taps scene objects named by path.
 * Each query looks its object up again through Find, so no object pointer is kept between calls,
 * and the application must outlive the driver. Tap joins the parts: it finds the object, takes its
 * centre from the draw list, injects the input and runs a frame. The AutomationTarget overrides
 * build on the same lookups and add the error texts that the plain methods leave out.
 */
#include "engine/testing/driver.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/draw_system.h"
#include "engine/render/graphic.h"
#include "engine/ui/text.h"

namespace eng {

namespace {
// An object counts as within itself, and a null `o` is within nothing.
bool IsWithin(const SceneObject* o, const SceneObject* ancestor) {
    for (; o; o = o->Parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

// A skipped child takes its whole subtree with it. The object passed in is not tested itself, so
// callers filter it first, as Tree does.
nlohmann::json TreeOf(const SceneObject& o) {
    nlohmann::json node{{"name", o.Name()}, {"path", o.Path()}};
    nlohmann::json children = nlohmann::json::array();
    for (auto& ch : o.Children()) {
        if (ch->ActiveSelf() && !ch->IsDestroyRequested()) children.push_back(TreeOf(*ch));
    }
    node["children"] = std::move(children);
    return node;
}
}  // namespace

Driver::Driver(Application& app) : app_(app) {
    if (!app_.GetManualClock()) log::Warn("test driver: the application runs on a real clock");
}

void Driver::Step(int frames) {
    for (int i = 0; i < frames; ++i) app_.RunFrame();
}

void Driver::Advance(double seconds) {
    const double step = app_.Config().fixedStep > 0 ? app_.Config().fixedStep : 1.0 / 60.0;
    // A partial step runs as a whole frame: 0.02 s at 1/60 s is 1.2 steps, so 2 frames. The 1e-9
    // absorbs rounding error, so that a quotient a hair above 90 gives 90 frames and not 91.
    const long frames = static_cast<long>(std::ceil(seconds / step - 1e-9));
    for (long i = 0; i < frames; ++i) app_.RunFrame();
}

int64_t Driver::FrameCount() const {
    return app_.GetEngine().GetTime().frameCount;
}

SceneObject* Driver::Find(const std::string& path) const {
    return app_.GetEngine().Find(path);
}

std::optional<Vec2> Driver::ScreenCenter(const SceneObject& obj) {
    if (!obj.ActiveInHierarchy()) return std::nullopt;
    const auto& items = app_.Draw().BuildList();
    // The whole list is searched for the object's own graphic before a descendant's is accepted,
    // as a descendant's may come earlier in it.
    for (const auto& it : items) {
        if (it.graphic && IsWithin(it.graphic->Owner(), &obj)) {
            // Prefer the object's own graphic; a child's only when the object draws nothing.
            if (it.graphic->Owner() == &obj) return it.matrix.Apply(it.rect.Center());
        }
    }
    // Nothing is drawn by the object itself, so its first descendant in list order stands in: a
    // button with only a drawn label is located at the label's centre.
    for (const auto& it : items) {
        if (it.graphic && IsWithin(it.graphic->Owner(), &obj))
            return it.matrix.Apply(it.rect.Center());
    }
    return std::nullopt;
}

bool Driver::Tap(const std::string& path) {
    std::string ignored;
    return Tap(path, ignored);
}

bool Driver::Tap(const std::string& path, std::string& error) {
    SceneObject* o = Find(path);
    if (!o) {
        error = "no object at '" + path + "'";
        return false;
    }
    // ScreenCenter also gives nullopt for an inactive object, so this test must come first for the
    // error to name the real reason.
    if (!o->ActiveInHierarchy()) {
        error = "'" + path + "' is not active";
        return false;
    }
    auto c = ScreenCenter(*o);
    if (!c) {
        error = "'" + path + "' is not drawn on the screen";
        return false;
    }
    app_.GetEngine().GetService<Input>().InjectTap(*c);
    // The object pointer is not used after this frame, since handling the tap may destroy the
    // object.
    Step(1);
    return true;
}

std::optional<std::string> Driver::Text(const std::string& path) const {
    SceneObject* o = Find(path);
    if (!o) return std::nullopt;
    if (auto* t = o->GetComponent<eng::Text>()) return t->DisplayText();
    if (auto* t = o->GetComponentInChildren<eng::Text>(true)) return t->DisplayText();
    return std::nullopt;
}

std::optional<std::string> Driver::ReadText(const std::string& path, std::string& error) {
    // Text returns nullopt both for a missing object and for one without text; looking the object
    // up first keeps the two errors apart.
    if (!Find(path)) {
        error = "no object at '" + path + "'";
        return std::nullopt;
    }
    auto t = Text(path);
    if (!t) error = "'" + path + "' shows no text";
    return t;
}

// An inactive ancestor makes this false even when the object itself is switched on.
bool Driver::Active(const std::string& path) const {
    SceneObject* o = Find(path);
    return o && o->ActiveInHierarchy();
}

std::optional<bool> Driver::IsActive(const std::string& path, std::string& error) {
    SceneObject* o = Find(path);
    if (!o) {
        error = "no object at '" + path + "'";
        return std::nullopt;
    }
    return o->ActiveInHierarchy();
}

// Reads only the object's own graphic; unlike Text, it does not fall back to descendants.
std::optional<Color> Driver::ColorOf(const std::string& path) const {
    SceneObject* o = Find(path);
    if (!o) return std::nullopt;
    if (auto* g = o->GetComponent<Graphic>()) return g->color;
    return std::nullopt;
}

// Keys appear only when there is something to report: a path without an object gives just "path",
// and an inactive object has no "position" because ScreenCenter refuses it.
nlohmann::json Driver::Describe(const std::string& path) {
    nlohmann::json out{{"path", path}};
    SceneObject* o = Find(path);
    if (!o) return out;
    out["active"] = o->ActiveInHierarchy();
    Vec2 size = o->RectSize();
    out["size"] = {size.x, size.y};
    if (auto c = ScreenCenter(*o)) out["position"] = {c->x, c->y};
    if (auto t = Text(path)) out["text"] = *t;
    if (auto col = ColorOf(path)) out["color"] = {col->r, col->g, col->b, col->a};
    return out;
}

bool Driver::Screenshot(const std::string& file) {
    return app_.SaveScreenshot(file);
}

bool Driver::Screenshot(const std::string& file, std::string& error) {
    if (Screenshot(file)) return true;
    error = "could not write '" + file + "'";
    return false;
}

// The scene root is left out, so the result is an array of its children, filtered by the same test
// as in TreeOf.
nlohmann::json Driver::Tree() {
    nlohmann::json roots = nlohmann::json::array();
    for (auto& ch : app_.GetEngine().Root().Children()) {
        if (ch->ActiveSelf() && !ch->IsDestroyRequested()) roots.push_back(TreeOf(*ch));
    }
    return roots;
}

}  // namespace eng
