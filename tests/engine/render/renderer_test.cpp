// The SDL backend offscreen: letterboxing, quads with tint and alpha, clipping, render targets
// and read-back, and picture files decoded by content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/image_codec.h"
#include "engine/render/sdl_renderer.h"

namespace {

using eng::Color;
using eng::Pixels;

struct Rgba {
    int r, g, b, a;
};
Rgba At(const Pixels& p, int x, int y) {
    const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    return {px[0], px[1], px[2], px[3]};
}
void ExpectColor(const Pixels& p, int x, int y, Rgba want, int tol = 2) {
    Rgba got = At(p, x, y);
    EXPECT_NEAR(got.r, want.r, tol) << "at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, tol) << "at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, tol) << "at " << x << "," << y;
}

Pixels Solid(int w, int h, Rgba c) {
    Pixels p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i) {
        p.rgba.push_back(static_cast<uint8_t>(c.r));
        p.rgba.push_back(static_cast<uint8_t>(c.g));
        p.rgba.push_back(static_cast<uint8_t>(c.b));
        p.rgba.push_back(static_cast<uint8_t>(c.a));
    }
    return p;
}

eng::Quad Plain(eng::Rect local, Color c) {
    eng::Quad q;
    q.local = local;
    q.color = c;
    return q;
}

TEST(SdlRenderer, LetterboxesTheLogicalUiAndMapsDevicePointsBack) {
    auto r = eng::SdlRenderer::CreateOffscreen(400, 400);
    ASSERT_NE(r, nullptr);
    r->SetLogicalSize({1080, 1920});  // 9:16 into a square: bars left and right
    SDL_Rect vp = r->Viewport();
    EXPECT_EQ(vp.h, 400);
    EXPECT_EQ(vp.w, 225);
    EXPECT_EQ(vp.x, 87);
    r->letterboxColor = Color::Black();
    r->Clear(Color(1, 1, 1));
    Pixels shot = r->ReadPixels();  // only the logical area
    EXPECT_EQ(shot.width, 225);
    ExpectColor(shot, 0, 0, {255, 255, 255, 255});
    eng::Vec2 centre = r->DeviceToLogical({200, 200});
    EXPECT_NEAR(centre.x, 0, 3);
    EXPECT_NEAR(centre.y, 0, 3);
    eng::Vec2 top = r->DeviceToLogical({200, 0});
    EXPECT_NEAR(top.y, 960, 0.5f);  // y up
}

// The whole device, bars included (ReadPixels gives only the logical area).
Pixels WholeDevice(eng::SdlRenderer& r) {
    Pixels p;
    p.width = r.DeviceWidth();
    p.height = r.DeviceHeight();
    p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
    SDL_RenderReadPixels(r.Handle(), nullptr, SDL_PIXELFORMAT_ABGR8888, p.rgba.data(), p.width * 4);
    return p;
}

TEST(SdlRenderer, NothingDrawsIntoTheLetterboxBars) {
    // A window made wider than the logical UI: bars left and right. The stage background and
    // the snow are larger than the logical UI, plain, pictured and turned.
    auto r = eng::SdlRenderer::CreateOffscreen(400, 400);
    ASSERT_NE(r, nullptr);
    r->SetLogicalSize({1080, 1920});
    r->letterboxColor = Color::Black();
    r->Clear(Color(0, 0, 1));
    const eng::Rect huge{-2000, -2000, 4000, 4000};
    r->DrawQuad(Plain(huge, Color(1, 0, 0)));
    auto tex = r->CreateTexture(Solid(8, 8, {0, 255, 0, 255}));
    ASSERT_NE(tex, nullptr);
    eng::Quad pic = Plain(huge, Color::White());
    pic.texture = tex.get();
    pic.source = {0, 0, 8, 8};
    r->DrawQuad(pic);
    pic.transform = eng::Mat2D::Rotate(20);
    r->DrawQuad(pic);
    // A small turned picture across each edge (the filtered copy, not the triangles).
    eng::Quad flake = pic;
    flake.local = {-100, -900, 200, 1800};
    for (float x : {-540.0f, 540.0f}) {
        flake.transform = eng::Mat2D::Translate({x, 0}) * eng::Mat2D::Rotate(10);
        r->DrawQuad(flake);
    }
    r->PushClip(huge);  // a mask larger than the screen does not open the bars either
    r->DrawQuad(Plain(huge, Color(1, 1, 1, 0.5f)));
    r->PopClip();

    const Pixels all = WholeDevice(*r);
    const SDL_Rect vp = r->Viewport();
    for (int y : {0, 200, 399}) {
        for (int x : {0, vp.x - 1, vp.x + vp.w, 399}) ExpectColor(all, x, y, {0, 0, 0, 255}, 0);
        EXPECT_GT(At(all, vp.x, y).r, 100) << "inside, left edge, row " << y;
        EXPECT_GT(At(all, vp.x + vp.w - 1, y).r, 100) << "inside, right edge, row " << y;
    }
}

