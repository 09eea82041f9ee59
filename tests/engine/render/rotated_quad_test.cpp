// A large picture turned and pushed partly off the screen (a full-screen picture rotating in a
// stage transition) must draw the same pixels as the picture itself: no bands where the
// software rasteriser steps through vertices far outside the target.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/render/image_codec.h"
#include "engine/render/sdl_renderer.h"

namespace {

using eng::Pixels;
using eng::Vec2;

// n x n: red grows to the right, green downwards, so every pixel names its position.
Pixels Gradient(int n) {
    Pixels p;
    p.width = p.height = n;
    p.rgba.resize(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * n + x) * 4];
            px[0] = static_cast<uint8_t>(x * 256 / n);
            px[1] = static_cast<uint8_t>(y * 256 / n);
            px[2] = 128;
            px[3] = 255;
        }
    }
    return p;
}

struct Case {
    const char* name;
    Vec2 centre;    // logical pixels
    float degrees;  // turn of the quad
    bool clipped;   // drawn under a clip rect over the middle of the screen
    int texSize;    // picture of texSize x texSize pixels
    int deviceW;    // device pixels across (the logical UI is 1080 wide)
};

class RotatedQuad : public ::testing::TestWithParam<Case> {};

// Device 540 x 960 for the logical 1080 x 1920 (half scale). A 2000 x 2000 quad.
TEST_P(RotatedQuad, DrawsThePictureWithoutBandsWhereverItsCornersAre) {
    const Case c = GetParam();
    const int W = c.deviceW, H = c.deviceW * 16 / 9;
    const float k = 1080.0f / W;  // logical pixels a device pixel
    auto r = eng::SdlRenderer::CreateOffscreen(W, H);
    ASSERT_NE(r, nullptr);
    r->SetLogicalSize({1080, 1920});
    auto tex = r->CreateTexture(Gradient(c.texSize));
    ASSERT_NE(tex, nullptr);
    r->Clear(eng::Color(0, 0, 0));
    const eng::Rect clip{-300, -500, 600, 1000};
    if (c.clipped) r->PushClip(clip);
    eng::Quad q;
    q.texture = tex.get();
    q.source = {0, 0, static_cast<float>(c.texSize), static_cast<float>(c.texSize)};
    q.local = {-1000, -1000, 2000, 2000};
    q.transform = eng::Mat2D::Translate(c.centre) * eng::Mat2D::Rotate(c.degrees);
    r->DrawQuad(q);
    if (c.clipped) r->PopClip();
    Pixels p = r->ReadPixels();
    ASSERT_EQ(p.width, W);
    ASSERT_EQ(p.height, H);
    if (const char* dir = std::getenv("PV_TEST_SHOTS")) {
        eng::image::SavePNG(p, std::string(dir) + "/rotated_quad_" + c.name + ".png");
    }

    // Each device pixel against the picture sampled at its centre (inverse of the quad's
    // mapping). Pixels within 2 device px of an edge (of the quad or the clip) may go either way.
    const float rad = c.degrees * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
    int inside = 0, wrong = 0, outsideDrawn = 0;
    std::string firstWrong;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const float lx = (x + 0.5f - W * 0.5f) * k, ly = (H * 0.5f - (y + 0.5f)) * k;
            const float dx = lx - c.centre.x, dy = ly - c.centre.y;
            const float ux = cs * dx + sn * dy, uy = -sn * dx + cs * dy;  // quad space
            float edge = 1000.0f - std::max(std::fabs(ux), std::fabs(uy));
            if (c.clipped) {
                edge = std::min(
                    {edge, lx - clip.x, clip.x + clip.w - lx, ly - clip.y, clip.y + clip.h - ly});
            }
            const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * W + x) * 4];
            if (edge < -2.5f * k) {
                if (px[0] || px[1] || px[2]) ++outsideDrawn;
                continue;
            }
            if (edge < 2.5f * k) continue;
            ++inside;
            const float wantR = (ux + 1000.0f) / 2000.0f * 256.0f;
            const float wantG = (1000.0f - uy) / 2000.0f * 256.0f;
            if (std::fabs(px[0] - wantR) > 4.0f || std::fabs(px[1] - wantG) > 4.0f ||
                std::abs(px[2] - 128) > 2) {
                if (wrong++ == 0) {
                    firstWrong = "first at " + std::to_string(x) + "," + std::to_string(y) +
                                 ": got " + std::to_string(px[0]) + "," + std::to_string(px[1]) +
                                 "," + std::to_string(px[2]) + " want " +
                                 std::to_string(static_cast<int>(wantR)) + "," +
                                 std::to_string(static_cast<int>(wantG)) + ",128";
                }
            }
        }
    }
    EXPECT_GT(inside, 50000) << c.name;
    EXPECT_EQ(wrong, 0) << c.name << ": " << wrong << " of " << inside << " pixels off, "
                        << firstWrong;
    EXPECT_EQ(outsideDrawn, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RotatedQuad,
    ::testing::Values(Case{"right_edge", {540, 0}, 20, false, 256, 540},
                      Case{"right_edge_big", {540, 0}, 20, false, 2000, 1080},
                      Case{"top_left_corner", {-540, 960}, -35, false, 1024, 1080},
                      Case{"on_screen", {0, 0}, 20, false, 2000, 1080},  // corners off
                      Case{"clipped", {0, 0}, 20, true, 1024, 540}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
