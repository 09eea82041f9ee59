// The stage drawn headless at the phone's size: the home placement on the home background with
// the stage light, spotlight and snow, and the battle-result placement. The pictures go to
// <build>/shots/ for a look; the checks keep the doll framed on screen.
#include <filesystem>

#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/testing/driver.h"
#include "game/effects/double_vfx_controller.h"
#include "game/stage/stage_fixture.h"

using namespace pellavine;

namespace stagetest {
namespace {

class StageRenderTest : public StageTest {
  protected:
    StageRenderTest() { screen = {1080, 1920}; }
    // The doll's drawn bounds in world units (the stage's world canvas has its origin at the
    // screen centre; the camera sits there too).
    eng::Rect DollWorldBounds() {
        auto* anim = Doll()->GetComponent<eng::SkeletonAnimation>();
        const eng::Rect local = anim->LocalBounds();
        const float s = Doll()->transform.localScale.y;
        const eng::Vec2 p = Doll()->LocalPosition();
        return {p.x + local.x * s, p.y + local.y * s, local.w * s, local.h * s};
    }
    void Shot(const char* name) {
        const auto shots = std::filesystem::path(PV_TEST_BIN_DIR) / "shots";
        std::filesystem::create_directories(shots);
        eng::Driver d(*app);
        ASSERT_TRUE(d.Screenshot((shots / name).string()));
    }
    const std::string kOutfit =
        "01_Pose/01,02_Hair/TwinTails01,default,04_Eyebrows/ArchedBrow01,05_Eyes/SparkleEyes01,"
        "06_Mouth/OpenSmile01,07_Dress/StarIdol01,default,default,default,default,"
        "12_Socks/FrillSocks01,13_Shoes/MaryJane01,14_HeadAccs/Ribbon01,default,default,default,"
        "18_SkinColor/Skin02,19_HairUpColor/03_L,20_HairDownColor/03_R";
};

TEST_F(StageRenderTest, HomePlacementFramesTheDollUnderTheLight) {
    Frames(1);
    stage->QuickSetItem(kOutfit);
    stage->SetHomeBG();
    stage->SetPlayerPosInHome();
    stage->PlayCharacterLight();
    stage->ShowSnow();
    Seconds(1.5);
    const eng::Rect b = DollWorldBounds();
    RecordProperty("doll_bottom", std::to_string(b.y));
    RecordProperty("doll_top", std::to_string(b.y + b.h));
    // 1080 x 1920 shows 19.2 units from -9.6 to 9.6: the whole doll with room above for the
    // screen's top bar, its feet on the rug.
    EXPECT_GT(b.y, -5.2f);
    EXPECT_LT(b.y, -4.4f);
    EXPECT_LT(b.y + b.h, 8.6f);
    EXPECT_GT(b.h, 10.0f);
    EXPECT_LT(std::fabs(b.Center().x), 1.0f);
    Shot("stage_home.png");
}

TEST_F(StageRenderTest, ResultAndScoringPlacements) {
    Frames(1);
    stage->QuickSetItem(kOutfit);
    stage->SetPKCompletedBG();
    stage->SetPlayerPosInComplete();
    Seconds(1);
    const eng::Rect b = DollWorldBounds();
    EXPECT_GT(b.y, -9.6f);
    EXPECT_LT(b.y + b.h, 9.6f);
    Shot("stage_result.png");

    stage->SetLeaderboardBg();
    stage->ShowCharacterDark();
    stage->SetPlayerPosInScoring();
    Seconds(1);
    const eng::Rect s = DollWorldBounds();
    EXPECT_GT(s.x, -5.4f);  // the left half of a 10.8-unit-wide screen
    EXPECT_LT(s.x + s.w, 0.5f);
    Shot("stage_scoring.png");
}

TEST_F(StageRenderTest, NotificationAndTouchSparkleOverTheStage) {
    Frames(1);
    stage->SetHomeBG();
    stage->SetPlayerPosInHome();
    stage->ShowNotification("Save Unsuccessful", 0.75f);
    app->GetInput().InjectPointerDown({-260, -520});
    Seconds(0.4);
    EXPECT_TRUE(stage->touchVfx.Get()->ps1.Get()->ParticleCount() > 0);
    Shot("stage_notification.png");
}

TEST_F(StageRenderTest, DollEffectsSparkleAroundTheDoll) {
    Frames(1);
    stage->SetHomeBG();
    stage->SetPlayerPosInHome();
    stage->PlayEffect(EFFECT_CHARACTER::APPEARANCE);
    stage->PlayEffect(EFFECT_CHARACTER::VFX_WHOLE_BODY);
    Seconds(0.5);
    // The carrier is on its way up the body, the burst is out.
    eng::SceneObject* fire = Doll()->Find("Effects/Fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->ActiveSelf());
    EXPECT_GT(fire->WorldPosition().y, Doll()->WorldPosition().y + 1);
    EXPECT_EQ(fire->layer, "Character");
    eng::SceneObject* ring = Doll()->Find("Effects/Appearance/Ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_GT(ring->GetComponent<eng::ParticleSystem>()->ParticleCount(), 0);
    Shot("stage_effects.png");
}

}  // namespace
}  // namespace stagetest