TEST(SdlRenderer, TurnedAndMirroredPicturesAreFilteredLikeAGraphicsCard) {
    // A picture of 8 x 2 texels, black on the left half, white on the right, stretched to 300
    // pixels: filtered, the row through its middle ramps from black to white; sampled at the
    // nearest texel it is one hard step.
    auto r = eng::SdlRenderer::CreateOffscreen(400, 400);
    ASSERT_NE(r, nullptr);
    r->SetLogicalSize({400, 400});
    Pixels half = Solid(8, 2, {0, 0, 0, 255});
    for (int y = 0; y < 2; ++y) {
        for (int x = 4; x < 8; ++x) {
            for (int k = 0; k < 3; ++k) half.rgba[(y * 8 + x) * 4 + k] = 255;
        }
    }
    auto tex = r->CreateTexture(half);
    ASSERT_NE(tex, nullptr);
    struct Case {
        const char* what;
        eng::Mat2D transform;
    };
    const Case cases[] = {
        {"straight", eng::Mat2D::Identity()},
        {"turned", eng::Mat2D::Rotate(20)},
        {"turned the other way", eng::Mat2D::Rotate(-35)},
        {"mirrored and turned", eng::Mat2D::Rotate(20) * eng::Mat2D::ScaleBy({-1, 1})},
        {"upside down", eng::Mat2D::ScaleBy({1, -1})},
    };
    for (const Case& c : cases) {
        r->Clear(Color(0, 0, 1));
        eng::Quad q;
        q.texture = tex.get();
        q.source = {0, 0, 8, 2};
        q.local = {-150, -60, 300, 120};
        q.transform = c.transform;
        r->DrawQuad(q);
        const Pixels p = r->ReadPixels();
        // Along the picture's own x axis (through its transform), one device pixel a step.
        auto grey = [&](float t) {
            const eng::Vec2 at = c.transform.Apply({t, 0});
            return At(p, static_cast<int>(200 + at.x), static_cast<int>(200 - at.y)).r;
        };
        int biggestStep = 0, previous = grey(-140);
        for (float t = -139; t <= 140; t += 1) {
            const int g = grey(t);
            biggestStep = std::max(biggestStep, std::abs(g - previous));
            previous = g;
        }
        EXPECT_LE(biggestStep, 24) << c.what;
        // The black texel stays at the picture's own left, however it is turned or mirrored.
        EXPECT_LT(grey(-140), 30) << c.what << ": black end";
        EXPECT_GT(grey(140), 225) << c.what << ": white end";
        // Where it is: just past its end is the background.
        const eng::Vec2 past = c.transform.Apply({165, 0});
        ExpectColor(p, static_cast<int>(200 + past.x), static_cast<int>(200 - past.y),
                    {0, 0, 255, 255}, 0);
    }
}

