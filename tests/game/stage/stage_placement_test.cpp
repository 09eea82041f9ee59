// The doll's placements on the stage: parking, showing, the placements table with its tweens,
// the zoom on the head while dressing, and the battle's horizontal factor.
#include <cmath>
#include <functional>
#include <string>

#include "engine/skeleton/skeleton_animation.h"
#include "game/effects/single_vfx_controller.h"
#include "game/stage/stage_fixture.h"

using namespace pellavine;

namespace stagetest {
namespace {

// Allows for float rounding after a tween, yet is far smaller than the gaps between placements,
// such as y = -5.45 and y = -4.87.
constexpr float kEps = 1e-3f;

void ExpectAt(eng::SceneObject* o, eng::Vec3 p, const std::string& what) {
    EXPECT_NEAR(o->LocalPosition().x, p.x, kEps) << what;
    EXPECT_NEAR(o->LocalPosition().y, p.y, kEps) << what;
    EXPECT_NEAR(o->transform.z, p.z, kEps) << what;
}

// Checks all three axes, because a placement must scale the doll evenly.
void ExpectScale(eng::SceneObject* o, float s, const std::string& what) {
    EXPECT_NEAR(o->transform.localScale.x, s, kEps) << what;
    EXPECT_NEAR(o->transform.localScale.y, s, kEps) << what;
    EXPECT_NEAR(o->transform.localScale.z, s, kEps) << what;
}

using PlacementTest = StageTest;

TEST_F(PlacementTest, HidePlayerParksTheDollActiveWithSpotlightAndSnowOff) {
    stage->ShowSnow();
    stage->ShowPlayer(true);
    // Makes sure the light was on, so that finding it off below is the work of HidePlayer.
    ASSERT_TRUE(stage->characterSpotLight.Get()->ActiveSelf());
    stage->HidePlayer();
    // x = 16 is well outside the view, which is 10.8 units wide and centred on 0. The doll is
    // moved away and not switched off.
    ExpectAt(Doll(), {16, 0, 0}, "parked");
    EXPECT_TRUE(Doll()->ActiveSelf());
    EXPECT_FALSE(stage->characterSpotLight.Get()->ActiveSelf());
    EXPECT_FALSE(stage->snowVfx.Get()->Owner()->ActiveSelf());
}

TEST_F(PlacementTest, ShowPlayerBringsBackOnlyAParkedDoll) {
    Frames(1);  // the doll's Start: outfit and skeleton
    auto* anim = Doll()->GetComponent<eng::SkeletonAnimation>();
    ASSERT_TRUE(anim->Valid());
    // With the tracks emptied, the looping animation found below can only have been started by the
    // calls that follow.
    anim->GetAnimationState().ClearTracks();
    stage->HidePlayer();
    stage->ShowPlayer(false);
    ExpectAt(Doll(), {0, -5.45f, 0}, "from parked");
    EXPECT_FALSE(stage->characterSpotLight.Get()->ActiveSelf());
    const eng::TrackEntry* idle = anim->GetAnimationState().GetCurrent(0);
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->loop);

