#pragma once
// A frame's drawing as the engine hands it to the SDL backend, and the same frame as plain SDL
// calls: the floor a careful hand-written SDL program reaches with the same pictures.
//
//   std::vector<eng::SdlRenderer::RecordedOp> ops;
//   sdl.record = &ops;  draw.Render();  sdl.record = nullptr;   // one frame's quads and clips
//   RawFrame raw = ToRaw(ops, sdl);        // the SDL calls the backend makes for them
//   Replay(sdl.Handle(), raw, clear);      // a frame of bare SDL calls
//   raw.fill                               // pixels that frame fills, blended or copied
//
// ToRaw makes the backend's choices (snapped edges, flips, no blending for opaque pictures at
// full alpha, turned pictures as filtered copies on a software renderer, clip rects kept inside
// the viewport, big turned quads cut into the same grid of cells) so that the replay draws the
// engine's picture pixel for pixel; a benchmark checks that before it times anything.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/sdl_renderer.h"

namespace benchraw {

// One precomputed SDL call.
struct RawOp {
    enum Kind { Copy, CopyEx, Fill, Geometry, Clip };
    Kind kind;
    SDL_Texture* tex = nullptr;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color col{};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Vertex v[4]{};
    std::vector<SDL_Vertex> grid;  // a quad cut into cells, as the backend cuts big ones
    std::vector<int> gridIndices;
    SDL_Rect clip{};
};

// Device pixels a frame touches: drawn with blending, copied without, and those of copies that
// are scaled (SDL's software raster stretches them into a scratch surface first).
struct Fill {
    double blended = 0, copied = 0, scaled = 0;
};

struct RawFrame {
    std::vector<RawOp> ops;
    Fill fill;
};

inline SDL_Color Bytes(eng::Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

inline SDL_Rect Meet(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) out = {0, 0, 0, 0};
    return out;
}

inline double Area(const SDL_FRect& d, const SDL_Rect& clip) {
    const double x0 = std::max<double>(d.x, clip.x), y0 = std::max<double>(d.y, clip.y);
    const double x1 = std::min<double>(d.x + d.w, clip.x + clip.w);
    const double y1 = std::min<double>(d.y + d.h, clip.y + clip.h);
    return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0;
}

// The record of one frame drawn to the screen (not into a target) as bare SDL calls.
inline RawFrame ToRaw(const std::vector<eng::SdlRenderer::RecordedOp>& ops, eng::SdlRenderer& r) {
    const SDL_Rect vp = r.Viewport();
    const float s = vp.w / r.ScreenLogicalSize().x;
    const float ox = vp.x + vp.w * 0.5f, oy = vp.y + vp.h * 0.5f;
    const float screenArea = static_cast<float>(r.DeviceWidth()) * r.DeviceHeight();
    auto dev = [&](eng::Vec2 p) { return SDL_FPoint{ox + p.x * s, oy - p.y * s}; };
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    auto srcRect = [](const eng::Rect& q) {
        return SDL_Rect{static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y)),
                        static_cast<int>(std::lround(q.w)), static_cast<int>(std::lround(q.h))};
    };
    RawFrame out;
    std::vector<SDL_Rect> clips;
    for (const auto& op : ops) {
        if (op.kind != eng::SdlRenderer::RecordedOp::DrawQuad) {
            if (op.kind == eng::SdlRenderer::RecordedOp::PushClip) {
                const SDL_FPoint a = dev({op.clip.x, op.clip.y + op.clip.h});
                const SDL_FPoint b = dev({op.clip.x + op.clip.w, op.clip.y});
                SDL_Rect d{static_cast<int>(std::floor(std::min(a.x, b.x))),
                           static_cast<int>(std::floor(std::min(a.y, b.y))), 0, 0};
                d.w = std::max(0, static_cast<int>(std::ceil(std::max(a.x, b.x))) - d.x);
                d.h = std::max(0, static_cast<int>(std::ceil(std::max(a.y, b.y))) - d.y);
                clips.push_back(Meet(clips.empty() ? vp : clips.back(), d));
            } else if (!clips.empty()) {
                clips.pop_back();
            }
            RawOp o{RawOp::Clip};
            o.clip = clips.empty() ? vp : clips.back();
            out.ops.push_back(o);
            continue;
        }
        const SDL_Rect clip = clips.empty() ? vp : clips.back();
        if (clip.w <= 0 || clip.h <= 0) continue;
        const eng::Quad& q = op.quad;
        if (q.color.a <= 0.001f) continue;
        const eng::Mat2D& m = q.transform;
        RawOp o{RawOp::Fill};
        o.col = {byte(q.color.r), byte(q.color.g), byte(q.color.b), byte(q.color.a)};
        const auto* st = static_cast<const eng::SdlTexture*>(q.texture);
        o.tex = st ? st->handle : nullptr;
        if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f) {
            const SDL_FPoint p0 = dev(m.Apply({q.local.x, q.local.y + q.local.h}));
            const SDL_FPoint p1 = dev(m.Apply({q.local.x + q.local.w, q.local.y}));
            const float x0 = std::round(std::min(p0.x, p1.x)),
                        x1 = std::round(std::max(p0.x, p1.x));
            const float y0 = std::round(std::min(p0.y, p1.y)),
                        y1 = std::round(std::max(p0.y, p1.y));
            o.dst = {x0, y0, x1 - x0, y1 - y0};
            if (o.dst.w <= 0 || o.dst.h <= 0) continue;
            const double px = Area(o.dst, clip);
            if (!st) {
                (o.col.a == 255 ? out.fill.copied : out.fill.blended) += px;
                out.ops.push_back(o);
                continue;
            }
            o.kind = RawOp::Copy;
            o.src = srcRect(q.source);
            int flip = SDL_FLIP_NONE;
            if (m.a < 0) flip |= SDL_FLIP_HORIZONTAL;
            if (m.d < 0) flip |= SDL_FLIP_VERTICAL;
            if (flip != SDL_FLIP_NONE) o.kind = RawOp::CopyEx;
            o.flip = static_cast<SDL_RendererFlip>(flip);
            o.blend = st->opaque && o.col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            (o.blend == SDL_BLENDMODE_NONE ? out.fill.copied : out.fill.blended) += px;
            if (o.src.w != static_cast<int>(o.dst.w) || o.src.h != static_cast<int>(o.dst.h))
                out.fill.scaled += px;
            out.ops.push_back(o);
            continue;
        }
        // Turned: as a filtered copy on a software renderer when it is not sheared and not
        // larger than the target, else as two triangles.
        const SDL_FPoint p0 = dev(m.Apply({q.local.x, q.local.y + q.local.h}));
        const SDL_FPoint p1 = dev(m.Apply({q.local.x + q.local.w, q.local.y + q.local.h}));
        const SDL_FPoint p3 = dev(m.Apply({q.local.x, q.local.y}));
        float ux = p1.x - p0.x, uy = p1.y - p0.y;
        const float vx = p3.x - p0.x, vy = p3.y - p0.y;
        const float w = std::hypot(ux, uy), h = std::hypot(vx, vy);
        SDL_RendererInfo info{};
        const bool software = SDL_GetRendererInfo(r.Handle(), &info) == 0 &&
                              (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        if (st && software && w >= 1 && h >= 1 && std::fabs(ux * vx + uy * vy) <= 1e-3f * w * h &&
            w * h <= screenArea) {
            int flip = SDL_FLIP_NONE;
            if (ux * vy - uy * vx < 0) {
                flip = SDL_FLIP_HORIZONTAL;
                ux = -ux;
                uy = -uy;
            }
            const float cx = (p1.x + p3.x) * 0.5f, cy = (p1.y + p3.y) * 0.5f;
            o.kind = RawOp::CopyEx;
            o.dst = {cx - w * 0.5f, cy - h * 0.5f, w, h};
            o.angle = std::atan2(uy, ux) * 180.0 / 3.14159265358979323846;
            o.flip = static_cast<SDL_RendererFlip>(flip);
            o.src = srcRect(q.source);
            // The copy is stretched into a scratch surface, turned into another of its
            // bounding box, and that box is blended.
            const float cs = std::fabs(ux) / w, sn = std::fabs(uy) / w;
            const float bw = w * cs + h * sn, bh = w * sn + h * cs;
            out.fill.blended += Area({cx - bw * 0.5f, cy - bh * 0.5f, bw, bh}, clip);
            out.fill.scaled += w * h;
            out.ops.push_back(o);
            continue;
        }
        const eng::Vec2 c[4] = {{q.local.x, q.local.y + q.local.h},
                                {q.local.x + q.local.w, q.local.y + q.local.h},
                                {q.local.x + q.local.w, q.local.y},
                                {q.local.x, q.local.y}};
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        if (st && st->width > 0 && st->height > 0) {
            u0 = q.source.x / st->width;
            v0 = q.source.y / st->height;
            u1 = (q.source.x + q.source.w) / st->width;
            v1 = (q.source.y + q.source.h) / st->height;
        }
        const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        const float maxTexel = st ? static_cast<float>(std::max({st->width, st->height, 1})) : 1.0f;
        const float side = std::max(16.0f, 0.7f * std::sqrt(2147483648.0f / (4.0f * maxTexel)));
        o.kind = RawOp::Geometry;
        float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
        for (int i = 0; i < 4; ++i) {
            o.v[i] = {dev(m.Apply(c[i])), o.col, uv[i]};
            minX = std::min(minX, o.v[i].position.x);
            maxX = std::max(maxX, o.v[i].position.x);
            minY = std::min(minY, o.v[i].position.y);
            maxY = std::max(maxY, o.v[i].position.y);
        }
        if (maxX < clip.x || minX > clip.x + clip.w || maxY < clip.y || minY > clip.y + clip.h)
            continue;
        const bool inside = minX >= clip.x - side && maxX <= clip.x + clip.w + side &&
                            minY >= clip.y - side && maxY <= clip.y + clip.h + side;
        out.fill.blended += std::fabs(ux * vy - uy * vx);
        if (!inside || w > side || h > side) {
            // The backend's grid of cells sharing their corners; cells off the clip are left out.
            const int nu = std::clamp(static_cast<int>(std::ceil(w / side)), 1, 256);
            const int nv = std::clamp(static_cast<int>(std::ceil(h / side)), 1, 256);
            auto corner = [&](int i, int j) {
                const float a = static_cast<float>(i) / nu, b = static_cast<float>(j) / nv;
                SDL_Vertex c = o.v[0];
                const SDL_FPoint q0 = o.v[0].position, qu = o.v[1].position, qv = o.v[3].position;
                c.position = {q0.x + (qu.x - q0.x) * a + (qv.x - q0.x) * b,
                              q0.y + (qu.y - q0.y) * a + (qv.y - q0.y) * b};
                c.tex_coord = {o.v[0].tex_coord.x + (o.v[1].tex_coord.x - o.v[0].tex_coord.x) * a,
                               o.v[0].tex_coord.y + (o.v[3].tex_coord.y - o.v[0].tex_coord.y) * b};
                return c;
            };
            const float bx0 = static_cast<float>(clip.x), by0 = static_cast<float>(clip.y);
            const float bx1 = static_cast<float>(clip.x + clip.w);
            const float by1 = static_cast<float>(clip.y + clip.h);
            for (int j = 0; j < nv; ++j) {
                for (int i = 0; i < nu; ++i) {
                    const SDL_Vertex cell[4] = {corner(i, j), corner(i + 1, j),
                                                corner(i + 1, j + 1), corner(i, j + 1)};
                    float cx0 = cell[0].position.x, cx1 = cx0, cy0 = cell[0].position.y, cy1 = cy0;
                    for (const auto& k : cell) {
                        cx0 = std::min(cx0, k.position.x);
                        cx1 = std::max(cx1, k.position.x);
                        cy0 = std::min(cy0, k.position.y);
                        cy1 = std::max(cy1, k.position.y);
                    }
                    if (cx1 < bx0 || cx0 > bx1 || cy1 < by0 || cy0 > by1) continue;
                    const int base = static_cast<int>(o.grid.size());
                    o.grid.insert(o.grid.end(), cell, cell + 4);
                    for (int k : {0, 1, 2, 0, 2, 3}) o.gridIndices.push_back(base + k);
                }
            }
            if (o.gridIndices.empty()) continue;
        }
        out.ops.push_back(o);
    }
    return out;
}

