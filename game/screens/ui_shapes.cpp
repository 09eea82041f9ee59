#include "game/screens/ui_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pellavine {

namespace shell_art {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Signed distance to a rounded box centred at (cx, cy) with half sizes (hx, hy).
float RoundedBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
    r = std::min({r, hx, hy});
    const float qx = std::fabs(x - cx) - (hx - r), qy = std::fabs(y - cy) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Straight-alpha "over".
void Over(float* dst, eng::Color c, float a) {
    a = Clamp01(a * c.a);
    const float out = a + dst[3] * (1 - a);
    if (out <= 0) return;
    for (int i = 0; i < 3; ++i) {
        const float s = i == 0 ? c.r : i == 1 ? c.g : c.b;
        dst[i] = (s * a + dst[i] * dst[3] * (1 - a)) / out;
    }
    dst[3] = out;
}

namespace {

eng::Pixels Make(int w, int h) {
    eng::Pixels p;
    p.width = std::max(w, 1);
    p.height = std::max(h, 1);
    p.rgba.assign(static_cast<size_t>(p.width) * p.height * 4, 0);
    return p;
}

void Store(eng::Pixels& p, int x, int y, const float* c) {
    uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    for (int i = 0; i < 4; ++i) px[i] = static_cast<uint8_t>(Clamp01(c[i]) * 255 + 0.5f);
}

}  // namespace

eng::Pixels PanelPixels(int w, int h, float scale, const PanelStyle& s) {
    eng::Pixels p = Make(w, h);
    const float shadow = s.shadow * scale, r = s.radius * scale, ow = s.outlineWidth * scale;
    const float hx = p.width * 0.5f - 2, hy = (p.height - shadow) * 0.5f - 2;
    const float cx = p.width * 0.5f, cy = hy + 2;  // rows from the top: panel at the top
    for (int y = 0; y < p.height; ++y) {
        const float fy = y + 0.5f;
        const float t = Clamp01((fy - (cy - hy)) / (2 * hy));
        const eng::Color fill = eng::Lerp(s.top, s.bottom, t);
        // Where the fill is laid at full strength it hides the shadow and the outline under it
        // ("over" at alpha 1 leaves exactly the fill): those pixels skip them, and most of a
        // panel is such pixels.
        const float covered[4] = {fill.r, fill.g, fill.b, 1};
        uint8_t coveredPx[4];
        for (int i = 0; i < 4; ++i)
            coveredPx[i] = static_cast<uint8_t>(Clamp01(covered[i]) * 255 + 0.5f);
        for (int x = 0; x < p.width; ++x) {
            const float fx = x + 0.5f;
            const float d = RoundedBox(fx, fy, cx, cy, hx, hy, r);
            const float fillA = Clamp01(0.5f - (d + ow));
            const bool hidden = Clamp01(fillA * fill.a) == 1.0f;
            float c[4] = {covered[0], covered[1], covered[2], covered[3]};
            if (!hidden) {
                c[0] = c[1] = c[2] = c[3] = 0;
                // Soft plum shadow, offset down.
                const float ds = RoundedBox(fx, fy, cx, cy + shadow * 0.6f, hx, hy, r);
                Over(c, kPlum, 0.22f * Clamp01(1 - (ds + shadow * 0.4f) / (shadow + 1)));
                // Outline band, then the fill inside it.
                Over(c, s.outline, Clamp01(0.5f - d));
                Over(c, fill, fillA);
            }
            float light = 0;
            if (s.highlight) {
                // A soft light band along the top-left inside edge (light comes from the top left).
                const float inner = -(d + ow);
                const float band = Clamp01(1 - std::fabs(inner - ow * 1.2f) / (ow * 0.9f + 1));
                const float side = Clamp01(1.2f - (fx - (cx - hx)) / (hx * 1.4f)) *
                                   Clamp01(1.3f - (fy - (cy - hy)) / (hy * 1.1f));
                light = 0.55f * band * side * fillA;
            }
            if (hidden && light == 0) {
                // "Over" at alpha 0 on an opaque pixel leaves it as it is.
                std::memcpy(&p.rgba[(static_cast<size_t>(y) * p.width + x) * 4], coveredPx, 4);
                continue;
            }
            if (s.highlight) Over(c, eng::Color::White(), light);
            Store(p, x, y, c);
        }
    }
    return p;
}

eng::Pixels CloseButtonPixels(int w, int h, float scale) {
    eng::Pixels p = Make(w, h);
    const float cx = p.width * 0.5f, cy = p.height * 0.5f;
    const float rad = std::min(cx, cy) - 2;
    const float ow = 6 * scale, arm = rad * 0.42f, thick = std::max(rad * 0.12f, 1.5f);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const float fx = x + 0.5f - cx, fy = y + 0.5f - cy;
            const float d = std::sqrt(fx * fx + fy * fy) - rad;
            float c[4] = {0, 0, 0, 0};
            Over(c, kPlum, Clamp01(0.5f - d));
            Over(c,
                 eng::Lerp(kRose, eng::Color::FromBytes(232, 120, 156),
                           Clamp01(fy / rad * 0.5f + 0.5f)),
                 Clamp01(0.5f - (d + ow)));
            // Cross: two rounded bars.
            auto bar = [&](float ax, float ay) {
                const float along = std::clamp(fx * ax + fy * ay, -arm, arm);
                const float qx = fx - ax * along, qy = fy - ay * along;
                return std::sqrt(qx * qx + qy * qy) - thick;
            };
            const float k = 0.70710678f;
            const float dc = std::min(bar(k, k), bar(k, -k));
            Over(c, kCream, Clamp01(0.5f - dc));
            Store(p, x, y, c);
        }
    }
    return p;
}

