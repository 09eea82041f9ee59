// Drawing order of the layers: stage background, the doll's camera, screens, popups; named render
// layers choose the camera; world units are 100 logical pixels; a camera can draw into a target.
#include <gtest/gtest.h>

#include "../ui/ui_fixture.h"
#include "engine/render/canvas.h"
#include "engine/ui/image.h"

namespace {

using eng::Color;
using eng::SceneObject;

class DrawOrderTest : public pvtest::UiTest {
  protected:
    void SetUp() override { MakeRenderer(108, 192); }  // a tenth of the logical size
    SceneObject* Square(SceneObject* parent, const char* name, eng::Vec2 pos, eng::Vec2 size,
                        Color c, const char* layer = "UI") {
        SceneObject* o = Box(parent, name, pos, size);
        o->AddComponent<eng::Image>()->color = c;
        o->layer = layer;
        return o;
    }
    eng::Color PixelAtLogical(const eng::Pixels& p, eng::Vec2 logical) {
        int x = static_cast<int>((logical.x + 540) / 10),
            y = static_cast<int>((960 - logical.y) / 10);
        const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
        return Color::FromBytes(px[0], px[1], px[2], px[3]);
    }
};

TEST_F(DrawOrderTest, LayersDrawInTheirFixedOrderAndRenderLayersPickTheCamera) {
    // Built in a scrambled sibling order on purpose.
    SceneObject* popups = Root("Popups");
    popups->AddComponent<eng::Canvas>()->sortOrder = eng::draw_order::kPopups;
    SceneObject* world = Root("World");
    world->AddComponent<eng::Canvas>()->mode = eng::CanvasMode::World;
    SceneObject* screens = Root("Screens");
    screens->AddComponent<eng::Canvas>()->sortOrder = eng::draw_order::kScreens;
    SceneObject* stage = Root("Stage");
    stage->AddComponent<eng::Canvas>()->sortOrder = eng::draw_order::kStageBackground;
    SceneObject* cams = Root("Cameras");
    auto* dollCam = cams->CreateChild("DollCamera")->AddComponent<eng::Camera>();
    dollCam->cullingLayers = {"Character"};
    auto* uiCam = cams->CreateChild("UiCamera")->AddComponent<eng::Camera>();
    uiCam->cullingLayers = {"UI"};
    uiCam->depth = eng::draw_order::kScreens + 50;

    Square(stage, "Sky", {0, 0}, {1080, 1920}, Color(0, 0, 1));
    // Doll parts in world units: 1 unit = 100 logical pixels.
    Square(world, "Body", {-3, 0}, {2, 2}, Color(1, 0, 0), "Character");
    Square(world, "Badge", {3, 0}, {2, 2}, Color(1, 1, 0), "UI");
    Square(world, "Hidden", {0, -6}, {2, 2}, Color(1, 0, 1), "Nobody");
    // A screen panel over the right half of the middle band, and a popup in the centre.
    Square(screens, "Panel", {270, 0}, {540, 600}, Color(0, 1, 0));
    Square(popups, "Popup", {0, 0}, {100, 100}, Color(1, 1, 1));
    Frame();

    eng::Pixels p = renderer->ReadPixels();
    EXPECT_EQ(PixelAtLogical(p, {-300, 0}), Color(1, 0, 0));   // doll over the stage background
    EXPECT_EQ(PixelAtLogical(p, {300, 0}), Color(1, 1, 0));    // UI-layer doll part over the screen
    EXPECT_EQ(PixelAtLogical(p, {450, 250}), Color(0, 1, 0));  // the screen
    EXPECT_EQ(PixelAtLogical(p, {0, 0}), Color(1, 1, 1));      // popup on top
    EXPECT_EQ(PixelAtLogical(p, {0, -600}), Color(0, 0, 1));   // no camera draws "Nobody"
    EXPECT_EQ(PixelAtLogical(p, {-400, 700}), Color(0, 0, 1));

    // The doll moved to the UI layer goes over the screen too; the camera can be moved.
    world->Find("Body")->layer = "UI";
    world->Find("Body")->transform.anchoredPosition = {3, 2};
    Frame();
    p = renderer->ReadPixels();
    EXPECT_EQ(PixelAtLogical(p, {300, 200}), Color(1, 0, 0));
    uiCam->Owner()->transform.anchoredPosition = {1, 0};  // camera one unit right: view shifts left
    Frame();
    p = renderer->ReadPixels();
    EXPECT_EQ(PixelAtLogical(p, {150, 0}), Color(1, 1, 0));
    EXPECT_NEAR(uiCam->WorldToScreen({3, 0}, draw().LogicalSize()).x, 200, 0.01f);
}

TEST_F(DrawOrderTest, CameraWithATargetDrawsOnlyIntoItAndCanBeReadBack) {
    SceneObject* world = Root("World");
    world->AddComponent<eng::Canvas>()->mode = eng::CanvasMode::World;
    Square(world, "Doll", {0, 0}, {2, 4}, Color(1, 0, 0), "Character");
    SceneObject* shotCam = Root("ShotCamera");
    auto* cam = shotCam->AddComponent<eng::Camera>();
    cam->orthographicSize = 4;  // 8 units tall view
    auto target = renderer->CreateRenderTarget(40, 40);
    cam->targetTexture = target.get();
    cam->backgroundColor = Color(0, 0, 0, 1);
    Frame();
    // Not on the screen: the target camera is not a screen pass.
    eng::Pixels screen = renderer->ReadPixels();
    EXPECT_EQ(PixelAtLogical(screen, {0, 0}), draw().clearColor * Color(1, 1, 1, 1));

    ASSERT_TRUE(draw().RenderCamera(*cam));
    renderer->SetRenderTarget(target.get());
    eng::Pixels shot = renderer->ReadPixels();
    renderer->SetRenderTarget(nullptr);
    // 40 px over 8 units: 5 px a unit. The doll is 2 x 4 units: 10 x 20 px in the middle.
    auto red = [&](int x, int y) { return shot.rgba[(static_cast<size_t>(y) * 40 + x) * 4] > 200; };
    EXPECT_TRUE(red(20, 20));
    EXPECT_TRUE(red(16, 11));
    EXPECT_FALSE(red(13, 20));
    EXPECT_FALSE(red(20, 8));
}

}  // namespace

