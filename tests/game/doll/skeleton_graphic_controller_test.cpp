// UI skeletal characters: skins by name (blanks removed), tracks, reset; the state-driven brush
// with its skins and its wait for a skeleton that is not built yet.
#include "game/doll/skeleton_graphic_controller.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/skeleton/skeleton_data.h"
#include "game/doll/skeleton_state_controller.h"

using namespace pellavine;

namespace {

// The brush is 1 wide in the default skin, 2 in "Normal_2" and 3 in "Glow_2", so its width alone
// tells which skin is on. Only "animation" moves anything: it turns the tip from 0 to 90 degrees
// in one second.
const char* kBrush = R"({"bones": [{"name": "root"}, {"name": "tip", "parent": "root"}],
  "slots": [{"name": "BRUSH", "bone": "tip", "attachment": "BRUSH"}],
  "skins": [{"name": "default", "attachments": {"BRUSH": {"BRUSH": {"path": "", "width": 1, "height": 1}}}},
            {"name": "Normal_2", "attachments": {"BRUSH": {"BRUSH": {"path": "", "width": 2, "height": 1}}}},
            {"name": "Glow_2", "attachments": {"BRUSH": {"BRUSH": {"path": "", "width": 3, "height": 1}}}}],
  "animations": {"animation": {"duration": 1, "bones": {"tip": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}}},
                 "paint": {"duration": 1}, "idle": {"duration": 1}}})";

class UiCharacterTest : public ::testing::Test {
  protected:
    void SetUp() override { data = eng::SkeletonData::LoadText(kBrush); }
    void Frame() {
        clock.Advance(1.0 / 60);
        engine.Tick();
    }
    float BrushWidth(eng::SkeletonAnimation* a) {
        return a->GetSkeleton().FindSlot("BRUSH")->attachment->size.x;
    }
    eng::ManualClock clock;
    eng::Engine engine{&clock};
    std::unique_ptr<eng::SkeletonData> data;
};

TEST_F(UiCharacterTest, SetSkinDropsBlanksResetsThePoseAndShowsTheCharacter) {
    auto* obj = engine.CreateObject("Light");
    auto* anim = obj->AddComponent<eng::SkeletonAnimation>();
    anim->SetData(data.get());
    auto* c = obj->AddComponent<SkeletonGraphicController>();
    obj->SetActive(false);
    // Bends the bone by hand while the object is inactive, so the checks below can see SetSkin
    // both restore the pose and activate the object.
    anim->GetSkeleton().FindBone("tip")->rotation = 45;
    EXPECT_TRUE(c->SetSkin(" Normal _2 "));
    EXPECT_TRUE(obj->ActiveSelf());
    EXPECT_FLOAT_EQ(BrushWidth(anim), 2);
    EXPECT_FLOAT_EQ(anim->GetSkeleton().FindBone("tip")->rotation, 0);
    EXPECT_FALSE(c->SetSkin("Normal_9"));  // unknown: keeps the skin
    EXPECT_FLOAT_EQ(BrushWidth(anim), 2);

    c->PlayAnimationLooped("animation", 0);
    c->PlayAnimationNoLoop("paint", 1);
    EXPECT_TRUE(anim->GetAnimationState().GetCurrent(0)->loop);
    EXPECT_FALSE(anim->GetAnimationState().GetCurrent(1)->loop);
    // Thirty frames are half of the one-second turn, about 45 degrees on a straight ramp, so the
    // limit of 30 leaves room.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GT(anim->GetSkeleton().FindBone("tip")->rotation, 30);
    c->ResetAnim();
    EXPECT_EQ(anim->GetAnimationState().GetCurrent(0), nullptr);
    EXPECT_EQ(anim->GetAnimationState().GetCurrent(1), nullptr);
    EXPECT_FLOAT_EQ(anim->GetSkeleton().FindBone("tip")->rotation, 0);

    int ran = 0;
    // The type of the first argument picks the meaning: a whole number counts frames, a float
    // counts seconds. This one must still be waiting after one frame and have run by the third.
    c->StartDelayAction(3, [&] { ++ran; });
    // Adds 10 where the other action adds 1, so the total shows which of them ran and how often.
    c->StartDelayAction(0.5f, [&] { ran += 10; });  // real seconds
    Frame();
    EXPECT_EQ(ran, 0);
    Frame();
    Frame();
    EXPECT_EQ(ran, 1);
    // Stops game time after three frames. The 31 that follow bring the real time to 34/60, about
    // 0.57 seconds, so the half-second action can only run if it ignores the time scale.
    engine.GetTime().timeScale = 0;
    for (int i = 0; i < 31; ++i) Frame();
    EXPECT_EQ(ran, 11);
}

TEST_F(UiCharacterTest, WithoutASkeletonEverythingIsANoOp) {
    auto* obj = engine.CreateObject("Empty");
    auto* c = obj->AddComponent<SkeletonGraphicController>();
    EXPECT_FALSE(c->SetSkin("Normal_2"));
    // Nothing can be read back without a skeleton; these calls pass by returning normally.
    c->PlayAnimationLooped("animation", 0);
    c->ResetAnim();
    Frame();
}

TEST_F(UiCharacterTest, BrushStatesOnlyWhenActiveAndSkinsByIdWaitingForTheSkeleton) {
    auto* obj = engine.CreateObject("Brush");
    auto* anim = obj->AddComponent<eng::SkeletonAnimation>();
    auto* animator = obj->AddComponent<SkeletonAnimator>();
    animator->states = {{"Paint", {"paint", true, 0}}, {"Stop", {"idle", false, 0}}};
    auto* brush = obj->AddComponent<SkeletonStateController>();
    Frame();
    brush->SetNormalColorSkin(2);  // not built yet: waits
    Frame();
    anim->SetData(data.get());
    // Giving the component its data doesn't apply the waiting skin at once. The default stays on
    // until the next frame, when the id 2 asked for earlier becomes "Normal_2".
    EXPECT_FLOAT_EQ(BrushWidth(anim), 1);
    Frame();
    EXPECT_FLOAT_EQ(BrushWidth(anim), 2);
    brush->SetGlowColorSkin(2);
    // Once the skeleton exists, a skin change shows immediately, with no frame in between.
    EXPECT_FLOAT_EQ(BrushWidth(anim), 3);
    brush->SetDefaultStencilBrushSkin();
    EXPECT_FLOAT_EQ(BrushWidth(anim), 1);

    brush->PaintAnim();
    EXPECT_EQ(animator->CurrentState(), "Paint");
    // The state name and the animation name differ, so both are checked: state "Paint" has to
    // start "paint" on track 0.
    EXPECT_EQ(anim->GetAnimationState().GetCurrent(0)->AnimationName(), "paint");
    obj->SetActive(false);
    brush->StopAnim();  // inactive: nothing
    EXPECT_EQ(animator->CurrentState(), "Paint");
    obj->SetActive(true);
    brush->StopAnim();
    EXPECT_EQ(anim->GetAnimationState().GetCurrent(0)->AnimationName(), "idle");
}

}  // namespace
