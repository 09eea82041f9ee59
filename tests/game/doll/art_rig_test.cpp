// The drawn doll rig (assets/doll/doll.json, pictures from assets/art/DollArt): it covers the
// catalog and the game's tracks, every picture bakes, the ready-made outfits name only skins and
// colours that exist, and the doll is drawn through the real CharacterController in those
// outfits and in every pose (PNGs in the test folder: art_outfit_*.png, art_pose_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "doll_test_support.h"
#include "engine/assets/asset_store.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_system.h"
#include "engine/render/image_codec.h"
#include "engine/render/sdl_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "game/doll/category_controller.h"
#include "game/doll/character_animation.h"
#include "game/doll/character_controller.h"
#include "game/stage/stage.h"

using namespace pellavine;

namespace {

// Paths are anchored at PV_SOURCE_DIR instead of the working directory, so the rig, the art and
// the outfit list are read straight from the source tree.
std::string Source(const std::string& rel) {
    return std::string(PV_SOURCE_DIR) + "/" + rel;
}

// One outfit per non-empty line. Blank lines are dropped, so an index here can lag behind the line
// number in the text file. If the file cannot be opened the first getline fails and the result is
// empty, which is why the tests check the size before they index into it.
std::vector<std::string> OutfitLines() {
    std::ifstream in(Source("assets/data/DefaultItems.txt"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) lines.push_back(l);
    return lines;
}

// Pixels that differ from the backdrop colour of the capture's first pixel.
size_t Drawn(const eng::Pixels& p) {
    // Compares red, green and blue and ignores alpha. An empty capture skips the loop, so rgba[0]
    // is not read and the count is 0.
    size_t n = 0;
    for (size_t i = 0; i < p.rgba.size(); i += 4)
        if (p.rgba[i] != p.rgba[0] || p.rgba[i + 1] != p.rgba[1] || p.rgba[i + 2] != p.rgba[2]) ++n;
    return n;
}

TEST(ArtRig, CoversTheCatalogTracksAndBlinkOfEveryEyeSkin) {
    auto data = eng::SkeletonData::LoadFile(Source("assets/doll/doll.json"));
    ASSERT_TRUE(data);
    for (const auto* list :
         {&CharacterController::HairUpSlots(), &CharacterController::HairDownSlots(),
          &CharacterController::SkinBaseSlots()})
        for (const std::string& s : *list) EXPECT_NE(data->FindSlot(s), nullptr) << s;
    for (const char* s : {"Blush", "NeckSD", "KNEE_L", "KNEE_R"})
        EXPECT_NE(data->FindSlot(s), nullptr) << s;
    for (const char* pose : {"01_Pose/00", "01_Pose/01", "01_Pose/02"})
        EXPECT_NE(data->FindSkin(pose), nullptr) << pose;
    for (const auto& name : CharacterAnimation::DefaultTracks()) {
        // A missing track has to stop the test here, because the duration is read through this
        // pointer on the next check.
        const eng::Animation* a = data->FindAnimation(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_GT(a->duration, 0) << name;
    }
    const eng::SlotData* eyes = data->FindSlot("EYES");
    ASSERT_NE(eyes, nullptr);
    // Exceptions are turned off for the parse: broken text yields a discarded value, which fails
    // the is_array check below instead of throwing out of the test.
    auto catalog = nlohmann::json::parse(dolltest::ShippedCatalogText(), nullptr, false);
    ASSERT_TRUE(catalog.is_array());
    int items = 0;
    for (const auto& cat : catalog) {
        const std::string name = cat["categoryName"];
        // The number is the two-digit prefix of the category name, so "05_Eyes" gives 5.
        const int number = std::stoi(name.substr(0, 2));
        if (number == 1 || number == 3 || number >= 18) continue;  // poses and colours
        for (const auto& item : cat["listItem"]) {
            const std::string skin = name + "/" + item["itemName"].get<std::string>();
            // A missing or empty skin is reported but does not end the test, so one run lists them
            // all. That is why the blink check below has to test the pointer again.
            const eng::Skin* s = data->FindSkin(skin);
            EXPECT_TRUE(s && !s->Empty()) << skin;
            if (s && number == 5) {  // the idle blink swaps to this picture
                EXPECT_NE(s->GetAttachment(eyes->index, "EYES_Blink"), nullptr) << skin;
            }
            ++items;
        }
    }
    // Keeps the loop from passing on nothing: a catalog whose items were all skipped would
    // otherwise satisfy every check above.
    EXPECT_GT(items, 80);
}

// A stage with the player's doll on the drawn rig and the shipped catalog.
class ArtDoll : public ::testing::Test {
  protected:
    // The order matters: the world and catalog come first, then the renderer, then the atlas, and
    // only then are the rig's pictures resolved, since LoadSprite is expected to find them on the
    // atlas pages. The doll is built last, from data that is already resolved.
    void SetUp() override {
        catalogText = dolltest::ShippedCatalogText();
        world = std::make_unique<dolltest::DollWorld>(&catalogText);
        eng::Engine& engine = *world->engine;
        auto& draw = engine.GetService<eng::DrawSystem>();
        // The offscreen target is half the logical size in both directions (540 of 1080, 960 of
        // 1920), so the picture keeps its proportions.
        draw.SetRenderer(eng::SdlRenderer::CreateOffscreen(540, 960));
        draw.SetLogicalSize({1080, 1920});
        draw.SetScreenPixels(540, 960);
        auto& assets = engine.GetService<eng::AssetStore>();
        data = eng::SkeletonData::LoadFile(Source("assets/doll/doll.json"));
        ASSERT_TRUE(data);
        // The pictures as they ship: on the atlas pages, not the baked pictures they are made of.
        ASSERT_TRUE(assets.AddAtlas(Stage::kDollAtlas));
        missing = data->ResolvePictures([&](const std::string& p) { return assets.LoadSprite(p); });

        auto* cam = engine.CreateObject("StageCamera");
        cam->AddComponent<eng::Camera>();
        cam->SetWorldPosition({0, 5.8f});
        auto* stage = engine.CreateObject("Stage");
        stage->AddComponent<eng::Canvas>()->mode = eng::CanvasMode::World;
        auto* o = stage->CreateChild("Doll");
        o->layer = "Character";
        o->transform.sizeDelta = {0, 0};
        skeleton = o->AddComponent<eng::SkeletonAnimation>();
        // The rig is set before the CharacterController joins the same object, so the skeleton
        // already has its bones and slots when the controller starts to work with it.
        skeleton->SetData(data.get());
        doll = o->AddComponent<CharacterController>();
        world->Frame();
        world->Frame();
    }
    // Advances the world by the given number of frames, then captures and saves. With frames = 0
    // it captures the current state without moving time on. The PNG is written whether or not the
    // checks that follow succeed, so it can be looked at after a failure.
    eng::Pixels Shot(const std::string& png, int frames = 2) {
        for (int i = 0; i < frames; ++i) world->Frame();
        eng::Pixels shot = world->engine->GetService<eng::DrawSystem>().Capture();
        eng::image::SavePNG(shot, std::string(PV_TEST_BIN_DIR) + "/" + png);
        return shot;
    }
    // Declared before the world and so destroyed after it: the pointer passed to DollWorld stays
    // valid for the whole life of the world.
    std::string catalogText;
    std::unique_ptr<dolltest::DollWorld> world;
    std::unique_ptr<eng::SkeletonData> data;
    eng::SkeletonAnimation* skeleton = nullptr;
    CharacterController* doll = nullptr;
    // Holds the result of ResolvePictures. It starts at -1 so that the expected 0 cannot come from
    // a call that did not happen.
    int missing = -1;
};

// Every hair style frames the face its own way: no two styles draw the same fringe picture.
TEST(ArtRig, EveryHairStyleHasAFringeOfItsOwn) {
    std::ifstream in(Source("assets/doll/doll.json"));
    const auto rig = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(rig.is_object());
    std::map<std::string, std::string> fringeOf;  // picture text -> hair style
    int styles = 0;
    for (const auto& skin : rig["skins"]) {
        const std::string name = skin.value("name", "");
        // rfind with position 0 can match only at the start, so this is a prefix test.
        if (name.rfind("02_Hair/", 0) != 0) continue;
        ++styles;
        const auto& att = skin["attachments"]["FrontHair_01"]["FrontHair_01"];
        ASSERT_TRUE(att.is_object()) << name << " has no fringe";
        // Fringes are compared by the text of their SVG files, not by path, so a copied file under
        // a new name still counts as the same picture.
        std::ifstream svg(Source("assets/art/" + att.value("path", "") + ".svg"));
        std::stringstream text;
        text << svg.rdbuf();
        // A file that cannot be read gives empty text. Without this stop, two missing files would
        // be reported as two styles sharing a fringe.
        ASSERT_FALSE(text.str().empty()) << name;
        // emplace leaves an existing entry alone, so on a repeat the iterator points at the
        // earlier style and the message can name both.
        auto [it, fresh] = fringeOf.emplace(text.str(), name);
        EXPECT_TRUE(fresh) << name << " draws the same fringe as " << it->second;
    }
    EXPECT_GT(styles, 1);
}

TEST_F(ArtDoll, EveryPictureIsBakedAndEveryReadyMadeOutfitDresses) {
    EXPECT_EQ(missing, 0);
    const std::vector<std::string> lines = OutfitLines();
    ASSERT_GE(lines.size(), 10u);
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::vector<std::string> slots = SplitOutfit(lines[n]);
        ASSERT_EQ(slots.size(), 20u) << lines[n];
        // Entry i belongs to category number i + 1, and the loop starts at 1 to leave out the pose
        // entry. Index 17 is the skin colour and 18 and 19 are hair colours. These three are
        // looked up in the catalog by item name, because they are colours and not skins of the
        // rig.
        for (size_t i = 1; i < slots.size(); ++i) {
            const std::string& s = slots[i];
            if (s == "default") continue;
            const std::string cat = s.substr(0, s.find('/'));
            const std::string item = s.substr(s.find('/') + 1);
            if (i == 17)
                EXPECT_NE(CategoryController::GetItemData("18_SkinColor", item), nullptr) << s;
            else if (i >= 18)
                EXPECT_NE(CategoryController::GetItemData("03_HairColor", item), nullptr) << s;
            else
                EXPECT_NE(data->FindSkin(s), nullptr) << "line " << n + 1 << ": " << s;
            EXPECT_EQ(std::stoi(cat.substr(0, 2)), static_cast<int>(i) + 1) << s;
        }
        doll->QuickSetItem(lines[n]);
        EXPECT_EQ(doll->GetDataAllItem(), lines[n]) << "the pose entry follows the dress";
        eng::Pixels shot = Shot("art_outfit_" + std::to_string(n + 1) + ".png", 20);
        // More than a tenth of the pixels must differ from the backdrop; for a 540 by 960 capture
        // that is more than 51840.
        EXPECT_GT(Drawn(shot), shot.rgba.size() / 4 / 10) << lines[n];
    }
}

TEST_F(ArtDoll, PosesRaiseTheRightHandAndReturnToIdle) {
    const std::vector<std::string> lines = OutfitLines();
    ASSERT_FALSE(lines.empty());
    doll->QuickSetItem(lines[0]);
    eng::Skeleton& sk = skeleton->GetSkeleton();
    // Copied by value before any pose starts, so the later hand checks measure against one fixed
    // height even while the neck bone moves.
    const float neck = sk.FindBone("neck")->world.ty;
    for (int p = 1; p <= 3; ++p) {
        doll->ChangeAnimation(p, false, false);
        Shot("art_pose_" + std::to_string(p) + ".png", 50);
        EXPECT_GT(sk.FindBone("hand_R")->world.ty, neck) << "pose " << p;
        EXPECT_EQ(sk.FindSlot("HAND_Pose01_01_R")->attachment, nullptr) << "pose " << p;
    }
    // Sleeves of a shirt and a jacket follow the raised arm (looked at in the PNGs).
    if (lines.size() > 10) {
        doll->QuickSetItem(lines[10]);
        for (int p = 1; p <= 3; ++p) {
            doll->ChangeAnimation(p, false, false);
            Shot("art_pose_jacket_" + std::to_string(p) + ".png", 50);
        }
        doll->QuickSetItem(lines[0]);
    }
    // The second form goes back to rest and, with back-to-idle, to the idle loop.
    doll->ChangeAnimation(1, true, false);
    Shot("art_pose_1b.png", 200);
    EXPECT_LT(sk.FindBone("hand_R")->world.ty, neck);
    EXPECT_NE(sk.FindSlot("HAND_Pose01_01_R")->attachment, nullptr);
    // A dress of the second body pose: the left hand on the hip, drawn from that pose's skin.
    std::vector<std::string> slots = SplitOutfit(lines[0]);
    // Index 6 is category 7, the dress. Indices 7 to 10 (shirt, jacket, skirt, pants) are cleared
    // so that the outfit wears the gown in their place.
    slots[6] = "07_Dress/Ballgown01";
    for (int i : {7, 8, 9, 10}) slots[i] = "default";
    std::string gown;
    for (size_t i = 0; i < slots.size(); ++i) gown += (i ? "," : "") + slots[i];
    doll->QuickSetItem(gown);
    Shot("art_pose2_idle.png", 30);
    EXPECT_NE(sk.FindSlot("SHOULDER_L2")->attachment, nullptr);
    EXPECT_EQ(sk.FindSlot("SHOULDER_L1")->attachment, nullptr);
    doll->ChangeAnimation(3, false, false);
    Shot("art_pose2_peace.png", 50);
}

TEST_F(ArtDoll, IdleBlinksAndBreathes) {
    const std::vector<std::string> lines = OutfitLines();
    ASSERT_FALSE(lines.empty());
    doll->QuickSetItem(lines[0]);  // starts the idle loop
    eng::Skeleton& sk = skeleton->GetSkeleton();
    const eng::Slot* eyes = sk.FindSlot("EYES");
    ASSERT_NE(eyes, nullptr);
    // Index 4 of the outfit is category 5, the eyes.
    const eng::Skin* eyeSkin = data->FindSkin(SplitOutfit(lines[0])[4]);
    ASSERT_NE(eyeSkin, nullptr);
    // Both pictures come from the skin the doll wears, so the loop can tell open from shut by
    // comparing pointers with the slot's current attachment.
    const eng::Attachment* open = eyeSkin->GetAttachment(eyes->Index(), "EYES");
    const eng::Attachment* shut = eyeSkin->GetAttachment(eyes->Index(), "EYES_Blink");
    ASSERT_TRUE(open && shut);
    const float top = sk.FindBone("head")->world.ty;
    bool blinked = false, reopened = false;
    float highest = top;
    for (int f = 0; f < 200; ++f) {  // 3.3 s: one loop of the idle
        world->Frame();
        if (eyes->attachment == shut) blinked = true;
        // Open eyes count only after a blink was seen; otherwise the first frame would already
        // satisfy the check.
        if (blinked && eyes->attachment == open) reopened = true;
        highest = std::max(highest, sk.FindBone("head")->world.ty);
        // Zero frames, so taking the picture does not advance the loop that is being measured.
        if (eyes->attachment == shut && f > 120 && f < 150) Shot("art_blink.png", 0);
    }
    EXPECT_TRUE(blinked);
    EXPECT_TRUE(reopened);
    EXPECT_GT(highest, top + 0.01f);  // the breath lifts the head
}

}  // namespace
