// The doll's outfit: exclusions, removal, pose rule, colours, default / random / quick set /
// reload / save, worn items, and outfits that do not read.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "doll_test_support.h"
#include "game/doll/category_json.h"
#include "game/doll/character_effect.h"

using namespace pellavine;

using namespace dolltest;

namespace {

// Each test gets its own world with the shipped catalogue and one doll that has run its first
// frame. The world is given a pointer to the catalogue text, so shipped is declared before w and
// outlives it, and doll points into that world.
class DollTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shipped = ShippedCatalogText();
        w = std::make_unique<DollWorld>(&shipped);
        doll = w->AddDoll();
        w->Frame();  // Start: default outfit, rebuild, idle
    }
    // Slots count from 0 and category numbers from 1, so "07_Dress" lives in slot 6. at() throws
    // on a short outfit instead of reading past its end.
    const std::string& Slot(int i) const { return doll->combinedSkins.at(i); }
    // Reads the expected colour from the catalogue, so the tests hold when colours are edited
    // there. The item must exist, because the lookup result is dereferenced at once; i picks one
    // of its colour texts.
    eng::Color ColorOf(const std::string& category, const std::string& item, size_t i = 0) const {
        eng::Color c;
        EXPECT_TRUE(
            ParseColorText(CategoryController::GetItemData(category, item)->colorData.at(i), c));
        return c;
    }

    std::string shipped;
    std::unique_ptr<DollWorld> w;
    CharacterController* doll = nullptr;
};

using CC = CharacterController;

std::string Join(const std::vector<std::string>& slots) {
    std::string t;
    for (size_t i = 0; i < slots.size(); ++i) t += (i ? "," : "") + slots[i];
    return t;
}

}  // namespace

TEST_F(DollTest, StartsInTheDefaultOutfitAndShowsIt) {
    EXPECT_EQ(doll->combinedSkins.size(), 20u);
    EXPECT_EQ(
        doll->GetDataAllItem(),
        "01_Pose/01,02_Hair/BobCut01,default,04_Eyebrows/SoftBrow01,05_Eyes/RoundEyes01,06_Mouth/"
        "Smile01,"
        "default,08_Shirt/Tee01,default,default,11_Pants/Shorts01,default,13_Shoes/"
        "Sneakers01,default,"
        "default,default,default,18_SkinColor/Skin01,19_HairUpColor/00_L,20_HairDownColor/00_R");
    EXPECT_EQ(w->Shown("08_Shirt"), "08_Shirt/Tee01");
    EXPECT_EQ(w->Shown("11_Pants"), "11_Pants/Shorts01");
    EXPECT_EQ(w->Shown("07_Dress"), "");
    EXPECT_EQ(w->Shown("BODY"), "01_Pose/01");
    // The default text itself says pose 00; the rebuild rewrites it.
    EXPECT_EQ(SplitOutfit(CC::GetDataDefault())[0], "01_Pose/00");
    ASSERT_NE(w->dollSkeleton->GetAnimationState().GetCurrent(0), nullptr);
    EXPECT_EQ(w->dollSkeleton->GetAnimationState().GetCurrent(0)->AnimationName(), "Idle");
}