    // At x = 3 the doll does not count as parked, so ShowPlayer must leave its position alone and
    // still set the spotlight from its argument.
    Doll()->SetLocalPosition({3, 1});
    stage->ShowPlayer(true);
    ExpectAt(Doll(), {3, 1, 0}, "at x = 3");
    EXPECT_TRUE(stage->characterSpotLight.Get()->ActiveSelf());
}

// One row of the table: the call to make and the state it must lead to.
struct Placement {
    const char* name;
    std::function<void(Stage&)> op;
    const char* layer;
    float scale;
    eng::Vec3 position;
    // The first two flags mark values that are final when the call returns; without them the value
    // is reached by a tween and checked after 0.5 s.
    bool scaleAtOnce, moveAtOnce, spotlight;
};

TEST_F(PlacementTest, EachPlacementSetsLayerScaleAndPosition) {
    // The x for Scoring is -2.1 times the battle factor. The fixture's 270 x 480 screen is 9:16,
    // for which the factor is 1.3125, giving about -2.756.
    const Placement table[] = {
        {"FirstLoading",
         [](Stage& s) { s.SetPlayerPosInFirstLoading(); },
         "Character",
         1.1f,
         {0, -5.45f, 0},
         false,
         false,
         false},
        {"Home",
         [](Stage& s) { s.SetPlayerPosInHome(); },
         "Character",
         1.1f,
         {0, -4.87f, 0},
         false,
         true,
         true},
        {"BGSelection",
         [](Stage& s) { s.SetPlayerPosInBGSelection(); },
         "Character",
         1,
         {0, -2.5f, 0},
         false,
         false,
         false},
        {"GameDown",
         [](Stage& s) { s.SetPlayerPosInGameDown(); },
         "Character",
         1.3f,
         {0, -5.11f, 0},
         false,
         false,
         false},
        {"Scoring",
         [](Stage& s) { s.SetPlayerPosInScoring(); },
         "UI",
         0.7f,
         {-2.1f * 1.3125f, -0.09f, 0},
         false,
         false,
         false},
        {"Complete",
         [](Stage& s) { s.SetPlayerPosInComplete(); },
         "Character",
         1,
         {0, -5.07f, 0},
         false,
         false,
         false},
        {"Furniture",
         [](Stage& s) { s.SetPlayerPosInFurniture(); },
         "Character",
         0.65f,
         {0, -4.2f, 0},
         true,
         true,
         false},
    };
    for (const Placement& p : table) {
        // Start from somewhere else each time: parked, at scale 3.
        stage->HidePlayer();
        // Scale 3 and the layer \"Elsewhere\" belong to no row, so a placement that forgot to set
        // either would fail.
        Doll()->transform.localScale = {3, 3, 3};
        Doll()->layer = "Elsewhere";
        p.op(*stage);
        EXPECT_EQ(Doll()->layer, p.layer) << p.name;
        EXPECT_EQ(stage->characterSpotLight.Get()->ActiveSelf(), p.spotlight) << p.name;
        if (p.moveAtOnce) ExpectAt(Doll(), p.position, std::string(p.name) + " at once");
        if (p.scaleAtOnce) ExpectScale(Doll(), p.scale, std::string(p.name) + " at once");
        Seconds(0.25);
        if (!p.scaleAtOnce) {
            // Halfway through, the scale must still be on its way from 3 to its target; a jump
            // straight to the end would fail here.
            const float s = Doll()->transform.localScale.x;
            EXPECT_GT(std::fabs(s - p.scale), 0.01f) << p.name << " scale mid-tween";
        }
        // Together with the wait above this makes 30 frames, the full 0.5 s of the tween.
        Seconds(0.25);
        ExpectScale(Doll(), p.scale, p.name);
        ExpectAt(Doll(), p.position, p.name);
        Seconds(0.5);  // nothing moves afterwards
        ExpectAt(Doll(), p.position, std::string(p.name) + " later");
    }
}

TEST_F(PlacementTest, ANewPlacementStopsTheRunningMove) {
    stage->SetPlayerPosInBGSelection();  // 0.5 s to (0, -2.5)
    Seconds(0.2);
    stage->SetPlayerPosInHome();  // (0, -4.87) at once
    // The first move had 0.3 s left. Waiting 0.6 s would let it finish and pull the doll to y =
    // -2.5 if it were still running.
    Seconds(0.6);
    ExpectAt(Doll(), {0, -4.87f, 0}, "home wins");
    ExpectScale(Doll(), 1.1f, "home scale");
}

TEST_F(PlacementTest, GameUpFollowsTheDressUpScreensZoom) {
    // No dress-up screen: only the layer and ShowPlayer.
    stage->HidePlayer();
    stage->SetPlayerPosInGameUp();
    EXPECT_EQ(Doll()->layer, "Character");
    // The doll was parked, so ShowPlayer puts it at its standard place; no zoom or body placement
    // follows.
    ExpectAt(Doll(), {0, -5.45f, 0}, "no screen");

    // This local hides the fixture's `screen` member, the size in pixels, for the rest of the
    // test.
    FakeDressUp screen;
    stage->zoomScreen = [&screen]() -> StageZoomScreen* { return &screen; };
    screen.zoom = true;
    stage->SetPlayerPosInGameUp();
    // The stage asks the screen whether to zoom and writes the answer back into its isScaleUp,
    // which the next line checks.
    EXPECT_TRUE(screen.isScaleUp);
    Seconds(0.5);
    ExpectScale(Doll(), 2, "zoomed");
    // At double size the doll's origin, near its feet, goes far below the screen so that the head
    // comes into view.
    ExpectAt(Doll(), {0, -13.9f, 0}, "zoomed");

    screen.zoom = false;
    stage->SetPlayerPosInGameUp();
    EXPECT_FALSE(screen.isScaleUp);
    Seconds(0.5);
    ExpectScale(Doll(), 1, "body");
    ExpectAt(Doll(), {0, -2.5f, 0}, "body");
}

TEST_F(PlacementTest, MulPosInBattleAndTheScoringPosition) {
    struct Case {
        eng::Vec2 ui;
        float mul;
    };
    // Each factor is width / height divided by 9/21. For 1080 x 1920 that is 0.5625 / 0.42857 =
    // 1.3125.
    const Case cases[] = {
        {{1080, 2520}, 1.0f},     // 9:21
        {{1080, 1920}, 1.3125f},  // 9:16: about 1.31
        {{1080, 2400}, 1.05f},
        {{1440, 1920}, 1.75f},  // a tablet gets more logical width
    };
    for (const Case& c : cases) {
        stage->uiSize = c.ui;
        EXPECT_NEAR(stage->GetMulPosInBattle(), c.mul, 1e-4f) << c.ui.x << "x" << c.ui.y;
        // The factor is worked out from uiSize at the time of the call, so the placement has to be
        // asked for again after each change of size.
        stage->SetPlayerPosInScoring();
        Seconds(0.5);
        ExpectAt(Doll(), {-2.1f * c.mul, -0.09f, 0}, "scoring");
    }
    stage->uiSize = {1080, 1920};
    EXPECT_NEAR(-2.1f * stage->GetMulPosInBattle(), -2.756f, 1e-3f);
}

TEST_F(PlacementTest, FurnitureWalkKeepsHeightAndHighestParentTakesElements) {
    stage->SetPlayerPosInFurniture();
    stage->MovingPlayerInFurniture(2.5f);
    // No frame has run: the furniture placement and the walk both take effect at once, and the
    // walk changes x alone.
    ExpectAt(Doll(), {2.5f, -4.2f, 0}, "walked");

    eng::SceneObject* badge = app->GetEngine().CreateObject("Badge");
    stage->SetHighestParent(badge);
    EXPECT_EQ(badge->Parent(), stage->highestParent.Get());
    stage->SetHighestParent(nullptr);  // ignored
}

}  // namespace
}  // namespace stagetest