TEST(SdlRenderer, DrawsTintedRotatedAndHalfTransparentQuadsInsideTheClip) {
    auto r = eng::SdlRenderer::CreateOffscreen(108, 192);  // a tenth of the logical size
    ASSERT_NE(r, nullptr);
    r->Clear(Color(0, 0, 0));
    // Red square at the centre, 200 logical px = 20 device px.
    r->DrawQuad(Plain({-100, -100, 200, 200}, Color(1, 0, 0)));
    // Half-transparent white over the left half of the screen.
    r->DrawQuad(Plain({-540, -960, 540, 1920}, Color(1, 1, 1, 0.5f)));
    // A texture tinted green, rotated 45 degrees, near the top.
    auto tex = r->CreateTexture(Solid(4, 4, {255, 255, 255, 255}));
    ASSERT_NE(tex, nullptr);
    eng::Quad t;
    t.texture = tex.get();
    t.source = {0, 0, 4, 4};
    t.local = {-100, -100, 200, 200};
    t.transform = eng::Mat2D::Translate({0, 600}) * eng::Mat2D::Rotate(45);
    t.color = Color(0, 1, 0);
    r->DrawQuad(t);
    // Clipped: a blue quad over everything, clipped to the bottom-right quarter.
    r->PushClip({0, -960, 540, 960});
    r->DrawQuad(Plain({-540, -960, 1080, 1920}, Color(0, 0, 1)));
    r->PopClip();

    Pixels p = r->ReadPixels();
    ASSERT_EQ(p.width, 108);
    ExpectColor(p, 57, 92, {255, 0, 0, 255});          // red, right of centre, above the clip
    ExpectColor(p, 50, 92, {255, 128, 128, 255}, 3);   // red under half white
    ExpectColor(p, 80, 20, {0, 0, 0, 255});            // untouched
    ExpectColor(p, 54, 36, {0, 255, 0, 255}, 3);       // diamond centre
    ExpectColor(p, 54 + 12, 36 - 12, {0, 0, 0, 255});  // outside the diamond's corner
    ExpectColor(p, 80, 150, {0, 0, 255, 255});         // inside the clip
    ExpectColor(p, 20, 150, {128, 128, 128, 255}, 3);  // left: half white, not blue
}

TEST(SdlRenderer, RendersIntoATargetAndReadsItBackAsRgbaAndRgb) {
    auto r = eng::SdlRenderer::CreateOffscreen(64, 64);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->SupportsRenderTarget(eng::GraphicsFormat::R8G8B8A8_UNorm));
    EXPECT_FALSE(r->SupportsRenderTarget(eng::GraphicsFormat::R32G32B32A32_SFloat));
    auto target = r->CreateRenderTarget(40, 20);
    ASSERT_NE(target, nullptr);
    r->SetRenderTarget(target.get());
    EXPECT_EQ(r->LogicalSize(), eng::Vec2(40, 20));
    r->Clear(Color(0, 0, 0, 0));
    r->DrawQuad(Plain({0, -10, 20, 20}, Color(1, 1, 0)));  // right half
    Pixels p = r->ReadPixels();
    ASSERT_EQ(p.width, 40);
    ASSERT_EQ(p.height, 20);
    ExpectColor(p, 30, 10, {255, 255, 0, 255});
    EXPECT_EQ(At(p, 5, 10).a, 0);
    std::vector<uint8_t> rgb = eng::ToRGB24(p);
    ASSERT_EQ(rgb.size(), 40u * 20 * 3);
    EXPECT_EQ(rgb[(10 * 40 + 30) * 3 + 0], 255);
    EXPECT_EQ(rgb[(10 * 40 + 30) * 3 + 2], 0);
    r->SetRenderTarget(nullptr);
    EXPECT_EQ(r->GetRenderTarget(), nullptr);
    // The target is drawable as a texture.
    r->Clear(Color(0, 0, 0));
    eng::Quad q;
    q.texture = target.get();
    q.source = {0, 0, 40, 20};
    q.local = {-540, -960, 1080, 1920};
    r->DrawQuad(q);
    Pixels shown = r->ReadPixels();  // the 36 x 64 letterboxed area
    ExpectColor(shown, 27, 32, {255, 255, 0, 255}, 4);
    ExpectColor(shown, 8, 32, {0, 0, 0, 255}, 4);
}