// A dress excludes the four other garments, and skirt and pants exclude each other, while a jacket
// goes with a shirt. When a garment pushes the dress out, the gaps it leaves are filled: a jacket
// brings Tee01 and Shorts01, but a skirt brings Tee01 alone since it is itself the bottom.
TEST_F(DollTest, GarmentsExcludeEachOtherAsTheTableSays) {
    const std::string dress = "07_Dress/Sundress01", shirt = "08_Shirt/Blouse01",
                      jacket = "09_Jacket/Blazer01", skirt = "10_Skirt/TuTu01",
                      pants = "11_Pants/Jeans01", tee = "08_Shirt/Tee01",
                      shorts = "11_Pants/Shorts01", D = "default";
    struct Case {
        const char* what;
        std::vector<std::string> putOn;           // in order, from the default outfit
        std::array<std::string, 5> dressToPants;  // slots 6, 7, 8, 9, 10 afterwards
    } cases[] = {
        {"dress clears top and bottom", {jacket, skirt, dress}, {dress, D, D, D, D}},
        {"shirt over a dress brings the default pants", {dress, shirt}, {D, shirt, D, D, shorts}},
        {"jacket over a dress brings both defaults", {dress, jacket}, {D, tee, jacket, D, shorts}},
        {"skirt over a dress: default shirt, no pants", {dress, skirt}, {D, tee, D, skirt, D}},
        {"pants over a dress: default shirt", {dress, pants}, {D, tee, D, D, pants}},
        {"skirt removes the pants", {skirt}, {D, tee, D, skirt, D}},
        {"pants remove the skirt", {skirt, pants}, {D, tee, D, D, pants}},
        {"shirt without a dress keeps the bottom", {skirt, shirt}, {D, shirt, D, skirt, D}},
        {"jacket keeps the shirt", {shirt, jacket}, {D, shirt, jacket, D, shorts}},
    };
    for (const Case& c : cases) {
        // Rows are independent of each other thanks to the reset, but the order inside a row
        // counts, as each item is judged against what is worn by then. Slot 6 is compared with
        // element 0 of the row's array, slot 10 with element 4.
        doll->ResetItem();
        for (const std::string& item : c.putOn) doll->AddItem(item);
        for (int s = 6; s <= 10; ++s)
            EXPECT_EQ(Slot(s), c.dressToPants[s - 6]) << c.what << ", slot " << s;
    }
    // What the doll shows follows the outfit.
    doll->ResetItem();
    doll->AddItem(dress);
    EXPECT_EQ(w->Shown("07_Dress"), dress);
    EXPECT_EQ(w->Shown("08_Shirt"), "");
    EXPECT_EQ(w->Shown("11_Pants"), "");
}

TEST_F(DollTest, ChangeItemRoutesColoursToTheirSlots) {
    ItemData up = *CategoryController::GetItemData("03_HairColor", "03_L");
    ItemData down = *CategoryController::GetItemData("03_HairColor", "05_R");
    doll->ChangeItem(up);
    doll->ChangeItem(down);
    EXPECT_EQ(Slot(18), "19_HairUpColor/03_L");
    EXPECT_EQ(Slot(19), "20_HairDownColor/05_R");
    EXPECT_EQ(Slot(2), "default");  // the hair-colour category's own slot stays out of it
    // The name still ends in _L, yet with posCell NONE the outfit stays the same: the slot is
    // chosen by posCell, LEFT for 18 and RIGHT for 19, and not by the name.
    ItemData none = up;
    none.itemName = "04_L";
    none.posCell = POSITION_CELL::NONE;
    std::string before = doll->GetDataAllItem();
    doll->ChangeItem(none);
    EXPECT_EQ(doll->GetDataAllItem(), before);

    doll->ChangeItem(*CategoryController::GetItemData("18_SkinColor", "Skin04"));
    EXPECT_EQ(Slot(17), "18_SkinColor/Skin04");
    doll->ChangeItem(*CategoryController::GetItemData("02_Hair", "TwinTails01"));
    EXPECT_EQ(Slot(1), "02_Hair/TwinTails01");
    EXPECT_EQ(w->Shown("02_Hair"), "02_Hair/TwinTails01");
}

TEST_F(DollTest, TakingOffSkirtDressAndColoursPutsTheDefaultsBack) {
    ItemData skirt("TuTu01", "10_Skirt"), dress("Ballgown01", "07_Dress");
    // Putting on the skirt empties slot 10. Taking it off writes the default pants into slot 9,
    // where the skirt was, so a slot can hold an item of another category and code must not infer
    // the category from the slot number.
    doll->AddItem(skirt.GetSkinName());
    doll->RemoveItem(skirt);
    EXPECT_EQ(Slot(9), "11_Pants/Shorts01");  // default pants in the skirt's place
    EXPECT_EQ(Slot(10), "default");
    EXPECT_EQ(w->Shown("11_Pants"), "11_Pants/Shorts01");  // drawn from the skirt's slot
    EXPECT_EQ(w->Shown("10_Skirt"), "");

    doll->ResetItem();
    doll->AddItem(dress.GetSkinName());
    doll->AddItem("08_Shirt/Blouse01");
    // The second dress clears the blouse, and taking the dress off brings Tee01 rather than the
    // blouse: removal falls back to the default outfit and remembers nothing worn earlier.
    doll->AddItem(dress.GetSkinName());
    EXPECT_EQ(Slot(7), "default");
    doll->RemoveItem(dress);
    EXPECT_EQ(Slot(7), "08_Shirt/Tee01");
    EXPECT_EQ(Slot(6), "11_Pants/Shorts01");  // default pants in the dress's place
    EXPECT_EQ(Slot(0), "01_Pose/01");

    ItemData glasses("RoundGlasses01", "15_Glasses");  // no default: empty
    doll->AddItem(glasses.GetSkinName());
    doll->RemoveItem(glasses);
    EXPECT_EQ(Slot(14), "default");

    doll->ChangeItem(*CategoryController::GetItemData("03_HairColor", "03_L"));
    doll->ChangeItem(*CategoryController::GetItemData("03_HairColor", "03_R"));
    doll->RemoveItem(*CategoryController::GetItemData("03_HairColor", "03_L"));
    EXPECT_EQ(Slot(18), "19_HairUpColor/00_L");
    EXPECT_EQ(Slot(19), "20_HairDownColor/03_R");
    doll->RemoveItem(*CategoryController::GetItemData("03_HairColor", "03_R"));
    EXPECT_EQ(Slot(19), "20_HairDownColor/00_R");
}

