// Headless runs that draw only the pictures asked for (the test programs that play the game),
// and the process-wide cache of decoded pictures they use.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/application.h"
#include "engine/core/scene_object.h"
#include "engine/render/canvas.h"
#include "engine/render/decode_cache.h"
#include "engine/render/draw_system.h"
#include "engine/render/image_codec.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/image.h"

namespace {

std::unique_ptr<eng::Application> App(bool drawEachFrame) {
    eng::AppConfig cfg;
    cfg.headless = true;
    cfg.screenWidth = 108;
    cfg.screenHeight = 192;
    auto app = std::make_unique<eng::Application>(cfg);
    if (!app->Init()) return nullptr;
    app->Draw().drawEachFrame = drawEachFrame;
    eng::Engine& e = app->GetEngine();
    eng::SceneObject* box = e.CreateObject("Box");
    box->transform.sizeDelta = {400, 300};
    box->transform.anchoredPosition = {100, -200};
    box->AddComponent<eng::Image>()->color = eng::Color(1, 0.5f, 0);
    return app;
}

TEST(FrameDrawing, WithoutFrameDrawingOnlyAskedForPicturesDrawAndTheyAreTheSame) {
    // One engine at a time: the drawing run first.
    auto drawing = App(true);
    ASSERT_TRUE(drawing);
    drawing->Run(3);
    EXPECT_GT(drawing->Draw().LastItemCount(), 0u);
    const eng::Pixels want = drawing->Draw().Capture();
    drawing.reset();

    auto asked = App(false);
    ASSERT_TRUE(asked);
    asked->Run(3);
    EXPECT_EQ(asked->Draw().LastItemCount(), 0u);  // no frame walked the scene to draw it
    EXPECT_EQ(asked->Renderer()->DrawCalls(), 0u);
    const eng::Pixels got = asked->Draw().Capture();
    ASSERT_FALSE(got.Empty());
    EXPECT_EQ(got.rgba, want.rgba);

    // A screenshot request of the frame draws that frame.
    const auto file = std::filesystem::temp_directory_path() / "pv_frame_drawing_shot.png";
    bool saved = false;
    asked->Draw().RequestScreenshot(file.string(), [&](bool ok) { saved = ok; });
    asked->RunFrame();
    EXPECT_TRUE(saved);
    eng::Pixels shot;
    ASSERT_TRUE(eng::image::LoadFile(file.string(), shot));
    EXPECT_EQ(shot.rgba, want.rgba);
    std::filesystem::remove(file);
}

TEST(FrameDrawing, WithoutFrameDrawingACameraWithATargetStillDrawsIntoIt) {
    // A snapshot: the camera draws into its target in the Draw phase and the target is read back
    // at the end of the frame, with no screen picture asked for.
    auto app = App(false);
    ASSERT_TRUE(app);
    eng::Engine& e = app->GetEngine();
    eng::SceneObject* world = e.CreateObject("World");
    world->AddComponent<eng::Canvas>()->mode = eng::CanvasMode::World;
    eng::SceneObject* doll = world->CreateChild("Doll");
    doll->layer = "Character";
    doll->transform.sizeDelta = {2, 4};
    doll->AddComponent<eng::Image>()->color = eng::Color(1, 0, 0);
    auto* cam = e.CreateObject("ShotCamera")->AddComponent<eng::Camera>();
    cam->orthographicSize = 4;  // 8 units tall: 5 px a unit on a 40 px target
    cam->backgroundColor = eng::Color(0, 0, 1);
    auto target = app->Renderer()->CreateRenderTarget(40, 40);
    cam->targetTexture = target.get();
    app->RunFrame();
    EXPECT_EQ(app->Draw().LastItemCount(), 1u);  // the camera's walk only: the screen was not drawn
    app->Renderer()->SetRenderTarget(target.get());
    const eng::Pixels shot = app->Renderer()->ReadPixels();
    app->Renderer()->SetRenderTarget(nullptr);
    ASSERT_EQ(shot.width, 40);
    auto px = [&](int x, int y) { return &shot.rgba[(static_cast<size_t>(y) * 40 + x) * 4]; };
    EXPECT_GT(px(20, 20)[0], 200);  // the doll in the middle
    EXPECT_GT(px(2, 2)[2], 200);    // the camera's background around it
    EXPECT_LT(px(2, 2)[0], 50);
    cam->targetTexture = nullptr;
}

TEST(DecodeCache, TheSameBytesGiveTheSamePictureAndOtherBytesTheirOwn) {
    eng::Pixels a{2, 1, {255, 0, 0, 255, 0, 255, 0, 255}};
    eng::Pixels b{2, 1, {0, 0, 255, 255, 0, 255, 0, 128}};
    const auto fa = eng::image::EncodePNG(a), fb = eng::image::EncodePNG(b);
    eng::image::SetDecodeCache(true);
    eng::Pixels out;
    for (int round = 0; round < 2; ++round) {  // the second round comes from the cache
        ASSERT_TRUE(eng::image::Decode(fa.data(), fa.size(), out));
        EXPECT_EQ(out.rgba, a.rgba) << "round " << round;
        ASSERT_TRUE(eng::image::Decode(fb.data(), fb.size(), out));
        EXPECT_EQ(out.rgba, b.rgba) << "round " << round;
    }
    // Broken bytes are never remembered as a picture: they fail every time.
    std::vector<uint8_t> broken(fa.begin(), fa.begin() + fa.size() / 2);
    EXPECT_FALSE(eng::image::Decode(broken.data(), broken.size(), out));
    EXPECT_FALSE(eng::image::Decode(broken.data(), broken.size(), out));
    eng::image::SetDecodeCache(false);
}

}  // namespace