// A live page of the doll's pictures starts as such a texture: what no picture filled must
// draw nothing, however the renderer makes it.
TEST(SdlRenderer, AClearTextureIsTransparentButForTheRectsFilledIn) {
    auto r = eng::SdlRenderer::CreateOffscreen(64, 64);
    ASSERT_NE(r, nullptr);
    r->SetLogicalSize({64, 64});
    auto tex = r->CreateClearTexture(32, 32);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width, 32);
    EXPECT_FALSE(tex->opaque);
    ASSERT_TRUE(r->UpdateTextureRect(*tex, 4, 12, Solid(8, 8, {255, 0, 0, 255})));
    EXPECT_FALSE(r->UpdateTextureRect(*tex, 28, 12, Solid(8, 8, {255, 0, 0, 255})))
        << "out of the texture";
    r->Clear(Color::FromBytes(90, 90, 90));
    eng::Quad q;
    q.texture = tex.get();
    q.source = {0, 0, 32, 32};
    q.local = {-32, -32, 64, 64};
    r->DrawQuad(q);
    Pixels p = r->ReadPixels();
    ExpectColor(p, 16, 32, {255, 0, 0, 255}, 0);
    int other = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 28; x < 64; ++x) {
            const Rgba c = At(p, x, y);
            other += c.r != 90 || c.g != 90 || c.b != 90;
        }
    }
    EXPECT_EQ(other, 0) << "the part nothing filled is fully transparent";
}

class ImageFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("pv_codec_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(ImageFiles, JpegBytesUnderAPngNameDecodeByContent) {
    Pixels src = Solid(32, 16, {200, 40, 90, 255});
    std::vector<uint8_t> jpg = eng::image::EncodeJPG(src, 90);
    ASSERT_GT(jpg.size(), 100u);
    EXPECT_EQ(jpg[0], 0xFF);  // JPEG start-of-image marker
    EXPECT_EQ(jpg[1], 0xD8);
    std::string path = (dir / "photo.png").string();
    {
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(jpg.data()),
                static_cast<std::streamsize>(jpg.size()));
    }
    Pixels back;
    ASSERT_TRUE(eng::image::LoadFile(path, back));
    EXPECT_EQ(back.width, 32);
    EXPECT_EQ(back.height, 16);
    ExpectColor(back, 16, 8, {200, 40, 90, 255}, 6);
}

TEST_F(ImageFiles, PngRoundTripIsExactAndBadFilesFailCleanly) {
    Pixels src = Solid(5, 3, {1, 2, 3, 128});
    src.rgba[0] = 250;  // one different pixel
    std::string path = (dir / "a.png").string();
    ASSERT_TRUE(eng::image::SavePNG(src, path));
    Pixels back;
    ASSERT_TRUE(eng::image::LoadFile(path, back));
    EXPECT_EQ(back.rgba, src.rgba);

    Pixels none;
    EXPECT_FALSE(eng::image::LoadFile((dir / "missing.png").string(), none));
    EXPECT_TRUE(none.Empty());
    const char junk[] = "not a picture at all";
    EXPECT_FALSE(eng::image::Decode(junk, sizeof junk, none));
    std::vector<uint8_t> png = eng::image::EncodePNG(src);
    png.resize(png.size() / 2);  // cut short
    EXPECT_FALSE(eng::image::Decode(png.data(), png.size(), none));
    EXPECT_FALSE(eng::image::SavePNG(Pixels{}, (dir / "empty.png").string()));
    EXPECT_FALSE(eng::image::SavePNG(src, (dir / "no_such_dir" / "x.png").string()));
}

}  // namespace
