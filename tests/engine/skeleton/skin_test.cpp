// Skins, combined skins, setup pose, slot and attachment colours on a skeleton instance.
#include "engine/skeleton/skin.h"

#include <gtest/gtest.h>

#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_fixture.h"

namespace {

class SkinTest : public ::testing::Test {
  protected:
    std::unique_ptr<eng::SkeletonData> data = skeleton_test::LoadFixture();
    const eng::Attachment* Shown(const eng::Skeleton& sk, const char* slot) {
        return sk.FindSlot(slot)->attachment;
    }
};

TEST_F(SkinTest, AddSkinMergesAndLaterSkinsWinOnTheSameKey) {
    eng::Skin combined("Character");
    combined.AddSkin(*data->FindSkin("08_Shirt/Tee01"));
    combined.AddSkin(*data->FindSkin("08_Shirt/Blouse01"));
    EXPECT_EQ(combined.Size(), 2u);  // SHIRT replaced, BOW added
    EXPECT_EQ(combined.GetAttachment(2, "SHIRT")->path, "Doll/08_Shirt/Blouse01/SHIRT");
    EXPECT_NE(combined.GetAttachment(0, "BOW"), nullptr);
    combined.SetAttachment(0, "BOW", nullptr);
    EXPECT_EQ(combined.Size(), 1u);
    combined.Clear();
    EXPECT_TRUE(combined.Empty());
    EXPECT_EQ(combined.GetAttachment(2, "SHIRT"), nullptr);
}

TEST_F(SkinTest, SetupPoseShowsTheSkinsAttachmentsThenTheDefaultSkins) {
    eng::Skeleton sk(*data);
    // No skin: the default skin still supplies setup attachments; SHIRT has none there.
    EXPECT_EQ(Shown(sk, "TORSO")->path, "Doll/Body/TORSO");
    EXPECT_EQ(Shown(sk, "SHIRT"), nullptr);
    EXPECT_EQ(Shown(sk, "BACK"), nullptr);

    eng::Skin* outfit = sk.CreateSkin("Character");
    outfit->AddSkin(*data->FindSkin("08_Shirt/Tee01"));
    sk.SetSkin(outfit);
    // A skin added after SetSkin counts too: the skeleton holds the skin, not a copy.
    outfit->AddSkin(*data->FindSkin("01_Pose/01"));
    sk.SetSlotsToSetupPose();
    EXPECT_EQ(Shown(sk, "SHIRT")->path, "Doll/08_Shirt/Tee01/SHIRT");
    EXPECT_EQ(Shown(sk, "TORSO")->path, "Doll/Pose01/TORSO");
    EXPECT_EQ(Shown(sk, "HEAD")->path, "HEAD");  // from the default skin
    EXPECT_EQ(Shown(sk, "BACK"), nullptr);       // BOW is not a setup attachment

    // A rebuild asks for the same name: the same skin, emptied.
    EXPECT_EQ(sk.CreateSkin("Character"), outfit);
    EXPECT_TRUE(outfit->Empty());
    sk.SetSlotsToSetupPose();
    EXPECT_EQ(Shown(sk, "SHIRT"), nullptr);
    EXPECT_EQ(Shown(sk, "TORSO")->path, "Doll/Body/TORSO");
}

TEST_F(SkinTest, SetSkinByNameAndSwitchingSkinsKeepsWhatSlotsShow) {
    eng::Skeleton sk(*data);
    EXPECT_FALSE(sk.SetSkin("08_Shirt/Nope"));
    EXPECT_TRUE(sk.SetSkin("08_Shirt/Tee01"));
    EXPECT_EQ(Shown(sk, "SHIRT")->path,
              "Doll/08_Shirt/Tee01/SHIRT");  // first skin: setup attachments
    EXPECT_TRUE(sk.SetSkin("08_Shirt/Blouse01"));
    EXPECT_EQ(Shown(sk, "SHIRT")->path, "Doll/08_Shirt/Blouse01/SHIRT");  // same name, new skin
    EXPECT_TRUE(sk.SetAttachment("SHIRT", ""));
    EXPECT_TRUE(sk.SetSkin("08_Shirt/Tee01"));
    EXPECT_EQ(Shown(sk, "SHIRT"), nullptr);  // an empty slot stays empty
    EXPECT_FALSE(sk.SetAttachment("SHIRT", "NOPE"));
    EXPECT_FALSE(sk.SetAttachment("NOPE", "SHIRT"));
}

TEST_F(SkinTest, SlotColoursResetToSetupAndAttachmentColoursArePerDoll) {
    eng::Skeleton a(*data), b(*data);
    EXPECT_EQ(a.FindSlot("HEAD")->color, eng::Color(1, 1, 1, 0.5f));
    a.FindSlot("TORSO")->color = eng::Color(0.2f, 0.3f, 0.4f, 1);
    EXPECT_EQ(b.FindSlot("TORSO")->color, eng::Color::FromBytes(0xff, 0x80, 0x40));
    a.SetSlotsToSetupPose();
    EXPECT_EQ(a.FindSlot("TORSO")->color, eng::Color::FromBytes(0xff, 0x80, 0x40));
    EXPECT_EQ(a.FindSlot("NOPE"), nullptr);

    const eng::Attachment* torso = a.FindSlot("TORSO")->attachment;
    EXPECT_EQ(a.AttachmentColor(torso), eng::Color::White());
    EXPECT_TRUE(a.SetAttachmentColor(torso, eng::Color(1, 0, 0, 1)));
    EXPECT_EQ(a.AttachmentColor(torso), eng::Color(1, 0, 0, 1));
    EXPECT_EQ(b.AttachmentColor(torso), eng::Color::White());  // shared data is untouched
    EXPECT_FALSE(a.SetAttachmentColor(nullptr, eng::Color(1, 0, 0, 1)));
    a.ClearAttachmentColors();
    EXPECT_EQ(a.AttachmentColor(torso), eng::Color::White());
}

TEST_F(SkinTest, WorldTransformChainsParentBones) {
    eng::Skeleton sk(*data);
    const eng::Bone& head = sk.Bones()[2];
    // head: body at (0, 2), head at (0, 3) rotated 10 degrees, scale x 2.
    eng::Vec2 origin = head.world.Apply({0, 0});
    EXPECT_NEAR(origin.x, 0, 1e-5);
    EXPECT_NEAR(origin.y, 5, 1e-5);
    eng::Vec2 tip = head.world.Apply({1, 0});
    EXPECT_NEAR(tip.x, 2 * std::cos(10 * eng::kDeg2Rad), 1e-5);
    EXPECT_NEAR(tip.y, 5 + 2 * std::sin(10 * eng::kDeg2Rad), 1e-5);
}

}  // namespace
