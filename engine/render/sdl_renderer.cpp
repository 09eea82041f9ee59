#include "engine/render/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/soft_stretch.h"

namespace eng {

namespace {
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}
bool IsOpaque(const Pixels& p) {
    const size_t n = static_cast<size_t>(p.width) * p.height;
    for (size_t i = 0; i < n; ++i) {
        if (p.rgba[i * 4 + 3] != 255) return false;
    }
    return true;
}
}  // namespace

SdlTexture::~SdlTexture() {
    if (handle) SDL_DestroyTexture(handle);
}

namespace {
// A w x h texture as every one of ours is: RGBA, blended, filtered. Null (logged) if SDL refuses.
std::unique_ptr<SdlTexture> NewTexture(SDL_Renderer* renderer, int access, int width, int height,
                                       const char* what) {
    auto t = std::make_unique<SdlTexture>();
    t->handle = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, access, width, height);
    if (!t->handle) {
        log::Error(std::string(what) + ": " + SDL_GetError());
        return nullptr;
    }
    t->width = width;
    t->height = height;
    t->isTarget = access == SDL_TEXTUREACCESS_TARGET;
    SDL_SetTextureBlendMode(t->handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t->handle, SDL_ScaleModeLinear);
    return t;
}
}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->surface_) {
        log::Error(std::string("offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_) {
        log::Error(std::string("software renderer: ") + SDL_GetError());
        return nullptr;
    }
    r->software_ = true;
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    r->UpdateMapping();
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window, bool vsync) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->window_ = window;
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                   (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    r->renderer_ = SDL_CreateRenderer(window, -1, flags);
    if (!r->renderer_) {
        log::Warn(std::string("no accelerated renderer (") + SDL_GetError() + "), using software");
        r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r->renderer_) {
        log::Error(std::string("window renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    r->software_ =
        SDL_GetRendererInfo(r->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    r->UpdateMapping();
    return r;
}

SdlRenderer::~SdlRenderer() {
    if (bandTexture_) SDL_DestroyTexture(bandTexture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::SetLogicalSize(Vec2 size) {
    logical_ = {std::max(1.0f, size.x), std::max(1.0f, size.y)};
    UpdateMapping();
}

int SdlRenderer::DeviceWidth() const {
    if (surface_) return surface_->w;
    if (frameW_ > 0) return frameW_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::DeviceHeight() const {
    if (surface_) return surface_->h;
    if (frameH_ > 0) return frameH_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

SDL_Rect SdlRenderer::Viewport() const {
    const float dw = static_cast<float>(DeviceWidth()), dh = static_cast<float>(DeviceHeight());
    const float s = std::min(dw / logical_.x, dh / logical_.y);
    const int w = static_cast<int>(std::lround(logical_.x * s)),
              h = static_cast<int>(std::lround(logical_.y * s));
    return {(static_cast<int>(dw) - w) / 2, (static_cast<int>(dh) - h) / 2, w, h};
}

Vec2 SdlRenderer::DeviceToLogical(Vec2 device) const {
    SDL_Rect vp = Viewport();
    const float s = vp.w / logical_.x;
    const float cx = vp.x + vp.w * 0.5f, cy = vp.y + vp.h * 0.5f;
    return {(device.x - cx) / s, (cy - device.y) / s};
}

void SdlRenderer::UpdateMapping() {
    if (target_) {
        scale_ = 1;
        origin_ = {target_->width * 0.5f, target_->height * 0.5f};
        return;
    }
    SDL_Rect vp = Viewport();
    scale_ = vp.w / logical_.x;
    origin_ = {vp.x + vp.w * 0.5f, vp.y + vp.h * 0.5f};
}

Vec2 SdlRenderer::LogicalSize() const {
    if (target_) return {static_cast<float>(target_->width), static_cast<float>(target_->height)};
    return logical_;
}

float SdlRenderer::PixelScale() const {
    return scale_;
}

bool SdlRenderer::SupportsRenderTarget(GraphicsFormat format) const {
    // SDL_Renderer targets are 8-bit per channel (or 16-bit packed); no float or 16-bit channels.
    return format == GraphicsFormat::R8G8B8A8_UNorm || format == GraphicsFormat::R5G6B5_UNormPack16;
}

std::unique_ptr<Texture> SdlRenderer::CreateTexture(const Pixels& pixels) {
    if (pixels.Empty() ||
        pixels.rgba.size() < static_cast<size_t>(pixels.width) * pixels.height * 4) {
        log::Warn("CreateTexture: empty or malformed picture");
        return nullptr;
    }
    // In software a texture is a surface in memory; streaming lets DrawStretchedPart read it.
    auto t =
        NewTexture(renderer_, software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                   pixels.width, pixels.height, "CreateTexture");
    if (!t) return nullptr;
    SDL_UpdateTexture(t->handle, nullptr, pixels.rgba.data(), pixels.width * 4);
    t->opaque = IsOpaque(pixels);
    return t;
}

std::unique_ptr<Texture> SdlRenderer::CreateClearTexture(int width, int height) {
    if (width <= 0 || height <= 0) {
        log::Warn("CreateClearTexture: bad size");
        return nullptr;
    }
    auto t =
        NewTexture(renderer_, software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                   width, height, "CreateClearTexture");
    if (!t) return nullptr;
    // SDL's software textures are zeroed surfaces; a GPU texture starts undefined, so it is
    // cleared a band at a time.
    if (!software_) {
        constexpr int kBand = 64;
        const std::vector<uint8_t> clear(static_cast<size_t>(width) * kBand * 4, 0);
        for (int y = 0; y < height; y += kBand) {
            const SDL_Rect band{0, y, width, std::min(kBand, height - y)};
            SDL_UpdateTexture(t->handle, &band, clear.data(), width * 4);
        }
    }
    return t;
}

bool SdlRenderer::UpdateTexture(Texture& texture, const Pixels& pixels) {
    auto* t = dynamic_cast<SdlTexture*>(&texture);
    if (!t || t->isTarget || pixels.width != t->width || pixels.height != t->height ||
        pixels.rgba.size() < static_cast<size_t>(pixels.width) * pixels.height * 4) {
        return false;
    }
    t->opaque = IsOpaque(pixels);
    return SDL_UpdateTexture(t->handle, nullptr, pixels.rgba.data(), pixels.width * 4) == 0;
}

bool SdlRenderer::UpdateTextureRect(Texture& texture, int x, int y, const Pixels& pixels) {
    auto* t = dynamic_cast<SdlTexture*>(&texture);
    if (!t || t->isTarget || pixels.Empty() || x < 0 || y < 0 || x + pixels.width > t->width ||
        y + pixels.height > t->height ||
        pixels.rgba.size() < static_cast<size_t>(pixels.width) * pixels.height * 4) {
        return false;
    }
    // The texture gets pictures with transparent edges only: it stays one that blends.
    const SDL_Rect r{x, y, pixels.width, pixels.height};
    return SDL_UpdateTexture(t->handle, &r, pixels.rgba.data(), pixels.width * 4) == 0;
}

std::unique_ptr<Texture> SdlRenderer::CreateRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0) {
        log::Warn("CreateRenderTarget: bad size");
        return nullptr;
    }
    return NewTexture(renderer_, SDL_TEXTUREACCESS_TARGET, width, height, "CreateRenderTarget");
}

void SdlRenderer::SetRenderTarget(Texture* target) {
    auto* t = dynamic_cast<SdlTexture*>(target);
    if (target && (!t || !t->isTarget)) {
        log::Warn("SetRenderTarget: not a render target; drawing to the screen");
        t = nullptr;
    }
    SDL_SetRenderTarget(renderer_, t ? t->handle : nullptr);
    target_ = t;
    clips_.clear();
    UpdateMapping();
    ApplyClip();
}

void SdlRenderer::Clear(Color color) {
    if (!rasterise) return;
    if (!target_ && window_) {
        // The window's size, asked once a frame: on a graphics card SDL asks the window system
        // each time, and a frame's quads asked it about 800 times.
        frameW_ = frameH_ = 0;
        SDL_GetRendererOutputSize(renderer_, &frameW_, &frameH_);
    }
    UpdateMapping();
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Rect vp = Viewport();
    if (!target_ && (vp.w < DeviceWidth() || vp.h < DeviceHeight())) {
        // Letterbox bars, then the logical screen.
        SDL_Color lb = ToSdl(letterboxColor);
        SDL_SetRenderDrawColor(renderer_, lb.r, lb.g, lb.b, 255);
        SDL_RenderClear(renderer_);
        SDL_Color c = ToSdl(color);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer_, &vp);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
        SDL_Color c = ToSdl(color);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer_);
    }
    ApplyClip();
}

void SdlRenderer::PushClip(const Rect& r) {
    if (record && !target_) record->push_back({RecordedOp::PushClip, {}, r});
    SDL_FPoint a = ToDevice({r.x, r.y + r.h});
    SDL_FPoint b = ToDevice({r.x + r.w, r.y});
    SDL_Rect d{static_cast<int>(std::floor(std::min(a.x, b.x))),
               static_cast<int>(std::floor(std::min(a.y, b.y))), 0, 0};
    d.w = std::max(0, static_cast<int>(std::ceil(std::max(a.x, b.x))) - d.x);
    d.h = std::max(0, static_cast<int>(std::ceil(std::max(a.y, b.y))) - d.y);
    const SDL_Rect outer = clips_.empty() ? BaseClip() : clips_.back();
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&outer, &d, &out)) out = {0, 0, 0, 0};
    d = out;
    clips_.push_back(d);
    ApplyClip();
}

void SdlRenderer::PopClip() {
    if (record && !target_) record->push_back({RecordedOp::PopClip, {}, {}});
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

SDL_Rect SdlRenderer::BaseClip() const {
    if (target_) return {0, 0, target_->width, target_->height};
    return Viewport();
}

void SdlRenderer::ApplyClip() {
    // On the screen even an unclipped quad stays inside the logical viewport: the stage's
    // background and snow are larger than the logical UI and would fill the letterbox bars.
    const SDL_Rect r = clips_.empty() ? BaseClip() : clips_.back();
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::DrawQuad(const Quad& q) {
    if (record && !target_) record->push_back({RecordedOp::DrawQuad, q, {}});
    if (!rasterise) return;
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;  // fully clipped
    if (q.color.a <= 0.001f) return;
    const SDL_Color col = ToSdl(q.color);
    const auto* tex = static_cast<const SdlTexture*>(q.texture);
    const Mat2D& m = q.transform;
    ++drawCalls_;

    if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f) {
        // Axis-aligned (scale and mirror only): the cheap copy path.
        SDL_FPoint p0 = ToDevice(m.Apply({q.local.x, q.local.y + q.local.h}));
        SDL_FPoint p1 = ToDevice(m.Apply({q.local.x + q.local.w, q.local.y}));
        // Edges snapped to whole device pixels, so that neighbouring quads (9-slice parts, rows)
        // meet without a gap or an overlap.
        const float x0 = std::round(std::min(p0.x, p1.x)), x1 = std::round(std::max(p0.x, p1.x));
        const float y0 = std::round(std::min(p0.y, p1.y)), y1 = std::round(std::max(p0.y, p1.y));
        SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        if (dst.w <= 0 || dst.h <= 0) return;
        // Wholly outside the clip it draws nothing; SDL's software copy would still stretch the
        // whole picture into a scratch surface first when it reaches past the target's edge (a
        // curtain sliding off, at several times the screen's size).
        const SDL_Rect clip = clips_.empty() ? BaseClip() : clips_.back();
        if (x1 <= clip.x || y1 <= clip.y || x0 >= clip.x + clip.w || y0 >= clip.y + clip.h) return;
        if (!tex) {
            SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        SDL_Rect src{
            static_cast<int>(std::lround(q.source.x)), static_cast<int>(std::lround(q.source.y)),
            static_cast<int>(std::lround(q.source.w)), static_cast<int>(std::lround(q.source.h))};
        int flip = SDL_FLIP_NONE;
        if (m.a < 0) flip |= SDL_FLIP_HORIZONTAL;
        if (m.d < 0) flip |= SDL_FLIP_VERTICAL;
        // Opaque pictures drawn at full alpha need no blending (much cheaper in software).
        const SDL_BlendMode blend =
            tex->opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        if (software_ && flip == SDL_FLIP_NONE && (src.w != dst.w || src.h != dst.h) &&
            DrawStretchedPart(*tex, src, dst, col, blend))
            return;
        SDL_SetTextureColorMod(tex->handle, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex->handle, col.a);
        SDL_SetTextureBlendMode(tex->handle, blend);
        if (flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(renderer_, tex->handle, &src, &dst);
        } else {
            SDL_RenderCopyExF(renderer_, tex->handle, &src, &dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }

    // Turned: SDL's software triangles sample the nearest texel (ragged edges, no filtering),
    // while its turned copy filters like a graphics card does. So a software renderer draws a
    // turned picture as a copy when it can (no shear, not too big), else as triangles.
    if (tex && software_ && DrawTurnedCopy(*tex, q, col)) return;

    // Rotated or sheared: two triangles.
    const Vec2 corners[4] = {{q.local.x, q.local.y + q.local.h},
                             {q.local.x + q.local.w, q.local.y + q.local.h},
                             {q.local.x + q.local.w, q.local.y},
                             {q.local.x, q.local.y}};
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (tex && tex->width > 0 && tex->height > 0) {
        u0 = q.source.x / tex->width;
        v0 = q.source.y / tex->height;
        u1 = (q.source.x + q.source.w) / tex->width;
        v1 = (q.source.y + q.source.h) / tex->height;
    }
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = ToDevice(m.Apply(corners[i]));
        v[i].color = col;
        v[i].tex_coord = uv[i];
    }
    // SDL's software rasteriser keeps, per triangle, a texel coordinate times the triangle's
    // doubled area (in half pixels) in a 32-bit int: a big picture on a big triangle overflows it
    // and samples outside the texture (noisy diagonal bands, or a crash). Vertices far off the
    // target overflow its edge sums too. So a quad too big for its texture is cut into a grid
    // of small parallelograms (well shaped, sharing their corners exactly), and those wholly
    // outside the clip rect (or the target) are skipped.
    if (tex) {
        SDL_SetTextureColorMod(tex->handle, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex->handle, 255);
        SDL_SetTextureBlendMode(tex->handle, SDL_BLENDMODE_BLEND);  // edges of a turned quad blend
    }
    const SDL_Rect c = clips_.empty() ? BaseClip() : clips_.back();
    const float bx0 = static_cast<float>(c.x), by0 = static_cast<float>(c.y);
    const float bx1 = static_cast<float>(c.x + c.w), by1 = static_cast<float>(c.y + c.h);
    // Largest safe side: 4 * side^2 * largest texel coordinate under 2^31, with a margin.
    const float maxTexel = tex ? static_cast<float>(std::max({tex->width, tex->height, 1})) : 1;
    const float side = std::max(16.0f, 0.7f * std::sqrt(2147483648.0f / (4.0f * maxTexel)));
    auto len = [](SDL_FPoint a, SDL_FPoint b) { return std::hypot(b.x - a.x, b.y - a.y); };
    const float edgeU = len(v[0].position, v[1].position);  // along u (top edge)
    const float edgeV = len(v[0].position, v[3].position);  // along v (left edge)
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (const auto& vert : v) {
        minX = std::min(minX, vert.position.x);
        maxX = std::max(maxX, vert.position.x);
        minY = std::min(minY, vert.position.y);
        maxY = std::max(maxY, vert.position.y);
    }
    if (maxX < bx0 || minX > bx1 || maxY < by0 || minY > by1) return;  // wholly outside
    const bool inside =
        minX >= bx0 - side && maxX <= bx1 + side && minY >= by0 - side && maxY <= by1 + side;
    if (inside && edgeU <= side && edgeV <= side) {
        static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, tex ? tex->handle : nullptr, v, 4, kIndices, 6);
        return;
    }
    constexpr int kMaxCells = 256;  // a side; beyond that the quad is far larger than any screen
    const int nu = std::clamp(static_cast<int>(std::ceil(edgeU / side)), 1, kMaxCells);
    const int nv = std::clamp(static_cast<int>(std::ceil(edgeV / side)), 1, kMaxCells);
    // Corner (i, j) of the grid: bilinear in the quad (an affine map keeps it a parallelogram).
    auto corner = [&](int i, int j) {
        const float s = static_cast<float>(i) / nu, t = static_cast<float>(j) / nv;
        SDL_Vertex out = v[0];
        const SDL_FPoint p0 = v[0].position, pu = v[1].position, pv = v[3].position;
        out.position = {p0.x + (pu.x - p0.x) * s + (pv.x - p0.x) * t,
                        p0.y + (pu.y - p0.y) * s + (pv.y - p0.y) * t};
        out.tex_coord = {v[0].tex_coord.x + (v[1].tex_coord.x - v[0].tex_coord.x) * s,
                         v[0].tex_coord.y + (v[3].tex_coord.y - v[0].tex_coord.y) * t};
        return out;
    };
    geomVerts_.clear();
    geomIndices_.clear();
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const SDL_Vertex c[4] = {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1),
                                     corner(i, j + 1)};
            float cx0 = c[0].position.x, cx1 = cx0, cy0 = c[0].position.y, cy1 = cy0;
            for (const auto& k : c) {
                cx0 = std::min(cx0, k.position.x);
                cx1 = std::max(cx1, k.position.x);
                cy0 = std::min(cy0, k.position.y);
                cy1 = std::max(cy1, k.position.y);
            }
            if (cx1 < bx0 || cx0 > bx1 || cy1 < by0 || cy0 > by1) continue;
            const int base = static_cast<int>(geomVerts_.size());
            geomVerts_.insert(geomVerts_.end(), c, c + 4);
            for (int k : {0, 1, 2, 0, 2, 3}) geomIndices_.push_back(base + k);
        }
    }
    if (geomIndices_.empty()) return;
    SDL_RenderGeometry(renderer_, tex ? tex->handle : nullptr, geomVerts_.data(),
                       static_cast<int>(geomVerts_.size()), geomIndices_.data(),
                       static_cast<int>(geomIndices_.size()));
}

bool SdlRenderer::DrawStretchedPart(const SdlTexture& tex, const SDL_Rect& src,
                                    const SDL_FRect& dst, SDL_Color col, SDL_BlendMode blend) {
    const int tw = target_ ? target_->width : DeviceWidth();
    const int th = target_ ? target_->height : DeviceHeight();
    const SDL_Rect d{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                     static_cast<int>(dst.h)};
    // Inside the target SDL stretches only what it draws: nothing to spare. Past the edge its
    // scratch holds the whole stretch; up to two targets' worth SDL's own (vectorised) stretch
    // is the faster one, beyond that (a curtain sliding off) the scratch is the larger cost.
    if (d.x >= 0 && d.y >= 0 && d.x + d.w <= tw && d.y + d.h <= th) return false;
    if (static_cast<int64_t>(d.w) * d.h <= 2 * static_cast<int64_t>(tw) * th) return false;
    if (src.w < 2 || src.h < 2 || src.x < 0 || src.y < 0 || src.x + src.w > tex.width ||
        src.y + src.h > tex.height)
        return false;
    const SDL_Rect clip = clips_.empty() ? BaseClip() : clips_.back();
    SDL_Rect shown;
    if (!SDL_IntersectRect(&d, &clip, &shown)) return true;  // nothing shows
    if (!bandTexture_ || bandW_ < shown.w) {
        if (bandTexture_) SDL_DestroyTexture(bandTexture_);
        bandW_ = std::max(shown.w, tw);
        bandTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888,
                                         SDL_TEXTUREACCESS_STREAMING, bandW_, kBandRows);
        if (!bandTexture_) {
            bandW_ = 0;
            return false;
        }
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex.handle, nullptr, &pixels, &pitch) != 0) return false;
    const auto* from = static_cast<const uint8_t*>(pixels) + static_cast<size_t>(src.y) * pitch +
                       static_cast<size_t>(src.x) * 4;
    // As SDL's copy would: the whole stretch, blended with the picture's colour and mode, but
    // made and copied a band of rows at a time, for the rows and columns that show.
    SDL_SetTextureColorMod(bandTexture_, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(bandTexture_, col.a);
    SDL_SetTextureBlendMode(bandTexture_, blend);
    SDL_SetTextureScaleMode(bandTexture_, SDL_ScaleModeLinear);
    band_.resize(static_cast<size_t>(shown.w) * kBandRows);
    bool ok = true;
    for (int y = shown.y; y < shown.y + shown.h && ok; y += kBandRows) {
        const int rows = std::min(kBandRows, shown.y + shown.h - y);
        const SDL_Rect window{shown.x - d.x, y - d.y, shown.w, rows};
        StretchWindow(from, src.w, src.h, pitch, d.w, d.h, window, band_.data(), &stretchCols_);
        const SDL_Rect part{0, 0, shown.w, rows};
        const SDL_Rect at{shown.x, y, shown.w, rows};
        ok = SDL_UpdateTexture(bandTexture_, &part, band_.data(), shown.w * 4) == 0 &&
             SDL_RenderCopy(renderer_, bandTexture_, &part, &at) == 0;
    }
    SDL_UnlockTexture(tex.handle);
    return ok;
}

bool SdlRenderer::DrawTurnedCopy(const SdlTexture& tex, const Quad& q, SDL_Color col) {
    const Mat2D& m = q.transform;
    const SDL_FPoint p0 = ToDevice(m.Apply({q.local.x, q.local.y + q.local.h}));  // top left
    const SDL_FPoint p1 = ToDevice(m.Apply({q.local.x + q.local.w, q.local.y + q.local.h}));
    const SDL_FPoint p3 = ToDevice(m.Apply({q.local.x, q.local.y}));  // bottom left
    float ux = p1.x - p0.x, uy = p1.y - p0.y;                         // along the picture's x
    const float vx = p3.x - p0.x, vy = p3.y - p0.y;                   // along its y (down)
    const float w = std::hypot(ux, uy), h = std::hypot(vx, vy);
    if (w < 1 || h < 1) return false;
    if (std::fabs(ux * vx + uy * vy) > 1e-3f * w * h) return false;  // sheared
    // The copy stretches the whole picture to its drawn size in a scratch surface, then turns
    // it into another, however much of it is off the target: a picture larger than the target
    // (a full-screen picture turning in a transition) goes to the cut-up triangles instead.
    const float area = static_cast<float>(target_ ? target_->width * target_->height
                                                  : DeviceWidth() * DeviceHeight());
    if (w * h > area) return false;
    int flip = SDL_FLIP_NONE;
    if (ux * vy - uy * vx < 0) {
        // Mirrored: the copy runs from the other end, flipped.
        flip = SDL_FLIP_HORIZONTAL;
        ux = -ux;
        uy = -uy;
    }
    const float cx = (p1.x + p3.x) * 0.5f, cy = (p1.y + p3.y) * 0.5f;
    const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    const double angle = std::atan2(uy, ux) * 180.0 / 3.14159265358979323846;
    const SDL_Rect src{
        static_cast<int>(std::lround(q.source.x)), static_cast<int>(std::lround(q.source.y)),
        static_cast<int>(std::lround(q.source.w)), static_cast<int>(std::lround(q.source.h))};
    SDL_SetTextureColorMod(tex.handle, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex.handle, col.a);
    SDL_SetTextureBlendMode(tex.handle, SDL_BLENDMODE_BLEND);  // its turned edges blend
    return SDL_RenderCopyExF(renderer_, tex.handle, &src, &dst, angle, nullptr,
                             static_cast<SDL_RendererFlip>(flip)) == 0;
}

Pixels SdlRenderer::ReadPixels() {
    SDL_Rect area = target_ ? SDL_Rect{0, 0, target_->width, target_->height} : Viewport();
    Pixels p;
    if (area.w <= 0 || area.h <= 0) return p;
    p.width = area.w;
    p.height = area.h;
    p.rgba.resize(static_cast<size_t>(area.w) * area.h * 4);
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ABGR8888, p.rgba.data(),
                             area.w * 4) != 0) {
        log::Error(std::string("ReadPixels: ") + SDL_GetError());
        return Pixels{};
    }
    return p;
}

void SdlRenderer::Present() {
    frameW_ = frameH_ = 0;  // between frames the window may change size: asked afresh
    if (!rasterise) return;
    SDL_RenderPresent(renderer_);
    drawCalls_ = 0;
}

}  // namespace eng