TEST_F(DollTest, WideDressesTakeTheSecondPose) {
    for (const std::string& wide : CC::DefaultPoseExceptions()) {
        // A misspelt exception would match no dress in the catalogue and so have no effect, which
        // the pose checks below could not reveal, as the pose follows the text of the entry.
        ASSERT_NE(CategoryController::GetItemData("07_Dress", wide), nullptr)
            << wide << " is not one of our dresses";
        doll->AddItem("07_Dress/" + wide);
        EXPECT_EQ(Slot(0), "01_Pose/02") << wide;
        EXPECT_EQ(w->Shown("BODY"), "01_Pose/02") << wide;
    }
    doll->AddItem("07_Dress/Sundress01");
    EXPECT_EQ(Slot(0), "01_Pose/01");
    EXPECT_EQ(w->Shown("BODY"), "01_Pose/01");
    // Entries are fragments of the dress entry.
    doll->listPoseException = {"Sun"};
    // The pose is decided during the rebuild, so a changed list counts from the next OnChangeSkin.
    // "Sun" is found inside "07_Dress/Sundress01", which turns pose 01 into 02.
    doll->OnChangeSkin();
    EXPECT_EQ(Slot(0), "01_Pose/02");
}

// A skin colour item carries two colours: text 0 goes to parts such as HEAD and LEG_R, text 1 to
// Blush and KNEE_L. Upper hair is coloured from slot 18 and lower hair from slot 19.
TEST_F(DollTest, ColoursComeFromTheRightSlotsAndAnUnknownSkinKeepsTheSetupColours) {
    EXPECT_EQ(w->SlotColor("HEAD"), ColorOf("18_SkinColor", "Skin01", 0));
    EXPECT_EQ(w->SlotColor("LEG_R"), ColorOf("18_SkinColor", "Skin01", 0));
    EXPECT_EQ(w->SlotColor("Blush"), ColorOf("18_SkinColor", "Skin01", 1));
    EXPECT_EQ(w->SlotColor("KNEE_L"), ColorOf("18_SkinColor", "Skin01", 1));
    EXPECT_EQ(w->SlotColor("FrontHair_01"), ColorOf("03_HairColor", "00_L"));
    EXPECT_EQ(w->SlotColor("Pigtail_Front_01_L"), ColorOf("03_HairColor", "00_L"));
    EXPECT_EQ(w->SlotColor("FrontHair_02"), ColorOf("03_HairColor", "00_R"));
    EXPECT_EQ(w->SlotColor("BackHairFront"), ColorOf("03_HairColor", "00_R"));

    // Hair colours are looked up in the hair-colour category whichever part they are worn on.
    std::vector<std::string> slots = doll->combinedSkins;
    slots[17] = "18_SkinColor/Skin05";
    // An _R colour in the upper-hair slot still colours the upper hair, because the slot decides
    // the part and the item name just finds the colour: this entry becomes a lookup of 07_R in
    // 03_HairColor.
    slots[18] = "19_HairUpColor/07_R";
    slots[19] = "20_HairDownColor/  02_L ";  // trimmed lookup
    doll->QuickSetItem(Join(slots));
    EXPECT_EQ(w->SlotColor("TORSO"), ColorOf("18_SkinColor", "Skin05", 0));
    EXPECT_EQ(w->SlotColor("NeckSD"), ColorOf("18_SkinColor", "Skin05", 1));
    EXPECT_EQ(w->SlotColor("BackHair_01"), ColorOf("03_HairColor", "07_R"));
    EXPECT_EQ(w->SlotColor("Pigtail_02_L"), ColorOf("03_HairColor", "02_L"));

    // Unknown skin colour, "default" colour slots: the skeleton's setup colours.
    slots[17] = "18_SkinColor/NotInTheCatalog";
    // The previous outfit had coloured these parts, so a rebuild that merely skipped an unknown
    // colour would leave Skin05 and 07_R showing. The setup colours have to be put back.
    slots[18] = "default";
    slots[19] = "20_HairDownColor";  // no item part
    doll->QuickSetItem(Join(slots));
    for (const char* s : {"HEAD", "Blush", "FrontHair_01", "FrontHair_02"})
        EXPECT_EQ(w->SlotColor(s), kSetupColor) << s;

    doll->ChangeColorHairUp("10,20,30,255");
    EXPECT_EQ(w->SlotColor("Pigtail_01_R"), eng::Color::FromBytes(10, 20, 30));
    doll->ChangeColorSkinSD(eng::Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(w->SlotColor("KNEES"), eng::Color(0.1f, 0.2f, 0.3f, 1));
    doll->ChangeColorItem("NoSuchSlot", eng::Color::Black());  // skipped
    doll->ChangeColorSkinBase("not a colour");                 // logged, nothing changes
    EXPECT_EQ(w->SlotColor("HEAD"), kSetupColor);
}

TEST_F(DollTest, AttachmentTintWaitsForTheEndOfTheFrame) {
    eng::Skeleton& sk = w->dollSkeleton->GetSkeleton();
    const eng::Attachment* shirt = sk.FindSlot("08_Shirt")->attachment;
    ASSERT_NE(shirt, nullptr);
    const eng::Color red(1, 0, 0, 1);
    doll->StartRoutine(doll->ChangeColorItemProgress("08_Shirt", red));
    // StartRoutine returns before the tint is set, so a caller that needs the colour must let a
    // frame pass. The tint is read by attachment, not by slot.
    EXPECT_NE(sk.AttachmentColor(shirt), red);
    w->Frame();
    EXPECT_EQ(sk.AttachmentColor(shirt), red);
}

TEST_F(DollTest, RandomOutfitsHaveThirtySlotsNoDressAndSkirtXorPants) {
    doll->Random().seed(7);
    int skirts = 0, pants = 0;
    for (int i = 0; i < 200; ++i) {
        doll->RandomAllItem();
        ASSERT_EQ(doll->combinedSkins.size(), 30u);
        EXPECT_EQ(doll->test.size(), 30u);
        EXPECT_EQ(doll->test[0], "01_Pose/00");  // as drawn; the rebuild rewrites slot 0
        EXPECT_EQ(Slot(0), "01_Pose/01");
        EXPECT_EQ(Slot(6), "default");
        EXPECT_EQ(Slot(2), "default");
        bool skirt = Slot(9) != "default", pant = Slot(10) != "default";
        EXPECT_NE(skirt, pant) << doll->GetDataAllItem();
        skirts += skirt;
        pants += pant;
        for (int s = 20; s < 30; ++s) EXPECT_EQ(Slot(s), "default");
        // The offsets are the lengths of "19_HairUpColor/" (15) and "20_HairDownColor/" (17),
        // leaving the bare item name. A slot holding "default" has 7 characters, so substr would
        // throw and fail the test.
        auto up = CategoryController::GetItemData("03_HairColor", Slot(18).substr(15));
        auto down = CategoryController::GetItemData("03_HairColor", Slot(19).substr(17));
        ASSERT_TRUE(up && down) << Slot(18) << " " << Slot(19);
        EXPECT_NE(up->posCell, down->posCell);
        EXPECT_EQ(Slot(18).rfind("19_HairUpColor/", 0), 0u);
        // Category number 18 and list position 17 mean the same category, skin colour. Random
        // outfits draw from its first four items; without a default item the list stays empty and
        // the check below fails.
        const auto& skins = CategoryController::GetItemDefault(18)
                                ? CategoryController::CategoryData()[17].listItem
                                : std::vector<ItemData>{};
        bool firstFour = false;
        for (size_t k = 0; k < 4 && k < skins.size(); ++k)
            firstFour |= Slot(17) == skins[k].GetSkinName();
        EXPECT_TRUE(firstFour) << Slot(17);
    }
    // Each outfit has exactly one of the two, so the counts add up to 200, and over 50 of each
    // shows that both are drawn often. The fixed seed keeps the result repeatable.
    EXPECT_GT(skirts, 50);
    EXPECT_GT(pants, 50);
    // A random outfit saves and loads back as it is.
    std::string text = doll->GetDataAllItem();
    // The reset makes sure that the match comes from the text and not from slots left over. Pose
    // 01 in the text survives because the rebuild works it out again.
    doll->ResetItem();
    doll->QuickSetItem(text);
    EXPECT_EQ(doll->GetDataAllItem(), text);
}

// Both hair colours are LEFT, so drawing again until a RIGHT one turns up would never end.
// Categories that are absent or empty must still leave 30 slots.
TEST(DollRandom, HairColoursOfOneKindOnlyDoNotHang) {
    std::string text = CatalogText({
        {"01_Pose", {{"00"}}},
        {"03_HairColor",
         {{"00_L", 0, false, {"1,2,3,255"}, "LEFT"}, {"01_L", 0, false, {"4,5,6,255"}, "LEFT"}}},
        {"10_Skirt", {}},
    });
    DollWorld w(&text);
    CharacterController* doll = w.AddDoll();
    w.Frame();
    doll->RandomAllItem();
    ASSERT_EQ(doll->combinedSkins.size(), 30u);
    EXPECT_EQ(doll->combinedSkins[18].rfind("19_HairUpColor/0", 0), 0u);
    EXPECT_EQ(doll->combinedSkins[19], "default");  // no lower-hair colour to draw
}

TEST_F(DollTest, OutfitsShorterThanSevenSlotsLeaveTheLookAsItIs) {
    doll->AddItem("07_Dress/StarIdol01");
    const std::string before = doll->GetDataAllItem();
    for (const char* text :
         {"", "default", "01_Pose/00,02_Hair/PonyTail01,default,default,default,default"}) {
        doll->QuickSetItem(text);
        EXPECT_EQ(doll->GetDataAllItem(), before) << text;
        EXPECT_EQ(w->Shown("07_Dress"), "07_Dress/StarIdol01") << text;
    }
    // The rebuild itself refuses before touching the skeleton.
    doll->combinedSkins.resize(6);
    EXPECT_FALSE(doll->OnChangeSkin());
    EXPECT_EQ(w->Shown("07_Dress"), "07_Dress/StarIdol01");
    // Seven slots is enough: the rest is padded with empty slots.
    doll->QuickSetItem(
        "01_Pose/00,02_Hair/PonyTail01,default,default,default,default,07_Dress/Ballgown01");
    EXPECT_EQ(doll->combinedSkins.size(), 20u);
    EXPECT_EQ(w->Shown("07_Dress"), "07_Dress/Ballgown01");
    EXPECT_EQ(w->Shown("BODY"), "01_Pose/02");
}

TEST_F(DollTest, SaveReloadResetAndStartWithTheStoredOutfit) {
    doll->AddItem("07_Dress/CherryBlossom01");
    doll->SaveDataMain();
    const std::string saved = w->db->GetItemCharacter();
    EXPECT_EQ(std::count(saved.begin(), saved.end(), ','), 19);
    doll->ResetItem();
    std::vector<std::string> expected = SplitOutfit(CC::GetDataDefault());
    expected[0] = "01_Pose/01";  // rewritten by the rebuild
    EXPECT_EQ(doll->GetDataAllItem(), Join(expected));
    // ResetItem changed what is worn but not the stored text, so the saved dress comes back.
    doll->ReloadItem();
    EXPECT_EQ(doll->GetDataAllItem(), saved);

    // A 30-slot stored outfit loads; the player's doll starts in it.
    doll->RandomAllItem();
    doll->SaveDataMain();
    const std::string random = w->db->GetItemCharacter();
    CharacterController* player = w->AddDoll(/*isGetDataMain=*/true);
    w->Frame();
    EXPECT_EQ(player->GetDataAllItem(), random);

    // An outfit put on before the first frame is not replaced by the start.
    CharacterController* early = w->AddDoll(/*isGetDataMain=*/true);
    early->QuickSetItem(saved);
    w->Frame();
    EXPECT_EQ(early->GetDataAllItem(), saved);

    // Nothing usable stored: the default outfit.
    w->db->SetItemCharacter("02_Hair/BobCut01,default");
    // The stored text has two slots, below the minimum of seven. Unlike QuickSetItem, which then
    // keeps what is worn, ReloadItem goes to the default outfit; the dress is put on first to make
    // that change visible.
    player->AddItem("07_Dress/Sundress01");
    player->ReloadItem();
    EXPECT_EQ(player->combinedSkins[6], "default");
    EXPECT_EQ(player->combinedSkins[7], "08_Shirt/Tee01");
    w->db->SetItemCharacter("");
    player->AddItem("07_Dress/Sundress01");
    player->ReloadItem();
    EXPECT_EQ(player->combinedSkins[6], "default");
}

TEST_F(DollTest, WornItemsPerCategory) {
    // One category can be worn in two slots: the result lists slot 18 first, then slot 19. The
    // shirt gives one item, and the empty jacket slot gives none.
    auto hair = doll->GetItemUse("03_HairColor");
    ASSERT_EQ(hair.size(), 2u);
    EXPECT_EQ(hair[0]->itemName, "00_L");
    EXPECT_EQ(hair[0]->posCell, POSITION_CELL::LEFT);
    EXPECT_EQ(hair[1]->itemName, "00_R");
    EXPECT_EQ(hair[1]->posCell, POSITION_CELL::RIGHT);
    auto shirt = doll->GetItemUse("08_Shirt");
    ASSERT_EQ(shirt.size(), 1u);
    EXPECT_EQ(shirt[0]->itemName, "Tee01");
    EXPECT_TRUE(doll->GetItemUse("09_Jacket").empty());
    EXPECT_TRUE(doll->GetItemUse("NotACategory").empty());
    EXPECT_TRUE(doll->GetItemUse("99_Far").empty());
    // A skin name that the catalog does not hold: nothing.
    doll->AddItem("05_Eyes/Unknown01");
    EXPECT_TRUE(doll->GetItemUse("05_Eyes").empty());
}

TEST_F(DollTest, BadItemsAndSkinsChangeNothing) {
    const std::string before = doll->GetDataAllItem();
    doll->AddItem("default");
    doll->AddItem("Hair/BobCut01");
    doll->AddItem("99_Far/Away");
    doll->AddItem("25_Spare/Thing");  // only random outfits have slot 24
    doll->ChangeItem(ItemData("X", "NoNumber"));
    doll->RemoveItem(ItemData("X", "NoNumber"));
    EXPECT_EQ(doll->GetDataAllItem(), before);
    // A skin the rig lacks is skipped, the rest still shows.
    doll->AddItem("02_Hair/NotInTheRig01");
    EXPECT_EQ(w->Shown("02_Hair"), "");
    EXPECT_EQ(w->Shown("08_Shirt"), "08_Shirt/Tee01");
}

TEST(DollWithoutRig, OperationsKeepTheOutfitAndDoNotCrash) {
    std::string text = ShippedCatalogText();
    DollWorld w(&text);
    // The component sits on an object without a skeleton. The outfit is kept as data and changes
    // as usual; OnChangeSkin returns false, and the last three calls have to get by without a rig.
    CharacterController* doll = w.engine->CreateObject("Bare")->AddComponent<CharacterController>();
    w.Frame();
    EXPECT_EQ(doll->combinedSkins.size(), 20u);
    doll->AddItem("07_Dress/Sundress01");
    EXPECT_EQ(doll->combinedSkins[6], "07_Dress/Sundress01");
    EXPECT_FALSE(doll->OnChangeSkin());
    doll->RandomAllItem();
    doll->ChangeColorHairUp("1,2,3,4");
    doll->ChangeAnimation(1, true, false);
}

// Fuzz: mutated outfit strings and item names never crash the doll, and it can always be reset.
TEST_F(DollTest, MutatedOutfitStringsNeverBreakTheDoll) {
    eng::log::SetStderrLevel(eng::LogLevel::Error);
    LogLines quiet;
    // A fixed starting value gives the same mutations on each run. It must not be 0, since shifts
    // and xors of 0 stay 0.
    uint64_t s = 0x2545F4914F6CDD1Dull;
    auto next = [&] {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<uint32_t>(s);
    };
    doll->Random().seed(11);
    // A random outfit has 30 slots, so the mutations also reach those past the usual 20.
    doll->RandomAllItem();
    const std::string seed = doll->GetDataAllItem();
    static const char* pieces[] = {
        ",", "/", "_",    "default", "07_Dress/Ballgown01", "18_SkinColor/", "19_",
        "2", "",  "\xff", "99_X/Y",  "03_HairColor/00_L",   ",,,,,,,,"};
    for (int i = 0; i < 3000; ++i) {
        std::string text = seed;
        for (int e = 0, n = 1 + next() % 5; e < n; ++e) {
            // An empty text would make this a modulo by zero. Position 0 is valid for erase and
            // insert even then, and erase stops at the end of the text when asked for more.
            size_t at = text.empty() ? 0 : next() % text.size();
            switch (next() % 4) {
                case 0:
                    text.erase(at, next() % 30);
                    break;
                case 1:
                    text.insert(at, pieces[next() % std::size(pieces)]);
                    break;
                case 2:
                    if (!text.empty()) text[at] = static_cast<char>(next());
                    break;
                case 3:
                    text = text.substr(0, at);
                    break;
            }
        }
        doll->QuickSetItem(text);
        // A text is either refused, leaving the outfit alone, or padded, so the size stays at 20
        // or more. The lines below need SplitOutfit to give at least one part, even for an empty
        // text.
        ASSERT_GE(doll->combinedSkins.size(), 20u);
        auto parts = SplitOutfit(text);
        doll->AddItem(parts[next() % parts.size()]);
        ItemData bogus(parts[next() % parts.size()], parts[next() % parts.size()]);
        bogus.posCell = static_cast<POSITION_CELL>(next() % 3);
        doll->ChangeItem(bogus);
        doll->RemoveItem(bogus);
        (void)doll->GetItemUse(bogus.categoryName);
    }
    eng::log::SetStderrLevel(eng::LogLevel::Info);
    doll->ResetItem();
    EXPECT_EQ(w->Shown("08_Shirt"), "08_Shirt/Tee01");
    EXPECT_EQ(w->Shown("BODY"), "01_Pose/01");
}

TEST(DollEffects, EachCategoryPlaysItsEffect) {
    using E = EFFECT_CHARACTER;
    // The position in the array is the category number, so 7 is the dress and plays the whole-body
    // effect. The numbers 0 and 21, which belong to no worn slot, give NONE.
    const E expected[] = {E::NONE,           E::NONE,
                          E::VFX_FACE,       E::NONE,  // 0 (none), pose, hair, colour
                          E::VFX_FACE,       E::VFX_FACE,
                          E::VFX_FACE,       E::VFX_WHOLE_BODY,  // brows, eyes, mouth, dress
                          E::VFX_UPPER_BODY, E::VFX_UPPER_BODY,
                          E::VFX_LOWER_BODY, E::VFX_LOWER_BODY,  // shirt, jacket, skirt, pants
                          E::VFX_FEET,       E::VFX_FEET,
                          E::VFX_HEAD,       E::VFX_FACE,  // socks, shoes, head, glasses
                          E::VFX_UPPER_BODY, E::VFX_WHOLE_BODY,
                          E::VFX_WHOLE_BODY, E::NONE,   // bag, back, skin, 19
                          E::NONE,           E::NONE};  // 20, 21
    for (int n = 0; n < static_cast<int>(std::size(expected)); ++n)
        EXPECT_EQ(CC::AddItemEffect(n), expected[n]) << "category " << n;
}

TEST_F(DollTest, PuttingOnAFaceItemShowsTheFaceBurst) {
    eng::SceneObject* o = doll->Owner();
    std::vector<eng::Ref<eng::SceneObject>> effects;
    // The list position must equal the enum value: Fx3 is the face burst. The player is added
    // after the doll has started, so the doll has to find it later than its own start.
    for (int i = 0; i < kEffectCharacterCount; ++i)
        effects.push_back(o->CreateChild("Fx" + std::to_string(i)));
    CharacterEffect* fx = o->AddComponent<CharacterEffect>();
    fx->_effects = effects;
    w->Frame();  // the effect player starts with everything hidden
    ASSERT_FALSE(effects[3]->ActiveSelf());
    doll->ChangeItem(
        *CategoryController::GetItemData("03_HairColor", "02_L"));  // colours: no effect
    EXPECT_FALSE(effects[3]->ActiveSelf());
    doll->AddItem("05_Eyes/SparkleEyes01");
    EXPECT_TRUE(effects[static_cast<int>(EFFECT_CHARACTER::VFX_FACE)]->ActiveSelf());
}
