#pragma once
// An engine on a manual clock (1/60 s a frame) with an offscreen renderer, for UI and drawing
// tests. Logical UI 1080 x 1920; the device is `deviceW` x `deviceH` pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/draw_system.h"
#include "engine/render/sdl_renderer.h"

namespace pvtest {

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override { MakeRenderer(540, 960); }
    void MakeRenderer(int w, int h) {
        auto r = eng::SdlRenderer::CreateOffscreen(w, h);
        ASSERT_NE(r, nullptr);
        renderer = r.get();
        draw().SetRenderer(std::move(r));
        draw().SetLogicalSize({1080, 1920});
    }
    void Frame() {
        clock.Advance(1.0 / 60);
        engine.Tick();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    eng::DrawSystem& draw() { return engine.GetService<eng::DrawSystem>(); }
    eng::Input& input() { return engine.GetService<eng::Input>(); }

    // A root (an overlay canvas sized to the logical UI).
    eng::SceneObject* Root(const std::string& name = "Canvas") {
        eng::SceneObject* r = engine.CreateObject(name);
        draw().FitCanvases();
        return r;
    }
    // A child of `parent` centred at `pos` (logical pixels from the parent's pivot) of `size`.
    static eng::SceneObject* Box(eng::SceneObject* parent, const std::string& name, eng::Vec2 pos,
                                 eng::Vec2 size) {
        eng::SceneObject* o = parent->CreateChild(name);
        o->transform.anchoredPosition = pos;
        o->transform.sizeDelta = size;
        return o;
    }

    eng::ManualClock clock;
    eng::Engine engine{&clock};
    eng::SdlRenderer* renderer = nullptr;
};

// Bounds of an object's rect in root space (logical pixels), from its world matrix.
inline eng::Rect WorldBounds(const eng::SceneObject& o) {
    eng::Mat2D m = o.WorldMatrix();
    eng::Rect r = o.LocalRect();
    eng::Vec2 a = m.Apply({r.x, r.y}), b = m.Apply({r.x + r.w, r.y + r.h});
    eng::Vec2 c = m.Apply({r.x + r.w, r.y}), d = m.Apply({r.x, r.y + r.h});
    float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
    float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace pvtest
