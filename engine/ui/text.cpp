/*
 * Renders a string into a white texture whose alpha holds the glyphs, and draws it as one tinted
 * quad. Draw compares the inputs of the picture with those kept in the cache and calls Rebuild
 * only when one differs, so a change of colour, vertical alignment or position costs no new
 * rendering. Rebuild picks the font size, has Layout break and measure the lines, then copies each
 * rendered line into the picture. Layout and the picture work in device pixels; the cached
 * logicalSize is divided by the pixel scale for drawing.
 */
#include "engine/ui/text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/font_library.h"

namespace eng {

// The inputs of the last build and its result. A null texture means that build had nothing to
// draw.
struct Text::Cache {
    Params params;
    std::string text, font;
    std::unique_ptr<Texture> texture;
    Vec2 logicalSize;                // size of the text in logical pixels
    Vec2 used;                       // part of the picture the text covers, in its pixels
    std::vector<std::string> lines;  // scratch of the layout, kept to spare allocations
    Pixels pic;                      // scratch of the picture
    float pixelScale = 1;
};

Text::Text(const Text& o)
    : Graphic(o),
      text(o.text),
      font(o.font),
      fontSize(o.fontSize),
      hAlign(o.hAlign),
      vAlign(o.vAlign),
      wrap(o.wrap),
      upperCase(o.upperCase),
      bestFit(o.bestFit),
      minFontSize(o.minFontSize),
      lineSpacing(o.lineSpacing) {}

Text::Text() {
    raycastTarget = false;
}
// Defined here because Cache is a complete type only in this file.
Text::~Text() = default;

void Text::ReleaseRendererResources() {
    cache_.reset();
}

std::string Text::DisplayText() const {
    if (!upperCase) return text;
    std::string s = text;
    // The cast matters: toupper is undefined for negative values, which UTF-8 bytes give where
    // char is signed.
    for (auto& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

namespace {

float Measure(TTF_Font* f, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return static_cast<float>(w);
}

FontLibrary* Fonts() {
    Engine* e = Engine::Current();
    return e ? &e->GetService<FontLibrary>() : nullptr;
}

}  // namespace

// Breaks `display` into lines and measures the block in pixels of the given font size. The result
// covers the width only, and with maxWidthPx 0 the width is not tested, so the caller checks the
// height and an unwrapped width itself. Without a font it returns false with no lines and a zero
// block.
bool Text::Layout(int pixelSize, float maxWidthPx, std::string& display,
                  std::vector<std::string>& lines, float& blockW, float& blockH) {
    lines.clear();
    blockW = blockH = 0;
    FontLibrary* fonts = Fonts();
    TTF_Font* f = fonts ? fonts->Get(font, pixelSize) : nullptr;
    if (!f) return false;
    bool fits = true;
    size_t start = 0;
    // `<=` lets a trailing newline yield a last empty line: "a\n" gives "a" and "". It also means
    // at least one line is pushed, so lines.size() - 1 below cannot wrap around.
    while (start <= display.size()) {
        size_t nl = display.find('\n', start);
        std::string para =
            display.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!wrap || maxWidthPx <= 0) {
            lines.push_back(para);
        } else {
            // Greedy word wrap; a word wider than the line stays whole on its own line.
            std::string line;
            size_t i = 0;
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                std::string word =
                    para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                std::string tryLine = line.empty() ? word : line + " " + word;
                if (!line.empty() && Measure(f, tryLine) > maxWidthPx) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = tryLine;
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    const float lineH = static_cast<float>(TTF_FontLineSkip(f)) * lineSpacing;
    for (auto& l : lines) {
        float w = Measure(f, l);
        blockW = std::max(blockW, w);
        if (maxWidthPx > 0 && w > maxWidthPx + 0.5f) fits = false;
    }
    // The last line counts with its full glyph height rather than the line step: three lines with
    // a step of 20 and a font height of 18 make 58.
    blockH = lineH * static_cast<float>(lines.size() - 1) + static_cast<float>(TTF_FontHeight(f));
    return fits;
}

Vec2 Text::PreferredSize(float width) {
    std::string display = DisplayText();
    std::vector<std::string> lines;
    float w = 0, h = 0;
    // Measures at fontSize as it stands, so the size is for a pixel scale of 1 and leaves best fit
    // out.
    Layout(fontSize, wrap ? width : 0, display, lines, w, h);
    return {w, h};
}

void Text::Rebuild(DrawContext& ctx, const Params& params) {
    if (!cache_) cache_ = std::make_unique<Cache>();
    // The inputs are stored before anything can return early, so a build without a picture is not
    // repeated on every Draw.
    cache_->params = params;
    cache_->text = text;
    cache_->font = font;
    std::unique_ptr<Texture> old = std::move(cache_->texture);  // reused when the size matches
    cache_->logicalSize = {};
    ++renderCount_;
    std::string display = DisplayText();
    if (display.empty()) return;

    const float ps = ctx.pixelScale > 0 ? ctx.pixelScale : 1;
    const float maxW = wrap ? ctx.rect.w * ps : 0;
    const float fitW = ctx.rect.w * ps;  // best fit keeps even an unwrapped line in the width
    const float maxH = ctx.rect.h * ps;
    std::vector<std::string>& lines = cache_->lines;
    float bw = 0, bh = 0;
    int size = fontSize;
    // The binary search relies on every size below a fitting one fitting too. From 10 to 20 with
    // 16 the largest that fits, it tries 15, 18, 16 and 17 and keeps 16. `best` starts at the
    // minimum, which is used even when nothing fits.
    if (bestFit) {
        // Largest size from fontSize down that fits the rect's width and height.
        int lo = std::max(1, std::min(minFontSize, fontSize)), hi = fontSize, best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            bool fits =
                Layout(static_cast<int>(std::lround(mid * ps)), maxW, display, lines, bw, bh) &&
                (fitW <= 0 || bw <= fitW + 0.5f) && (maxH <= 0 || bh <= maxH + 0.5f);
            if (fits) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = best;
    }
    resolvedSize_ = size;
    const int px = std::max(1, static_cast<int>(std::lround(size * ps)));
    // Laid out again because `lines` may hold the last size tried, not the one chosen.
    Layout(px, maxW, display, lines, bw, bh);
    TTF_Font* f = Fonts() ? Fonts()->Get(font, px) : nullptr;
    if (!f || bw <= 0 || bh <= 0) return;

    Pixels& pic = cache_->pic;
    // The picture is made a little larger than the text (width to 32, height to 8 pixels) so
    // that a new text of about the same size reuses the texture (list rows being relabelled).
    const int usedW = static_cast<int>(std::ceil(bw)), usedH = static_cast<int>(std::ceil(bh));
    // A width of 70 becomes 96 and a height of 18 becomes 24; `used` keeps the covered part so
    // that Draw leaves out the spare margin.
    pic.width = (usedW + 31) & ~31;
    pic.height = (usedH + 7) & ~7;
    pic.rgba.assign(static_cast<size_t>(pic.width) * pic.height * 4, 0);
    // White glyphs with alpha: colour is a tint at draw time.
    for (size_t y = 0; y < static_cast<size_t>(pic.width) * pic.height; ++y) {
        // Transparent pixels are white too, so filtering between neighbours changes only alpha and
        // gives no dark fringe.
        pic.rgba[y * 4] = pic.rgba[y * 4 + 1] = pic.rgba[y * 4 + 2] = 255;
    }
    const float lineH = static_cast<float>(TTF_FontLineSkip(f)) * lineSpacing;
    for (size_t li = 0; li < lines.size(); ++li) {
        if (lines[li].empty()) continue;
        SDL_Surface* s =
            TTF_RenderUTF8_Blended(f, lines[li].c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        // On little-endian machines this format lies in memory as R, G, B, A, which is why alpha
        // is read at byte 3 below.
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(s);
        if (!c) continue;
        const float alignF = hAlign == HAlign::Left ? 0.0f : hAlign == HAlign::Center ? 0.5f : 1.0f;
        const int x0 = static_cast<int>(std::lround((bw - c->w) * alignF));
        const int y0 = static_cast<int>(std::lround(lineH * li));
        SDL_LockSurface(c);
        for (int y = 0; y < c->h; ++y) {
            const int dy = y0 + y;
            if (dy < 0 || dy >= pic.height) continue;
            const uint8_t* row =
                static_cast<const uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch;
            for (int x = 0; x < c->w; ++x) {
                const int dx = x0 + x;
                if (dx < 0 || dx >= pic.width) continue;
                uint8_t& a = pic.rgba[(static_cast<size_t>(dy) * pic.width + dx) * 4 + 3];
                // Lines can overlap when lineSpacing is small; the larger alpha wins, so a later
                // line's empty pixels do not erase the one above.
                a = std::max(a, row[x * 4 + 3]);
            }
        }
        SDL_UnlockSurface(c);
        SDL_FreeSurface(c);
    }
    // An in-place update needs equal dimensions; if that or the update fails, a new texture is
    // made and the old one is released on return.
    if (old && old->width == pic.width && old->height == pic.height &&
        ctx.renderer.UpdateTexture(*old, pic)) {
        cache_->texture = std::move(old);
    } else {
        cache_->texture = ctx.renderer.CreateTexture(pic);
    }
    cache_->used = {static_cast<float>(usedW), static_cast<float>(usedH)};
    cache_->logicalSize = {usedW / ps, usedH / ps};
    cache_->pixelScale = ps;
}

void Text::Draw(DrawContext& ctx) {
    if (text.empty()) return;
    // What the picture depends on; the rect's size matters only where it shapes the layout.
    Params p{fontSize,
             static_cast<int>(hAlign),
             wrap,
             upperCase,
             bestFit ? minFontSize : -1,
             lineSpacing,
             ctx.pixelScale,
             wrap || bestFit ? ctx.rect.w : 0.0f,
             bestFit ? ctx.rect.h : 0.0f};
    // Rect sizes that do not shape the layout were passed as 0 above, so resizing a plain
    // unwrapped text does not cause a rebuild.
    if (!cache_ || !(cache_->params == p) || cache_->text != text || cache_->font != font)
        Rebuild(ctx, p);
    if (!cache_ || !cache_->texture) return;
    const Vec2 size = cache_->logicalSize;
    const Rect& r = ctx.rect;
    const float ax = hAlign == HAlign::Left ? 0.0f : hAlign == HAlign::Center ? 0.5f : 1.0f;
    const float ay = vAlign == VAlign::Bottom ? 0.0f : vAlign == VAlign::Middle ? 0.5f : 1.0f;
    Quad q;
    q.texture = cache_->texture.get();
    q.source = {0, 0, cache_->used.x, cache_->used.y};
    // Snaps the corner to whole device pixels in local space, which keeps the glyphs sharp: at
    // scale 2, 10.3 becomes 21 / 2 = 10.5.
    q.local = {std::round((r.x + (r.w - size.x) * ax) * ctx.pixelScale) / ctx.pixelScale,
               std::round((r.y + (r.h - size.y) * ay) * ctx.pixelScale) / ctx.pixelScale, size.x,
               size.y};
    q.transform = ctx.matrix;
    q.color = ctx.Tint(color);
    ctx.renderer.DrawQuad(q);
}

}  // namespace eng
