// The doll rig the game ships (assets/doll/doll.json): the slot names the outfit colours, the pose
// skins, the animations of CharacterAnimation's tracks, a skin for every item of the default
// catalog, every picture baked; and a doll drawn in two outfits that visibly differ.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_system.h"
#include "engine/render/image_codec.h"
#include "engine/render/sdl_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "game/doll/character_animation.h"
#include "game/stage/stage.h"

using namespace pellavine;

namespace {

// Starts from the PV_SOURCE_DIR macro, so the rig is found in the source tree whatever directory
// the test is run from.
std::string RigPath() {
    return std::string(PV_SOURCE_DIR) + "/assets/doll/doll.json";
}

TEST(DollRig, HasTheOutfitSlotsPosesAnimationsAndAnItemSkinForEveryCatalogItem) {
    auto data = eng::SkeletonData::LoadFile(RigPath());
    // Stops the test here when the rig can't be loaded, since every check below reads through this
    // pointer.
    ASSERT_TRUE(data);
    // Every slot that the outfit colours (hair up, hair down, skin, blush and shading).
    for (const char* slot : {"FrontHair_01",
                             "BackHair_01",
                             "Pigtail_01_L",
                             "Pigtail_01_R",
                             "Pigtail_Front_01_R",
                             "Pigtail_Front_01_L",
                             "FrontHair_02",
                             "BackHair_02",
                             "BackHairFront",
                             "Pigtail_02_L",
                             "Pigtail_02_R",
                             "FrontHair_02B",
                             "BackHair_02B",
                             "Pigtail_Front_02_R",
                             "Pigtail_Front_02_L",
                             "HEAD",
                             "TORSO",
                             "SHOULDER_L1",
                             "SHOULDER_L2",
                             "SHOULDER_R",
                             "FOREARM_L1",
                             "FOREARM_L2",
                             "FOREARM_R",
                             "HAND_Pose01_01_L1",
                             "HAND_Pose01_01_R",
                             "HAND_Anim01_R",
                             "HAND_Anim02_R",
                             "HAND_Anim03_L",
                             "HAND_Anim03_R",
                             "HAND_Pose02_R",
                             "HAND_Pose03_R",
                             "HAND_Pose02_L2",
                             "LEG_L",
                             "LEG_R",
                             "Blush",
                             "NeckSD",
                             "HAND_Pose01_02_L1",
                             "HAND_Pose01_02_R",
                             "KNEE_L",
                             "KNEE_R"}) {
        // The check carries on after a failure and prints the slot's name, so one run lists all
        // the slots the rig lacks.
        EXPECT_NE(data->FindSlot(slot), nullptr) << slot;
    }
    for (const char* pose : {"01_Pose/00", "01_Pose/01", "01_Pose/02"})
        EXPECT_NE(data->FindSkin(pose), nullptr) << pose;
    // The names come from the game's own track list, so a track added there without an animation
    // in the rig fails here with no change to this test.
    for (const auto& name : CharacterAnimation::DefaultTracks())
        EXPECT_NE(data->FindAnimation(name), nullptr) << name;
    EXPECT_NE(data->FindAnimation("Idle"), nullptr);
    EXPECT_GT(data->FindAnimation("Idle")->duration, 0);

    std::ifstream in(std::string(PV_SOURCE_DIR) + "/assets/data/data_default.json");
    // With exceptions turned off, a missing or malformed file gives a discarded value, which is
    // not an array. The assert on the next line then reports it instead of an exception ending the
    // test.
    auto catalog = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(catalog.is_array());
    int items = 0;
    for (const auto& cat : catalog) {
        const std::string name = cat["categoryName"];
        // The first two characters of a category name are its number: "02_Hair" gives 2 and
        // "16_Bag" gives 16. A name that doesn't start with a digit would make stoi throw.
        int number = std::stoi(name.substr(0, 2));
        // What remains is 2 and 4 to 17, the categories whose items must each have a skin.
        if (number == 1 || number == 3 || number >= 18)
            continue;  // poses and colours are not item skins
        for (const auto& item : cat["listItem"]) {
            // Skins are looked up as category, slash, item, for example "02_Hair/BobCut01", so
            // renaming an item in the catalog means renaming its skin in the rig too.
            const std::string skin = name + "/" + item["itemName"].get<std::string>();
            const eng::Skin* s = data->FindSkin(skin);
            // The pointer is tested before Empty is called, so an absent skin and one that holds
            // nothing both fail with the skin's name.
            EXPECT_TRUE(s && !s->Empty()) << skin;
            ++items;
        }
    }
    // Guards against a hollow pass: if the filter or the catalog left nothing to visit, the loop
    // would check nothing and still succeed.
    EXPECT_GT(items, 50);
}

// Draws the doll of `skins` on a world canvas and returns the frame.
class RigDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& draw = engine.GetService<eng::DrawSystem>();
        draw.SetRenderer(eng::SdlRenderer::CreateOffscreen(540, 960));
        // The logical size is twice the 540 x 960 target on both axes, so two logical units fall
        // on one captured pixel.
        draw.SetLogicalSize({1080, 1920});
        draw.SetScreenPixels(540, 960);
        auto& assets = engine.GetService<eng::AssetStore>();
        data = eng::SkeletonData::LoadFile(RigPath());
        ASSERT_TRUE(data);
        // The pictures as they ship: on the atlas pages, not the baked pictures they are made of.
        ASSERT_TRUE(assets.AddAtlas(Stage::kDollAtlas));
        // The result is kept, not checked, here; the test that cares compares it with 0. The atlas
        // has to be added first, because this callback asks the asset store for each picture.
        missing = data->ResolvePictures([&](const std::string& p) { return assets.LoadSprite(p); });

