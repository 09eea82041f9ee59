#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace eng {

void Image::SetSprite(const Sprite* s) {
    sprite_ = s ? *s : Sprite{};
    onDraw_ = nullptr;
    // Such a picture's texture comes and goes (the release-memory call): never keep a copy.
    if (s) {
        Engine* e = Engine::Current();
        AssetStore* store = e ? e->FindService<AssetStore>() : nullptr;
        if (store && store->IsDecodedOnDraw(s)) onDraw_ = s;
    }
}

void Image::SetNativeSize() {
    if (!HasSprite() || !Owner()) return;
    RectTransform& t = Owner()->transform;
    Vec2 parent = Owner()->ParentSize();
    t.sizeDelta =
        Vec2{sprite_.region.w, sprite_.region.h} - Scale(parent, t.anchorMax - t.anchorMin);
}

bool Image::CoversOpaque(const Mat2D& m, const Rect& r, float alpha, const Rect& area) const {
    // What the renderer draws with an alpha byte of 255.
    if (color.a * alpha < 254.5f / 255.0f) return false;
    if (const Sprite* s = GetSprite()) {
        // A picture decoded when drawn carries the store's texture, or none once released.
        if (!s->texture || !s->texture->opaque || type != Type::Simple || preserveAspect)
            return false;
    }
    if (std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f) return false;
    const Vec2 p0 = m.Apply({r.x, r.y}), p1 = m.Apply({r.x + r.w, r.y + r.h});
    constexpr float kSlack = 0.01f;  // float noise only: quads are snapped to whole pixels
    return std::min(p0.x, p1.x) <= area.x + kSlack && std::min(p0.y, p1.y) <= area.y + kSlack &&
           std::max(p0.x, p1.x) >= area.x + area.w - kSlack &&
           std::max(p0.y, p1.y) >= area.y + area.h - kSlack;
}

void Image::PrepareTextures(Renderer& renderer) {
    if (!onDraw_) return;
    Engine* e = Engine::Current();
    AssetStore* store = e ? e->FindService<AssetStore>() : nullptr;
    sprite_.texture = store ? store->PictureTexture(onDraw_, renderer) : nullptr;
}

void Image::Draw(DrawContext& ctx) {
    Quad q;
    q.transform = ctx.matrix;
    q.color = ctx.Tint(color);
    Rect r = ctx.rect;
    if (!HasSprite()) {
        q.local = r;
        ctx.renderer.DrawQuad(q);
        return;
    }
    if (onDraw_) {
        PrepareTextures(ctx.renderer);
        if (!sprite_.texture) return;  // not decodable (logged once by the store)
    }
    q.texture = sprite_.texture;
    const Rect src = sprite_.region;
    if (preserveAspect && src.w > 0 && src.h > 0 && r.w > 0 && r.h > 0) {
        const float s = std::min(r.w / src.w, r.h / src.h);
        const float w = src.w * s, h = src.h * s;
        // Keep the picture's pivot where the rect's pivot is.
        const Vec2 pv{-r.x / r.w, -r.y / r.h};
        r = {r.x + (r.w - w) * pv.x, r.y + (r.h - h) * pv.y, w, h};
    }
    const bool hasBorder = sprite_.border[0] > 0 || sprite_.border[1] > 0 ||
                           sprite_.border[2] > 0 || sprite_.border[3] > 0;
    if (type == Type::Sliced && hasBorder) {
        // Borders: left, bottom, right, top in sprite pixels; shrink them if the rect is small.
        float l = sprite_.border[0] * borderScale, b = sprite_.border[1] * borderScale;
        float rt = sprite_.border[2] * borderScale, t = sprite_.border[3] * borderScale;
        const float fx = (l + rt) > r.w && (l + rt) > 0 ? r.w / (l + rt) : 1;
        const float fy = (b + t) > r.h && (b + t) > 0 ? r.h / (b + t) : 1;
        l *= fx;
        rt *= fx;
        b *= fy;
        t *= fy;
        const float xs[4] = {r.x, r.x + l, r.x + r.w - rt, r.x + r.w};
        const float ys[4] = {r.y, r.y + b, r.y + r.h - t, r.y + r.h};  // y up
        const float sb[4] = {sprite_.border[0], sprite_.border[1], sprite_.border[2],
                             sprite_.border[3]};
        const float us[4] = {src.x, src.x + sb[0], src.x + src.w - sb[2], src.x + src.w};
        // Texture rows go down: the bottom of the rect is the bottom of the region.
        const float vs[4] = {src.y + src.h, src.y + src.h - sb[1], src.y + sb[3], src.y};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                const float w = xs[i + 1] - xs[i], h = ys[j + 1] - ys[j];
                const float sw = us[i + 1] - us[i], sh = vs[j] - vs[j + 1];
                if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) continue;
                q.local = {xs[i], ys[j], w, h};
                q.source = {us[i], vs[j + 1], sw, sh};
                ctx.renderer.DrawQuad(q);
            }
        }
        return;
    }
    if (type == Type::Filled) {
        const float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0) return;
        if (fillOrigin == FillOrigin::Left) {
            q.local = {r.x, r.y, r.w * f, r.h};
            q.source = {src.x, src.y, src.w * f, src.h};
        } else {
            q.local = {r.x, r.y, r.w, r.h * f};
            q.source = {src.x, src.y + src.h * (1 - f), src.w, src.h * f};
        }
        ctx.renderer.DrawQuad(q);
        return;
    }
    q.local = r;
    q.source = src;
    ctx.renderer.DrawQuad(q);
}

}  // namespace eng
