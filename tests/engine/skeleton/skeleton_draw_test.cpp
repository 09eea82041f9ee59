// Drawing a skeleton through the renderer: slot and attachment colours multiply into the picture,
// slots draw back to front, bones place the quads.
#include <gtest/gtest.h>

#include "engine/render/sdl_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_fixture.h"

namespace {

class SkeletonDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer = eng::SdlRenderer::CreateOffscreen(200, 200);
        ASSERT_TRUE(renderer);
        renderer->SetLogicalSize({200, 200});
        eng::Pixels white{1, 1, {255, 255, 255, 255}};
        texture = renderer->CreateTexture(white);
        sprite.texture = texture.get();
        sprite.region = {0, 0, 1, 1};
        // Every picture is the white pixel except the blouse's, which is missing.
        data->ResolvePictures([this](const std::string& path) -> const eng::Sprite* {
            return path.find("Blouse01") == std::string::npos ? &sprite : nullptr;
        });
        anim.SetData(data.get());
    }
    // RGBA at a logical point (y up, origin at the centre).
    eng::Color At(const eng::Pixels& p, int lx, int ly) {
        int x = 100 + lx, y = 100 - ly;
        const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
        return eng::Color::FromBytes(px[0], px[1], px[2], px[3]);
    }
    eng::Pixels Draw() {
        renderer->Clear(eng::Color::Black());
        anim.DrawWith(*renderer, eng::Mat2D::ScaleBy({10, 10}));  // 1 skeleton unit = 10 px
        return renderer->ReadPixels();
    }
    static void ExpectNear(eng::Color a, eng::Color b) {
        EXPECT_NEAR(a.r, b.r, 0.02f);
        EXPECT_NEAR(a.g, b.g, 0.02f);
        EXPECT_NEAR(a.b, b.b, 0.02f);
    }

    std::unique_ptr<eng::SkeletonData> data = skeleton_test::LoadFixture();
    std::unique_ptr<eng::SdlRenderer> renderer;
    std::unique_ptr<eng::Texture> texture;
    eng::Sprite sprite;
    eng::SkeletonAnimation anim;
};

TEST_F(SkeletonDrawTest, SlotColourTimesAttachmentColourIsDrawnWhereTheBonePutsIt) {
    eng::Pixels shot = Draw();
    ASSERT_EQ(shot.width, 200);
    // TORSO: 1 x 2 units on the body bone at y = 2, slot colour ff8040.
    ExpectNear(At(shot, 0, 20), eng::Color::FromBytes(0xff, 0x80, 0x40));
    ExpectNear(At(shot, 0, 5), eng::Color::Black());   // below the torso
    ExpectNear(At(shot, 8, 20), eng::Color::Black());  // beside it
    // HEAD: white at slot alpha 0.5 over black, around y = 5.5 units.
    ExpectNear(At(shot, 0, 55), eng::Color(0.5f, 0.5f, 0.5f));

    eng::Skeleton& sk = anim.GetSkeleton();
    sk.FindSlot("TORSO")->color = eng::Color(0.5f, 1, 1, 1);
    sk.SetAttachmentColor(sk.FindSlot("TORSO")->attachment, eng::Color(1, 0.5f, 1, 1));
    shot = Draw();
    ExpectNear(At(shot, 0, 20), eng::Color(0.5f, 0.5f, 1));
    sk.color = eng::Color(1, 1, 0, 1);  // whole-doll tint
    shot = Draw();
    ExpectNear(At(shot, 0, 20), eng::Color(0.5f, 0.5f, 0));
}

TEST_F(SkeletonDrawTest, LaterSlotsDrawOverEarlierOnesAndAnimationMovesThem) {
    eng::Skeleton& sk = anim.GetSkeleton();
    sk.SetSkin("08_Shirt/Tee01");
    sk.SetSlotsToSetupPose();
    eng::Pixels shot = Draw();
    ExpectNear(At(shot, 0, 20), eng::Color(0, 1, 0));  // SHIRT (green) over TORSO
    ExpectNear(At(shot, 0, 12), eng::Color::FromBytes(0xff, 0x80, 0x40));  // torso below the shirt

    anim.GetAnimationState().SetAnimation(0, "Wave", false);
    anim.Advance(1);  // body moved by (4, 2) units, shirt colour keyed to black
    shot = Draw();
    ExpectNear(At(shot, 0, 20), eng::Color::Black());
    ExpectNear(At(shot, 40, 40), eng::Color::Black());  // shirt keyed to black
    ExpectNear(At(shot, 40, 34), eng::Color::FromBytes(0xff, 0x80, 0x40));
    // A missing picture draws nothing: the torso shows where the blouse would be.
    anim.GetAnimationState().ClearTracks();
    anim.Refresh();
    sk.SetSkin("08_Shirt/Blouse01");
    sk.SetSlotsToSetupPose();
    shot = Draw();
    ExpectNear(At(shot, 0, 20), eng::Color::FromBytes(0xff, 0x80, 0x40));
    eng::Rect b = anim.LocalBounds();
    EXPECT_GT(b.w, 0);
    EXPECT_GT(b.h, 0);
}

TEST_F(SkeletonDrawTest, DrawsIntoARenderTargetLikeOntoTheScreen) {
    std::unique_ptr<eng::Texture> target = renderer->CreateRenderTarget(200, 200);
    ASSERT_TRUE(target);
    renderer->SetRenderTarget(target.get());
    eng::Pixels shot = Draw();  // target logical space: its pixels, origin at the centre
    renderer->SetRenderTarget(nullptr);
    ASSERT_EQ(shot.width, 200);
    ExpectNear(At(shot, 0, 20), eng::Color::FromBytes(0xff, 0x80, 0x40));
    ExpectNear(At(shot, 0, 5), eng::Color::Black());
}

}  // namespace
