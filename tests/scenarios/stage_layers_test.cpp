// The stage's still layers (background, dark backdrop, spotlight) are shown through one picture
// drawn again whenever one of them changes, whatever changed it, and only then; the loading
// screen's opaque backdrop leaves the stage under it undrawn.
#include <gtest/gtest.h>

#include <functional>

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

TEST_F(HomeTest, TheLoadingBackdropLeavesTheStageUnderItUndrawn) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Loading()->IsShowing());
    eng::DrawSystem& draw = app->Draw();
    draw.Capture();  // the backdrop is decoded when first drawn: a cover from then on
    draw.Capture();
    // The stage's picture and its light at least; the doll is drawn above the backdrop.
    EXPECT_GE(draw.LastHiddenCount(), 2u);
    UI()->EndFirstLoading(false);
    ASSERT_GT(StepUntil([&] { return UI()->IsShowing(UIKind::HomeScreen); }, 400), 0);
    driver->Advance(1.0);
    draw.Capture();
    EXPECT_EQ(draw.LastHiddenCount(), 0u);
}

}  // namespace
