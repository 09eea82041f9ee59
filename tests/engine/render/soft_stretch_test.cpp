// A window of a stretched picture must be the same pixels SDL's own linear stretch of the whole
// picture has there (upscales and downscales, padded edges, windows at the corners and inside),
// and the software renderer's copy past the target's edge, made that way, what SDL draws.
#include "engine/render/soft_stretch.h"

#include "engine/render/sdl_renderer.h"

#include <gtest/gtest.h>

#include "support/native_only.h"

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Both sides start from the same random bytes. SDL stretches the picture to the full dw x dh,
// StretchWindow makes only the window, and the two are compared as whole 32-bit pixels, so a
// rounding difference of one level in any channel, alpha included, counts as wrong.
TEST(SoftStretchTest, AWindowMatchesSdlsStretchOfTheWholePicture) {
    PV_NATIVE_ONLY(
        "the web's SDL stretches with its plain C filter, which rounds otherwise than "
        "the SSE2 one this copy follows");
    struct Case {
        const char* name;
        int sw, sh, dw, dh;
        // In destination pixels, and it must lie inside dw x dh, because the comparison reads the
        // whole stretch at these offsets. The bottom-right case ends exactly on the edge: 300 + 33
        // = 333 and 250 + 21 = 271.
        SDL_Rect window;
    } const cases[] = {
        {"curtain, visible part", 127, 115, 318, 288, {40, 48, 200, 192}},
        {"curtain, whole", 127, 115, 318, 288, {0, 0, 318, 288}},
        {"top-left corner", 50, 40, 333, 271, {0, 0, 17, 9}},
        {"bottom-right corner", 50, 40, 333, 271, {300, 250, 33, 21}},
        {"shrunk", 300, 200, 97, 61, {5, 7, 80, 50}},
        {"two pixels wide", 2, 2, 64, 64, {0, 0, 64, 64}},
        {"one row of the picture", 64, 48, 640, 480, {0, 200, 640, 1}},
    };
    // One generator with a fixed seed runs through all the cases, so failures repeat, but a case's
    // picture depends on the cases before it: reordering them changes the bytes.
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* src =
            SDL_CreateRGBSurfaceWithFormat(0, c.sw, c.sh, 32, SDL_PIXELFORMAT_ABGR8888);
        SDL_Surface* whole =
            SDL_CreateRGBSurfaceWithFormat(0, c.dw, c.dh, 32, SDL_PIXELFORMAT_ABGR8888);
        ASSERT_TRUE(src && whole);
        auto* px = static_cast<uint8_t*>(src->pixels);
        for (int y = 0; y < c.sh; ++y)
            for (int x = 0; x < c.sw * 4; ++x) px[y * src->pitch + x] = static_cast<uint8_t>(rng());
        ASSERT_EQ(SDL_SoftStretchLinear(src, nullptr, whole, nullptr), 0) << SDL_GetError();
        // Packed without padding: pixel (x, y) of the window is at y * window.w + x, unlike the
        // SDL surfaces, whose rows are pitch bytes apart.
        std::vector<uint32_t> got(static_cast<size_t>(c.window.w) * c.window.h);
        eng::StretchWindow(px, c.sw, c.sh, src->pitch, c.dw, c.dh, c.window, got.data());
        int wrong = 0;
        for (int y = 0; y < c.window.h; ++y) {
            // The pitch counts bytes, so the row is found on a byte pointer and only then read as
            // 32-bit pixels.
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(whole->pixels) + (c.window.y + y) * whole->pitch);
            for (int x = 0; x < c.window.w; ++x)
                wrong += row[c.window.x + x] != got[static_cast<size_t>(y) * c.window.w + x];
        }
        // An EXPECT, so that a mismatch still frees the surfaces and lets the later cases run.
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(src);
        SDL_FreeSurface(whole);
    }
}

// The renderer makes such a copy itself when it reaches past the target's edge: the pixels must
// be those SDL's own copy of the whole stretched picture leaves.
TEST(SoftStretchTest, ACopyStretchedPastTheEdgeDrawsWhatSdlDraws) {
    constexpr int kW = 200, kH = 300;
    std::mt19937 rng(11);
    eng::Pixels pic;
    pic.width = 64;
    pic.height = 48;
    pic.rgba.resize(static_cast<size_t>(pic.width) * pic.height * 4);
    for (auto& b : pic.rgba) b = static_cast<uint8_t>(rng());
    struct Case {
        const char* name;
        eng::Rect local;  // logical = device pixels, origin at the centre, y up
    } const cases[] = {
        {"past three edges", {-150, -100, 330, 260}},
        {"far past the bottom", {-60, -400, 120, 390}},
        {"inside (SDL's own way)", {-50, -50, 100, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = eng::SdlRenderer::CreateOffscreen(kW, kH);
        ASSERT_TRUE(r);
        r->SetLogicalSize({kW, kH});
        r->Clear(eng::Color::FromBytes(30, 60, 90));
        auto tex = r->CreateTexture(pic);
        ASSERT_TRUE(tex);
        eng::Quad q;
        q.texture = tex.get();
        q.source = {0, 0, static_cast<float>(pic.width), static_cast<float>(pic.height)};
        q.local = c.local;
        // A tint with alpha below 255 brings the colour and alpha modulation and the blend over
        // the background into the comparison, not just the stretch.
        q.color = eng::Color::FromBytes(200, 180, 255, 200);
        r->DrawQuad(q);
        const eng::Pixels got = r->ReadPixels();

        // The same copy as bare SDL calls.
        SDL_Surface* screen =
            SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* raw = SDL_CreateSoftwareRenderer(screen);
        ASSERT_TRUE(raw);
        SDL_SetRenderDrawColor(raw, 30, 60, 90, 255);
        SDL_RenderClear(raw);
        const SDL_Rect clip{0, 0, kW, kH};
        SDL_RenderSetClipRect(raw, &clip);
        SDL_Texture* t = SDL_CreateTexture(raw, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                           pic.width, pic.height);
        // Blending and linear filtering are set by hand because the reference must blend its alpha
        // and stretch linearly whatever the texture's defaults are.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_UpdateTexture(t, nullptr, pic.rgba.data(), pic.width * 4);
        SDL_SetTextureColorMod(t, 200, 180, 255);
        SDL_SetTextureAlphaMod(t, 200);
        const SDL_Rect src{0, 0, pic.width, pic.height};
        // Turns the y-up rect around the centre into SDL's y-down one: its top is local.y +
        // local.h. "past three edges" becomes x = 100 - 150 = -50, y = 150 - 160 = -10, 330 x 260,
        // so it ends at 280 and 250 and crosses the left, top and right edges of the 200 x 300
        // target.
        const SDL_FRect dst{kW / 2 + c.local.x, kH / 2 - (c.local.y + c.local.h), c.local.w,
                            c.local.h};
        SDL_RenderCopyF(raw, t, &src, &dst);
        eng::Pixels want;
        want.width = kW;
        want.height = kH;
        want.rgba.resize(static_cast<size_t>(kW) * kH * 4);
        SDL_RenderReadPixels(raw, &clip, SDL_PIXELFORMAT_ABGR8888, want.rgba.data(), kW * 4);
        // The texture belongs to the renderer and the renderer draws into the surface, so they are
        // released in this order.
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(raw);
        SDL_FreeSurface(screen);
        ASSERT_EQ(got.rgba.size(), want.rgba.size());
        EXPECT_TRUE(got.rgba == want.rgba);
    }
}

}  // namespace