        auto* cam = engine.CreateObject("StageCamera");
        cam->AddComponent<eng::Camera>();
        // The doll reaches from about 0 to 11.5 units, as the bounds check further down expects,
        // so a camera at 5.8 looks at its middle.
        cam->SetWorldPosition({0, 5.8f});
        auto* world = engine.CreateObject("Stage");
        world->AddComponent<eng::Canvas>()->mode = eng::CanvasMode::World;
        auto* doll = world->CreateChild("Doll");
        doll->layer = "Character";
        doll->transform.sizeDelta = {0, 0};
        anim = doll->AddComponent<eng::SkeletonAnimation>();
        anim->SetData(data.get());
    }
    // Merges the named skins into one outfit, tints the slots, starts Idle and runs a single
    // frame, then returns that frame's pixels. The doll stays dressed afterwards, so a test can go
    // on to inspect the skeleton or play another animation.
    eng::Pixels Dress(const std::vector<std::string>& skinNames, const std::string& png) {
        eng::Skeleton& sk = anim->GetSkeleton();
        eng::Skin* outfit = sk.CreateSkin("Character");
        // Parts are added in the order given, and a name the rig doesn't have is passed over
        // without failing.
        for (auto& n : skinNames)
            if (const eng::Skin* s = data->FindSkin(n)) outfit->AddSkin(*s);
        sk.SetSkin(outfit);
        // Runs after the new skin is set, so the slots start from their setup state with this
        // outfit on, and before the tints, which are written straight into the slots and must be
        // the last word on colour.
        sk.SetSlotsToSetupPose();
        for (const char* s :
             {"HEAD", "TORSO", "LEG_L", "LEG_R", "SHOULDER_L1", "SHOULDER_R", "FOREARM_L1",
              "FOREARM_R", "HAND_Pose01_01_L1", "HAND_Pose01_01_R", "SHOULDER_L2", "FOREARM_L2",
              "HAND_Pose02_L2", "HAND_Pose02_R", "HAND_Anim01_R"})
            if (auto* slot = sk.FindSlot(s)) slot->color = eng::Color::FromBytes(255, 232, 218);
        // The upper hair gets a darker pink than the lower hair slots in the next loop, so the two
        // hair colours can be told apart in the picture.
        for (const char* s : {"FrontHair_01", "BackHair_01", "Pigtail_01_L", "Pigtail_01_R"})
            if (auto* slot = sk.FindSlot(s)) slot->color = eng::Color::FromBytes(232, 120, 150);
        for (const char* s :
             {"FrontHair_02", "BackHair_02", "Pigtail_02_L", "Pigtail_02_R", "BackHairFront"})
            if (auto* slot = sk.FindSlot(s)) slot->color = eng::Color::FromBytes(250, 180, 200);
        if (auto* slot = sk.FindSlot("Blush")) slot->color = eng::Color::FromBytes(246, 170, 170);
        anim->GetAnimationState().SetAnimation(0, "Idle", true);
        // The clock moves only when told to, so each shot is taken after the same time step. The
        // tick has to come before Capture, as it is what draws the newly dressed doll.
        clock.Advance(1.0 / 60);
        engine.Tick();
        eng::Pixels shot = engine.GetService<eng::DrawSystem>().Capture();
        // The picture is written for a person to look at; no check depends on it.
        eng::image::SavePNG(shot, std::string(PV_TEST_BIN_DIR) + "/" + png);
        return shot;
    }
    eng::ManualClock clock;
    eng::Engine engine{&clock};
    std::unique_ptr<eng::SkeletonData> data;
    eng::SkeletonAnimation* anim = nullptr;
    // Starts at -1 so that a setup which never got as far as resolving the pictures can't be
    // mistaken for one with none missing.
    int missing = -1;
};