eng::Pixels CurtainPixels(int w, int h, float scale, float lead, float trail) {
    eng::Pixels p = Make(w, h);
    const float L = lead * scale, T = trail * scale;
    const float pleat = 150 * scale;           // fold spacing
    const float scallop = 120 * scale;         // leading-edge wave length
    const float edgeX = L * 0.45f;             // leading edge, mean position
    const float trailX = p.width - T * 0.55f;  // trailing edge, mean position
    const eng::Color top = eng::Color::FromBytes(255, 190, 210), bottom = kLilac;
    for (int y = 0; y < p.height; ++y) {
        const float fy = y + 0.5f;
        const float t = fy / p.height;
        const eng::Color cloth = eng::Lerp(top, bottom, t);
        // Scalloped leading edge (round bulges, cusps between) and a softer wave at the back.
        const float u = std::fmod(fy, scallop) / scallop * 2 - 1;
        const float edge = edgeX - 60 * scale * std::sqrt(std::max(0.0f, 1 - u * u));
        const float back = trailX + std::sin(fy / (scallop * 2.3f) * eng::kPi) * 40 * scale;
        for (int x = 0; x < p.width; ++x) {
            const float fx = x + 0.5f;
            float c[4] = {0, 0, 0, 0};
            const float inside = Clamp01(fx - edge + 0.5f) * Clamp01(back - fx + 0.5f);
            if (inside > 0) {
                // Straight pleats: a soft fold shade, light from the top left.
                const float fold = 0.5f + 0.5f * std::cos(fx / pleat * 2 * eng::kPi);
                eng::Color col =
                    eng::Lerp(cloth, eng::Color::White(), 0.24f * fold * (1 - t * 0.5f));
                col = eng::Lerp(col, kPlum, 0.08f * (1 - fold));
                Over(c, col, inside);
                // A light sprinkle of cream dots in a staggered grid.
                const float grid = 190 * scale;
                const float row = std::floor(fy / grid);
                const float gx =
                    std::fmod(fx + (static_cast<int>(row) % 2) * grid * 0.5f, grid) - grid * 0.5f;
                const float gy = std::fmod(fy, grid) - grid * 0.5f;
                const float dg = std::sqrt(gx * gx + gy * gy) - 7 * scale;
                Over(c, kCream, 0.5f * Clamp01(0.5f - dg) * inside);
                // Gold trim along the leading edge, with a plum line outside it.
                const float dEdge = fx - edge;
                const float trim = 26 * scale;
                Over(c, kGold, Clamp01(trim - dEdge + 0.5f) * inside);
                Over(c, kPlum, 0.6f * Clamp01(3 * scale - dEdge + 0.5f) * inside);
                // A cream pearl in every scallop, inside the trim.
                const float dotY = std::fmod(fy, scallop) - scallop * 0.5f;
                const float dotX = fx - (edgeX - 60 * scale) - trim - 40 * scale;
                const float dd = std::sqrt(dotX * dotX + dotY * dotY) - 10 * scale;
                Over(c, kCream, 0.9f * Clamp01(0.5f - dd) * inside);
            }
            Store(p, x, y, c);
        }
    }
    return p;
}

}  // namespace shell_art

void GeneratedGraphic::Draw(eng::DrawContext& ctx) {
    if (!generator || ctx.rect.w <= 0 || ctx.rect.h <= 0) return;
    const float k = ctx.pixelScale * resolution;
    const int w = std::clamp(static_cast<int>(std::lround(ctx.rect.w * k)), 1, maxSize);
    const int h = std::clamp(static_cast<int>(std::lround(ctx.rect.h * k)), 1, maxSize);
    if (!texture_ || renderer_ != &ctx.renderer || w != w_ || h != h_) {
        texture_ = ctx.renderer.CreateTexture(generator(w, h, w / ctx.rect.w));
        renderer_ = &ctx.renderer;
        w_ = w;
        h_ = h;
        ++generations_;
    }
    if (!texture_) return;
    eng::Quad q;
    q.texture = texture_.get();
    q.source = {0, 0, static_cast<float>(w_), static_cast<float>(h_)};
    q.local = ctx.rect;
    q.transform = ctx.matrix;
    q.color = ctx.Tint(color);
    ctx.renderer.DrawQuad(q);
}

}  // namespace pellavine