namespace {

TEST_F(DrawOrderTest, ScreenRectOfFindsUiAndWorldObjectsOnTheScreen) {
    SceneObject* ui = Root("Ui");
    SceneObject* button = Box(ui, "Button", {100, -200}, {300, 100});
    SceneObject* world = Root("World");
    world->AddComponent<eng::Canvas>()->mode = eng::CanvasMode::World;
    SceneObject* doll = Box(world, "Doll", {2, 1}, {1, 3});
    doll->layer = "Character";
    eng::Rect r;
    ASSERT_TRUE(draw().ScreenRectOf(*button, r));
    EXPECT_NEAR(r.Center().x, 100, 0.01f);
    EXPECT_NEAR(r.Center().y, -200, 0.01f);
    EXPECT_FALSE(draw().ScreenRectOf(*doll, r));  // no camera yet
    Root("Camera")->AddComponent<eng::Camera>();  // sees "Character"
    ASSERT_TRUE(draw().ScreenRectOf(*doll, r));
    EXPECT_NEAR(r.Center().x, 200, 0.01f);
    EXPECT_NEAR(r.h, 300, 0.01f);
    eng::Vec2 local;
    ASSERT_TRUE(
        draw().ScreenToLocal(*doll, {200, 100 + 50}, local));  // half a unit above its pivot
    EXPECT_NEAR(local.x, 0, 1e-3f);
    EXPECT_NEAR(local.y, 0.5f, 1e-3f);
    doll->layer = "Elsewhere";
    EXPECT_FALSE(draw().ScreenRectOf(*doll, r));
    button->SetActive(false);
    EXPECT_FALSE(draw().ScreenRectOf(*button, r));
}

TEST_F(DrawOrderTest, WhatLiesUnderAnOpaqueFullScreenPictureIsNotDrawnButStillHit) {
    SceneObject* stage = Root("Stage");
    Square(stage, "Sky", {0, 0}, {1080, 1920}, Color(1, 0, 0));
    SceneObject* button = Square(stage, "Button", {0, 0}, {200, 200}, Color(0, 1, 0));
    SceneObject* screens = Root("Screens");
    screens->AddComponent<eng::Canvas>()->sortOrder = eng::draw_order::kScreens;
    SceneObject* cover = Square(screens, "Cover", {0, 0}, {1080, 1920}, Color(0, 0, 1));
    auto* coverImg = cover->GetComponent<eng::Image>();
    coverImg->raycastTarget = false;
    Square(screens, "Badge", {300, 300}, {100, 100}, Color(1, 1, 1));
    struct Case {
        const char* name;
        float alpha;
        eng::Vec2 size;
        size_t hidden;
        Color centre;
    };
    const Case cases[] = {
        {"opaque and full screen", 1, {1080, 1920}, 2, Color(0, 0, 1)},
        {"larger than the screen", 1, {1300, 2100}, 2, Color(0, 0, 1)},
        {"see-through", 0.5f, {1080, 1920}, 0, Color::FromBytes(0, 128, 127)},
        {"a strip left uncovered", 1, {1060, 1920}, 0, Color(0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coverImg->color.a = c.alpha;
        cover->transform.sizeDelta = c.size;
        Frame();
        EXPECT_EQ(draw().LastHiddenCount(), c.hidden);
        const eng::Pixels p = renderer->ReadPixels();
        const Color got = PixelAtLogical(p, {0, 0});
        EXPECT_NEAR(got.g, c.centre.g, 0.01f);
        EXPECT_NEAR(got.b, c.centre.b, 0.01f);
        EXPECT_EQ(PixelAtLogical(p, {300, 300}), Color(1, 1, 1));  // drawn after the cover
        // Hits do not depend on what is drawn: the button under the cover still takes them.
        EXPECT_EQ(draw().Raycast({0, 0}), button->GetComponent<eng::Image>());
    }
}

}  // namespace
