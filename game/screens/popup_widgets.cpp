/*
 * Draws and wires the small controls popups share: a star picture, a pill-shaped button and an
 * on/off switch. Shapes are painted in code, either straight into pixels or by a generator that a
 * graphic calls with its size and scale. The switch keeps its state in isOn; Set and Toggle both
 * repaint from it, but only Toggle calls the stored action.
 */
#include "game/screens/popup_widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/ui_tree.h"
#include "game/screens/ui_shapes.h"

namespace pellavine {

using namespace shell_art;

namespace {

GeneratedGraphic* Pill(eng::SceneObject* o, eng::Color fill, float radius) {
    auto* g = o->AddComponent<GeneratedGraphic>();
    // Captures by value, because the generator runs after Pill has returned.
    g->generator = [fill, radius](int w, int h, float s) {
        PanelStyle st;
        st.top = fill;
        st.bottom = eng::Color(fill.r * 0.9f, fill.g * 0.9f, fill.b * 0.9f, fill.a);
        st.outline = kPlum;
        st.radius = radius;
        st.outlineWidth = 6;
        st.shadow = 10;
        return PanelPixels(w, h, s, st);
    };
    return g;
}

// Signed inside test of a star polygon: the point is inside when a ray crosses an odd count.
bool InStar(float x, float y, float cx, float cy, float ro, float ri) {
    constexpr int kPoints = 10;
    float px[kPoints], py[kPoints];
    for (int i = 0; i < kPoints; ++i) {
        // Ten corners 36 degrees apart, starting at the smallest y, with even ones on the outer
        // radius and odd ones on the inner.
        const float a = -1.5707963f + 3.14159265f * static_cast<float>(i) / 5.0f;
        const float r = i % 2 == 0 ? ro : ri;
        px[i] = cx + r * std::cos(a);
        py[i] = cy + r * std::sin(a);
    }
    bool in = false;
    for (int i = 0, j = kPoints - 1; i < kPoints; j = i++) {
        // An edge counts only if its ends lie on different sides of y, which also keeps the
        // division below from dividing by zero.
        if ((py[i] > y) != (py[j] > y) &&
            x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
            in = !in;
    }
    return in;
}

}  // namespace

eng::Pixels StarPixels(int w, int h, eng::Color fill) {
    eng::Pixels p;
    p.width = w;
    p.height = h;
    p.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    // Set slightly low because a five-pointed star reaches less far below its centre than above.
    // At 100 by 100 the centre is at y 54 and the radius 48, leaving about 6 above and 7 below.
    const float cx = w / 2.0f, cy = h / 2.0f + h * 0.04f;
    const float ro = std::min(w, h) * 0.48f;
    const float edge = std::max(2.0f, ro * 0.09f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // 2 x 2 samples a pixel for soft edges.
            int outer = 0, inner = 0;
            for (int s = 0; s < 4; ++s) {
                const float sx = x + 0.25f + 0.5f * (s % 2), sy = y + 0.25f + 0.5f * (s / 2);
                outer += InStar(sx, sy, cx, cy, ro, ro * 0.45f);
                // The smaller star marks the fill; what lies between the two becomes the outline.
                inner += InStar(sx, sy, cx, cy, ro - edge * 1.6f, (ro - edge * 1.6f) * 0.45f);
            }
            if (!outer) continue;
            // Outer hits set the opacity, inner hits the share of fill: 4 and 2 give an opaque
            // even mix, 3 and 0 give pure outline colour at alpha 191.
            const float a = outer / 4.0f, f = inner / 4.0f;
            const eng::Color c(fill.r * f + kPlum.r * (1 - f), fill.g * f + kPlum.g * (1 - f),
                               fill.b * f + kPlum.b * (1 - f), 1);
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
            px[0] = static_cast<uint8_t>(c.r * 255);
            px[1] = static_cast<uint8_t>(c.g * 255);
            px[2] = static_cast<uint8_t>(c.b * 255);
            px[3] = static_cast<uint8_t>(a * 255);
        }
    }
    return p;
}

eng::Button* PillButton(eng::SceneObject* parent, const char* name, const std::string& label,
                        eng::Vec2 pos, eng::Vec2 size, eng::Color fill) {
    eng::SceneObject* o = ui::Child(parent, name, pos, size);
    // Radius and label follow the size: 300 by 120 gives a radius of 54 and a label of 260 by 96.
    Pill(o, fill, size.y * 0.45f);
    auto* b = o->AddComponent<eng::Button>();
    ui::Label(o, "Label", label, {0, 4}, {size.x - 40, size.y - 24}, 54, kPlum);
    return b;
}

// Stores the action without calling it, so setting the initial state does not count as a change by
// the player.
void OnOffSwitch::Set(bool on, Action act) {
    isOn = on;
    act_ = std::move(act);
    Paint();
}

void OnOffSwitch::Toggle() {
    // Flipped and painted first, so the action receives the new state with the display already
    // matching.
    isOn = !isOn;
    Paint();
    if (act_) act_(isOn);
}

void OnOffSwitch::Paint() {
    if (eng::SceneObject* k = knob.Get())
        k->transform.anchoredPosition = {isOn ? 55.0f : -55.0f, 0};
    if (eng::SceneObject* t = track.Get()) {
        if (eng::SceneObject* on = t->Find("On")) on->SetActive(isOn);
    }
}

// Paint is not called here, so the look follows isOn from the first Set or Toggle.
OnOffSwitch* BuildOnOffSwitch(eng::SceneObject* parent, const char* name, eng::Vec2 pos) {
    eng::SceneObject* o = ui::Child(parent, name, pos, {240, 120});
    Pill(o, eng::Color::FromBytes(214, 206, 222), 56);
    eng::SceneObject* on = ui::Fill(o, "On");
    // The inner parts ignore taps, leaving them to the button on the outer object.
    Pill(on, kMint, 56)->raycastTarget = false;
    eng::SceneObject* knob = ui::Child(o, "Knob", {-55, 0}, {100, 100});
    Pill(knob, kCream, 50)->raycastTarget = false;
    auto* sw = o->AddComponent<OnOffSwitch>();
    sw->knob = knob;
    sw->track = o;
    auto* b = o->AddComponent<eng::Button>();
    // Held as a Ref and checked on each tap, so a tap does nothing once the switch is gone.
    eng::Ref<OnOffSwitch> ref = sw;
    b->onClick.Add([ref] {
        if (OnOffSwitch* s = ref.Get()) s->Toggle();
    });
    return sw;
}

}  // namespace pellavine
