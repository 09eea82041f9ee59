// The panels' shortcut (pixels the fill hides skip the shadow and the outline) must make the same
// bytes as laying every layer on every pixel: checked against that plain way for panels of
// several styles, sizes and scales.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/screens/ui_shapes.h"

namespace {

using namespace pellavine::shell_art;

// Every layer on every pixel, in order: shadow, outline, fill, highlight.
eng::Pixels EveryLayer(int w, int h, float scale, const PanelStyle& s) {
    // This is the reference picture, so it works out every layer even where a later one hides it.
    // Any change to the panel's look has to be made both here and in PanelPixels.
    eng::Pixels p;
    // A size of zero or less still gives one pixel, so the buffer is never empty.
    p.width = std::max(w, 1);
    p.height = std::max(h, 1);
    p.rgba.assign(static_cast<size_t>(p.width) * p.height * 4, 0);
    const float shadow = s.shadow * scale, r = s.radius * scale, ow = s.outlineWidth * scale;
    // The box keeps 2 pixels of margin and leaves the shadow's height free below it. For the
    // ribbon, hy = (124 - 40) / 2 - 2 = 40 and cy = 42, so the box runs from y = 2 to 82.
    const float hx = p.width * 0.5f - 2, hy = (p.height - shadow) * 0.5f - 2;
    const float cx = p.width * 0.5f, cy = hy + 2;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            float c[4] = {0, 0, 0, 0};
            const float ds = RoundedBox(fx, fy, cx, cy + shadow * 0.6f, hx, hy, r);
            // The shadow is full up to 0.4 of its size inside the lowered box and gone at 0.6 of
            // its size plus 1 outside. For a shadow of 40 that is from -16 to 25. The + 1 keeps
            // the divisor above zero for panels without a shadow.
            Over(c, kPlum, 0.22f * Clamp01(1 - (ds + shadow * 0.4f) / (shadow + 1)));
            const float d = RoundedBox(fx, fy, cx, cy, hx, hy, r);
            // Coverage falls from 1 to 0 between d = -0.5 and 0.5, which gives a soft edge one
            // pixel wide.
            Over(c, s.outline, Clamp01(0.5f - d));
            const float t = Clamp01((fy - (cy - hy)) / (2 * hy));
            Over(c, eng::Lerp(s.top, s.bottom, t), Clamp01(0.5f - (d + ow)));
            if (s.highlight) {
                const float inner = -(d + ow);
                // The band is brightest 1.2 outline widths inside the fill's edge. With an outline
                // of 3 that is 3.6 pixels in, fading to nothing 3.7 pixels to either side.
                const float band = Clamp01(1 - std::fabs(inner - ow * 1.2f) / (ow * 0.9f + 1));
                // Weights the shine towards the top left: full over the first 0.28 hx and 0.33 hy,
                // gone at 1.68 hx and 1.43 hy.
                const float side = Clamp01(1.2f - (fx - (cx - hx)) / (hx * 1.4f)) *
                                   Clamp01(1.3f - (fy - (cy - hy)) / (hy * 1.1f));
                Over(c, eng::Color::White(), 0.55f * band * side * Clamp01(0.5f - (d + ow)));
            }
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
            for (int i = 0; i < 4; ++i) px[i] = static_cast<uint8_t>(Clamp01(c[i]) * 255 + 0.5f);
        }
    }
    return p;
}

TEST(PanelPixelsTest, TheShortcutMakesTheSameBytesAsEveryLayer) {
    PanelStyle plain;
    PanelStyle flat;
    flat.highlight = false;
    flat.shadow = 0;
    PanelStyle seeThrough;  // a fill that never hides what is under it
    seeThrough.top = eng::Color(1, 0.9f, 0.95f, 0.6f);
    seeThrough.bottom = eng::Color(0.8f, 0.7f, 1, 0.8f);
    PanelStyle pill;
    // Far larger than half of any side of the ribbon, so this case also covers a radius the box
    // cannot hold.
    pill.radius = 400;
    pill.outlineWidth = 3;
    pill.shadow = 40;
    struct Case {
        const char* name;
        int w, h;
        float scale;
        const PanelStyle* style;
    } const cases[] = {
        {"dialog at full size", 920, 820, 1, &plain},
        {"dialog on a small phone", 230, 205, 0.25f, &plain},
        {"ribbon", 640, 124, 1, &pill},
        {"flat button", 560, 150, 1.3f, &flat},
        {"see-through fill", 300, 200, 1, &seeThrough},
        {"one pixel", 1, 1, 1, &plain},
        {"thinner than its outline", 40, 9, 2, &plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const eng::Pixels want = EveryLayer(c.w, c.h, c.scale, *c.style);
        const eng::Pixels got = PanelPixels(c.w, c.h, c.scale, *c.style);
        ASSERT_EQ(got.width, want.width);
        ASSERT_EQ(got.height, want.height);
        // Bytes are compared without tolerance, so even a rounding difference of 1 in one channel
        // fails.
        EXPECT_TRUE(got.rgba == want.rgba);
    }
}

}  // namespace