// One frame of the raw calls: the backend's clear (letterbox bars, if any, then the viewport),
// then the ops.
inline void Replay(SDL_Renderer* R, const RawFrame& raw, const SDL_Rect& viewport,
                   SDL_Color clear) {
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderSetClipRect(R, nullptr);
    int dw = 0, dh = 0;
    SDL_GetRendererOutputSize(R, &dw, &dh);
    if (viewport.w < dw || viewport.h < dh) {
        SDL_SetRenderDrawColor(R, 0, 0, 0, 255);
        SDL_RenderClear(R);
        SDL_SetRenderDrawBlendMode(R, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(R, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderFillRect(R, &viewport);
        SDL_SetRenderDrawBlendMode(R, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawColor(R, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(R);
    }
    SDL_RenderSetClipRect(R, &viewport);
    for (const RawOp& o : raw.ops) {
        switch (o.kind) {
            case RawOp::Copy:
            case RawOp::CopyEx:
                SDL_SetTextureColorMod(o.tex, o.col.r, o.col.g, o.col.b);
                SDL_SetTextureAlphaMod(o.tex, o.col.a);
                SDL_SetTextureBlendMode(o.tex, o.blend);
                if (o.kind == RawOp::Copy)
                    SDL_RenderCopyF(R, o.tex, &o.src, &o.dst);
                else
                    SDL_RenderCopyExF(R, o.tex, &o.src, &o.dst, o.angle, nullptr, o.flip);
                break;
            case RawOp::Fill:
                SDL_SetRenderDrawColor(R, o.col.r, o.col.g, o.col.b, o.col.a);
                SDL_RenderFillRectF(R, &o.dst);
                break;
            case RawOp::Geometry:
                if (o.tex) {
                    SDL_SetTextureColorMod(o.tex, 255, 255, 255);
                    SDL_SetTextureAlphaMod(o.tex, 255);
                    SDL_SetTextureBlendMode(o.tex, SDL_BLENDMODE_BLEND);
                }
                if (o.grid.empty())
                    SDL_RenderGeometry(R, o.tex, o.v, 4, kIdx, 6);
                else
                    SDL_RenderGeometry(R, o.tex, o.grid.data(), static_cast<int>(o.grid.size()),
                                       o.gridIndices.data(),
                                       static_cast<int>(o.gridIndices.size()));
                break;
            case RawOp::Clip:
                SDL_RenderSetClipRect(R, &o.clip);
                break;
        }
    }
}

// Pixels that differ between two pictures of the same size (all of them when the sizes differ).
inline long CountDifferentPixels(const eng::Pixels& a, const eng::Pixels& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size())
        return static_cast<long>(std::max(a.rgba.size(), b.rgba.size()) / 4);
    long n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] ||
            a.rgba[i + 2] != b.rgba[i + 2] || a.rgba[i + 3] != b.rgba[i + 3])
            ++n;
    }
    return n;
}

}  // namespace benchraw
