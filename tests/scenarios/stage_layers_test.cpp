// The stage's still layers (background, dark backdrop, spotlight) are shown through one picture
// drawn again whenever one of them changes, whatever changed it, and only then; the loading
// screen's opaque backdrop leaves the stage under it undrawn from its first frame, and the doll
// waiting off the screen is not drawn either; the layers' own pictures and the loading screen's
// are freed as soon as nothing shows them.
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/asset_store.h"
#include "engine/render/draw_system.h"
#include "game/stage/stage.h"
#include "game/stage/stage_layer_cache.h"
#include "scenarios/home_fixture.h"

namespace {

using hometest::HomeTest;

TEST_F(HomeTest, TheStageLayersPictureIsDrawnAgainOnEveryChangeAndOnlyThen) {
    ASSERT_TRUE(ReachHome());
    driver->Advance(1.0);
    Stage* stage = Stage::Instance();
    auto* cache = app->GetEngine().FindObjectOfType<StageLayerCache>();
    ASSERT_TRUE(stage && cache);
    eng::DrawSystem& draw = app->Draw();
    draw.Capture();
    ASSERT_TRUE(cache->Cached());
    int draws = cache->Draws();
    driver->Advance(0.5);  // the light, the snow, the doll and the guide move; the layers do not
    draw.Capture();
    draw.Capture();
    EXPECT_EQ(cache->Draws(), draws);

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"dark backdrop hidden", [&] { stage->HideCharacterDark(); }},
        {"spotlight off", [&] { stage->HideCharacterSpotLight(); }},
        {"another background", [&] { stage->SetLeaderboardBg(); }},
        {"the doll placed at home", [&] { stage->SetPlayerPosInHome(); }},  // spotlight on
        {"a taller logical screen",
         [&] {
             draw.SetLogicalSize({1080, 2340});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        driver->Step();
        draw.Capture();
        EXPECT_EQ(cache->Draws(), draws + 1);
        draws = cache->Draws();
    }
}

// Once drawn into the picture, the background and the spotlight keep no texture of their own;
// the picture is not drawn again for that, nor when something else draws the same background.
TEST_F(HomeTest, TheStageLayersKeepOnlyTheirPictureOnceDrawnIntoIt) {
    ASSERT_TRUE(ReachHome());
    driver->Advance(1.0);
    Stage* stage = Stage::Instance();
    auto* cache = app->GetEngine().FindObjectOfType<StageLayerCache>();
    ASSERT_TRUE(stage && cache);
    auto& assets = app->GetEngine().GetService<eng::AssetStore>();
    eng::DrawSystem& draw = app->Draw();
    draw.Capture();
    ASSERT_TRUE(cache->Cached());
    const eng::Sprite* bg = stage->GetBG();
    const eng::Sprite* spot = assets.LoadSprite("Stage/Spotlight");
    ASSERT_TRUE(bg && spot);
    EXPECT_EQ(bg->texture, nullptr);
    EXPECT_EQ(spot->texture, nullptr);
    const int draws = cache->Draws();
    const size_t decodes = assets.Memory().decodes;
    EXPECT_NE(assets.PictureTexture(bg, *draw.GetRenderer()), nullptr);  // drawn elsewhere
    for (int i = 0; i < 3; ++i) {
        driver->Step();
        draw.Capture();
    }
    EXPECT_EQ(cache->Draws(), draws);
    EXPECT_EQ(assets.Memory().decodes, decodes + 1) << "the other draw's, and no more";
}

TEST_F(HomeTest, TheLoadingBackdropLeavesTheStageUnderItUndrawn) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Loading()->IsShowing());
    eng::DrawSystem& draw = app->Draw();
    auto& assets = app->GetEngine().GetService<eng::AssetStore>();
    auto* cache = app->GetEngine().FindObjectOfType<StageLayerCache>();
    ASSERT_TRUE(cache);
    // The backdrop is decoded as the first frame is listed: a cover in that frame already.
    draw.Capture();
    // The stage's picture and its light at least; the doll is drawn above the backdrop.
    EXPECT_GE(draw.LastHiddenCount(), 2u);
    EXPECT_EQ(cache->Draws(), 0);  // nothing drawn into the stage's picture while it is hidden
    // The doll waits off the screen until the loading screen dresses it: none of its pictures.
    EXPECT_EQ(assets.LivePages(), 0u);
    const eng::Sprite* backdrop = assets.LoadSprite("Loading/LoadingBg");
    ASSERT_TRUE(backdrop);
    EXPECT_NE(backdrop->texture, nullptr);
    UI()->EndFirstLoading(false);
    ASSERT_GT(StepUntil([&] { return UI()->IsShowing(UIKind::HomeScreen); }, 400), 0);
    // Hidden, the backdrop goes at once, before home's pictures and the doll's outfit come.
    EXPECT_EQ(backdrop->texture, nullptr);
    driver->Advance(1.0);
    draw.Capture();
    EXPECT_EQ(draw.LastHiddenCount(), 0u);
    EXPECT_GE(cache->Draws(), 1);
    EXPECT_GE(assets.LivePages(), 1u);
    // The loading screen's backdrop is not drawn at home: its texture stays gone.
    EXPECT_EQ(backdrop->texture, nullptr);
}

}  // namespace