TEST_F(RigDraw, EveryPictureIsBakedAndTwoOutfitsDrawDifferently) {
    EXPECT_EQ(missing, 0);
    eng::Pixels a =
        Dress({"01_Pose/01", "02_Hair/BobCut01", "04_Eyebrows/SoftBrow01", "05_Eyes/RoundEyes01",
               "06_Mouth/Smile01", "08_Shirt/Tee01", "11_Pants/Shorts01", "13_Shoes/Sneakers01"},
              "doll_default.png");
    eng::Pixels b = Dress(
        {"01_Pose/02", "02_Hair/TwinTails01", "04_Eyebrows/ArchedBrow01", "05_Eyes/StarEyes01",
         "06_Mouth/OpenSmile01", "07_Dress/Ballgown01", "12_Socks/KneeSocks01",
         "13_Shoes/MaryJane01", "14_HeadAccs/Tiara01", "17_Back/FairyWings01", "16_Bag/Handbag01"},
        "doll_gown.png");
    // The loop below indexes both pictures with the size of the first, so unequal sizes must stop
    // the test.
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    size_t differ = 0;
    // Steps one pixel of four bytes at a time and compares red, green and blue; a difference in
    // alpha alone isn't counted.
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] ||
            a.rgba[i + 2] != b.rgba[i + 2])
            ++differ;
    // For a 540 x 960 capture that is 518,400 pixels, so more than 10,368 of them have to differ.
    EXPECT_GT(differ, a.rgba.size() / 4 / 50);  // more than 2 % of the picture
    // The doll stands on the stage: something is drawn near the centre of the head (8.75 units up).
    eng::Rect bounds = anim->LocalBounds();
    // These bounds belong to the second outfit, the last one put on. The feet may be 0.3 units off
    // the ground line, and the top must lie between 10.5 and 12.5.
    EXPECT_NEAR(bounds.y, 0, 0.3);
    EXPECT_NEAR(bounds.y + bounds.h, 11.5, 1.0);
}

TEST_F(RigDraw, PosesMoveTheArmsAndSwitchTheHands) {
    Dress({"01_Pose/01", "02_Hair/PonyTail01", "05_Eyes/WinkEyes01", "08_Shirt/StripeTee01",
           "10_Skirt/TuTu01"},
          "doll_idle.png");
    eng::Skeleton& sk = anim->GetSkeleton();
    // Records the state before the pose: resting hand shown, open hand hidden. Without it, the
    // checks after the wave couldn't show that the pose made the switch.
    EXPECT_NE(sk.FindSlot("HAND_Pose01_01_R")->attachment, nullptr);
    EXPECT_EQ(sk.FindSlot("HAND_Anim01_R")->attachment, nullptr);
    anim->GetAnimationState().SetAnimation(0, "Pose1", false);
    // Forty frames of 1/60 second are about 0.67 seconds of the pose, by which time the arm must
    // be up.
    for (int i = 0; i < 40; ++i) {
        clock.Advance(1.0 / 60);
        engine.Tick();
    }
    eng::image::SavePNG(engine.GetService<eng::DrawSystem>().Capture(),
                        std::string(PV_TEST_BIN_DIR) + "/doll_pose1.png");
    // The wave: the right hand above the neck, the open hand shown instead of the resting one.
    EXPECT_GT(sk.FindBone("hand_R")->world.ty, sk.FindBone("neck")->world.ty);
    EXPECT_NE(sk.FindSlot("HAND_Anim01_R")->attachment, nullptr);
    EXPECT_EQ(sk.FindSlot("HAND_Pose01_01_R")->attachment, nullptr);
    // Back to idle: the resting hand again.
    anim->GetAnimationState().SetAnimation(0, "Idle", true);
    // A single frame is enough here: the hands must switch back on the first frame of Idle, even
    // if the arm is still on its way down.
    clock.Advance(1.0 / 60);
    engine.Tick();
    EXPECT_NE(sk.FindSlot("HAND_Pose01_01_R")->attachment, nullptr);
    EXPECT_EQ(sk.FindSlot("HAND_Anim01_R")->attachment, nullptr);
}

}  // namespace
