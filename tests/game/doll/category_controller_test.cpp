// Item catalog: reader, merge with its fallback, lookups, unlocks, colour helpers, shipped data.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "doll_test_support.h"
#include "game/doll/category_json.h"

using namespace pellavine;

using namespace dolltest;

namespace {

// The build's catalog in these tests: two categories, a few items.
std::string SmallDefault() {
    // Each item lists its name, cost and default mark, then its colours and cell where needed.
    // Princess01 at 2000 and TwinTails01 at 300 are the prices that later tests expect to be
    // changed, freed or restored.
    return CatalogText({
        {"02_Hair", {{"BobCut01", 0, true}, {"TwinTails01", 300}, {"Princess01", 2000}}},
        {"03_HairColor",
         {{"00_L", 0, false, {"92,58,44,255"}, "LEFT"},
          {"00_R", 0, false, {"140,92,66,255"}, "RIGHT"}}},
        {"08_Shirt", {{"Tee01", 0, true}, {"Blouse01", 500}}},
    });
}

// Names and ItemNames keep the catalog's order, so comparing their result with a list checks
// order, membership and repeats at once.
std::vector<std::string> Names(const std::vector<CategoryData>& cats) {
    std::vector<std::string> out;
    for (auto& c : cats) out.push_back(c.categoryName);
    return out;
}
std::vector<std::string> ItemNames(const CategoryData& c) {
    std::vector<std::string> out;
    for (auto& it : c.listItem) out.push_back(it.itemName);
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reader

TEST(CatalogReader, FillsFieldsByNameIgnoresUnknownKeysAndKeepsDefaultsForMissingOnes) {
    // The first item writes every field, with posCell as the number 1, which must read as LEFT.
    // The second leaves out most fields to show their defaults and gives posCell as a word.
    // Unknown keys appear at both levels, one nested and one null, and must not cause a rejection.
    auto cats = ParseCatalogJson(R"([
      {"categoryName": "03_HairColor", "extra": {"deep": [1, 2]}, "listItem": [
        {"itemName": "00_L", "cost": 5, "isShow": true, "isDefault": true, "colorData": ["1,2,3,4"],
         "categoryName": "03_HairColor", "posCell": 1, "unknown": null},
        {"itemName": "00_R", "posCell": "RIGHT"},
        {"itemName": "x", "posCell": "NONE"}
      ]}])");
    ASSERT_TRUE(cats);
    ASSERT_EQ(cats->size(), 1u);
    const CategoryData& c = (*cats)[0];
    EXPECT_TRUE(c.isShow);  // missing: true
    ASSERT_EQ(c.listItem.size(), 3u);
    const ItemData& a = c.listItem[0];
    EXPECT_EQ(a.cost, 5);
    EXPECT_TRUE(a.isShow);
    EXPECT_TRUE(a.isDefault);
    EXPECT_EQ(a.colorData, std::vector<std::string>{"1,2,3,4"});
    EXPECT_EQ(a.posCell, POSITION_CELL::LEFT);
    const ItemData& b = c.listItem[1];
    EXPECT_EQ(b.cost, 0);
    EXPECT_FALSE(b.isShow);  // missing: false
    EXPECT_FALSE(b.isDefault);
    EXPECT_EQ(b.posCell, POSITION_CELL::RIGHT);
    EXPECT_EQ(b.categoryName, "03_HairColor");  // taken from its category when left out
    EXPECT_EQ(b.GetSkinName(), "03_HairColor/00_R");
    EXPECT_EQ(c.listItem[2].posCell, POSITION_CELL::NONE);
}

TEST(CatalogReader, RejectsEveryMalformedValue) {
    // Puts one item into an otherwise valid category, so a rejection can only come from that item.
    auto wrap = [](const std::string& item) {
        return R"([{"categoryName": "02_Hair", "listItem": [)" + item + "]}]";
    };
    // Each text breaks one rule while the rest stays valid, as far as the case allows. The limits
    // are probed closely: 4294967296 is 2^32, 256 is one above the largest colour part, and 3 is
    // no known cell. The deep text nests 201 brackets. The large one is an empty array padded with
    // blanks to two bytes over kMaxCatalogBytes, so its size is the only reason to refuse it.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty text", ""},
        {"not JSON", "[{"},
        {"not an array", R"({"categoryName": "02_Hair", "listItem": []})"},
        {"category not an object", "[1]"},
        {"category without item list", R"([{"categoryName": "02_Hair"}])"},
        {"item list not an array", R"([{"categoryName": "02_Hair", "listItem": {}}])"},
        {"category name without number", R"([{"categoryName": "Hair", "listItem": []}])"},
        {"category name missing", R"([{"listItem": []}])"},
        {"category name not a string", R"([{"categoryName": 2, "listItem": []}])"},
        {"category isShow not bool",
         R"([{"categoryName": "02_Hair", "isShow": 1, "listItem": []}])"},
        {"item not an object", wrap("\"BobCut01\"")},
        {"itemName not a string", wrap(R"({"itemName": 7})")},
        {"cost a fraction", wrap(R"({"itemName": "a", "cost": 100.5})")},
        {"cost a string", wrap(R"({"itemName": "a", "cost": "100"})")},
        {"cost beyond 32 bits", wrap(R"({"itemName": "a", "cost": 4294967296})")},
        {"isDefault not bool", wrap(R"({"itemName": "a", "isDefault": "true"})")},
        {"isShow null", wrap(R"({"itemName": "a", "isShow": null})")},
        {"colorData not an array", wrap(R"({"itemName": "a", "colorData": "1,2,3,4"})")},
        {"colour with three parts", wrap(R"({"itemName": "a", "colorData": ["1,2,3"]})")},
        {"colour out of range", wrap(R"({"itemName": "a", "colorData": ["1,2,3,256"]})")},
        {"colour not a number", wrap(R"({"itemName": "a", "colorData": ["a,b,c,d"]})")},
        {"posCell 3", wrap(R"({"itemName": "a", "posCell": 3})")},
        {"posCell unknown name", wrap(R"({"itemName": "a", "posCell": "UP"})")},
        {"posCell lower case", wrap(R"({"itemName": "a", "posCell": "left"})")},
        {"item categoryName not a string", wrap(R"({"itemName": "a", "categoryName": []})")},
        {"nested too deep", "[" + std::string(200, '[') + std::string(200, ']') + "]"},
        {"too large", "[" + std::string(kMaxCatalogBytes, ' ') + "]"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a reason left over from the case before cannot satisfy the check
        // that a reason was given.
        std::string why;
        EXPECT_FALSE(ParseCatalogJson(c.text, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // Brackets inside strings are not nesting.
    EXPECT_TRUE(ParseCatalogJson(wrap(R"({"itemName": ")" + std::string(100, '[') + R"("})")));
}

TEST(CatalogReader, WriterRoundTrips) {
    auto cats = ParseCatalogJson(ShippedCatalogText());
    ASSERT_TRUE(cats);
    // Compares written texts, not the shipped file itself: what the writer produces must read back
    // into records that write the same text again. The layout and key order of the shipped file
    // therefore do not matter.
    auto again = ParseCatalogJson(WriteCatalogJson(*cats));
    ASSERT_TRUE(again);
    EXPECT_EQ(WriteCatalogJson(*again), WriteCatalogJson(*cats));
}

// ---------------------------------------------------------------------------------------------
// Merge

TEST(CatalogMerge, FirstMergeTakesTheTextWhole) {
    std::string text = SmallDefault();
    // No Init call follows, so the three categories seen below come from the text handed to the
    // world.
    DollWorld w(&text);
    EXPECT_EQ(Names(CategoryController::CategoryData()),
              (std::vector<std::string>{"02_Hair", "03_HairColor", "08_Shirt"}));
}

TEST(CatalogMerge, EmptyRemoteTextWarnsAndKeepsTheDefaultUnfilteredWithItsPrices) {
    std::string text = SmallDefault();
    DollWorld w(&text);
    // This merge leaves one category and re-prices Princess01 from 2000 to 5, so the fallback
    // below has both a filter and a price to undo.
    CategoryController::Init(
        CatalogText({{"02_Hair", {{"BobCut01", 0, true}, {"Princess01", 5}}}}));
    ASSERT_EQ(CategoryController::CategoryData().size(), 1u);

    // Created after the merge above, so the warning it finds belongs to the empty text.
    LogLines log;
    CategoryController::Init("");
    EXPECT_TRUE(
        log.Has(eng::LogLevel::Warning, "Parse json category error!!! Change to use data default"));
    // Back to the whole default text: the filtered-out categories return, prices as shipped.
    EXPECT_EQ(Names(CategoryController::CategoryData()),
              (std::vector<std::string>{"02_Hair", "03_HairColor", "08_Shirt"}));
    // 2000 is the shipped price; a 5 here would mean that the earlier merge had written into the
    // default text's own records.
    EXPECT_EQ(CategoryController::GetItemData("02_Hair", "Princess01")->cost, 2000);
}

TEST(CatalogMerge, RemoteOrderBecomesTabAndGridOrder) {
    std::string text = SmallDefault();
    DollWorld w(&text);
    // Same items and prices as in the build, only reordered, so any difference in the result comes
    // from the order. 03_HairColor is left out and so disappears from the merged catalog.
    CategoryController::Init(CatalogText({
        {"08_Shirt", {{"Blouse01", 500}, {"Tee01", 0, true}}},
        {"02_Hair", {{"Princess01", 2000}, {"BobCut01", 0, true}, {"TwinTails01", 300}}},
    }));
    const auto& cats = CategoryController::CategoryData();
    EXPECT_EQ(Names(cats), (std::vector<std::string>{"08_Shirt", "02_Hair"}));
    EXPECT_EQ(ItemNames(cats[0]), (std::vector<std::string>{"Blouse01", "Tee01"}));
    EXPECT_EQ(ItemNames(cats[1]),
              (std::vector<std::string>{"Princess01", "BobCut01", "TwinTails01"}));
}

TEST(CatalogMerge, UnknownCategoryAndItemAreDroppedTheRestTakesEffect) {
    std::string text = SmallDefault();
    DollWorld w(&text);
    // Mixes entries the build lacks (NotInTheBuild01, 21_Wings) with valid ones. The last value of
    // the TwinTails01 entry is its isShow flag. One unknown name must not cause the rest of the
    // text to be refused.
    CategoryController::Init(CatalogText({
        {"02_Hair",
         {{"BobCut01", 0, true},
          {"NotInTheBuild01", 10},
          {"TwinTails01", 999, false, {}, "NONE", false}}},
        {"21_Wings", {{"Big01", 5}}},
        {"08_Shirt", {{"Tee01", 0, true}}},
    }));
    const auto& cats = CategoryController::CategoryData();
    // Two categories go for opposite reasons: 21_Wings is unknown to the build, while 03_HairColor
    // is in the build but not named by this text.
    EXPECT_EQ(Names(cats), (std::vector<std::string>{"02_Hair", "08_Shirt"}));
    EXPECT_EQ(ItemNames(cats[0]), (std::vector<std::string>{"BobCut01", "TwinTails01"}));
    const ItemData* twin = CategoryController::GetItemData("02_Hair", "TwinTails01");
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->cost, 999);  // re-priced
    EXPECT_FALSE(twin->isShow);  // hidden
    EXPECT_EQ(CategoryController::GetItemData("02_Hair", "NotInTheBuild01"), nullptr);
}

TEST(CatalogMerge, UnlockedItemIsFreeAfterAMergeButPricedAfterTheFallback) {
    std::string text = SmallDefault();
    DollWorld w(&text);
    // Unlocks are stored as skin names, each with a comma in front. 08_Shirt/Other01 is not in the
    // catalog and must be passed over without disturbing the entry after it.
    w.db->SetItemUnlock(",08_Shirt/Other01,02_Hair/Princess01");
    // The world was built before the unlocks were stored, so a new merge is needed for them to
    // show in the prices.
    CategoryController::Init(text);
    EXPECT_EQ(CategoryController::GetItemData("02_Hair", "Princess01")->cost, 0);
    EXPECT_EQ(CategoryController::GetItemData("02_Hair", "TwinTails01")->cost, 300);

    // Text that cannot be parsed takes the fallback path, which restores the default with its
    // prices and does not apply the stored unlocks: 2000 again, although Princess01 is still on
    // the list.
    CategoryController::Init("not json");
    EXPECT_EQ(CategoryController::GetItemData("02_Hair", "Princess01")->cost, 2000);
}

TEST(CatalogMerge, UnreadableDefaultKeepsTheCurrentCatalog) {
    // Starts without a catalog so that the controller added below gets a default text that cannot
    // be read.
    DollWorld w;
    LogLines log;
    w.AddCatalog("{broken");
    EXPECT_TRUE(CategoryController::CategoryData().empty());
    // Puts a catalog in place directly. Init then fails twice, first on the empty text and then on
    // the broken default, and must leave these three categories as they are.
    w.catalog->SetCategoryData(*ParseCatalogJson(SmallDefault()));
    CategoryController::Init("");
    EXPECT_EQ(CategoryController::CategoryData().size(), 3u);
    EXPECT_TRUE(log.Has(eng::LogLevel::Warning, CategoryController::kParseWarning));
}

TEST(CatalogMerge, ItemsOfAReplacedCatalogStayReadable) {
    std::string text = SmallDefault();
    DollWorld w(&text);
    // Screens may hold such a pointer across a merge. The two Init calls below replace the catalog
    // twice, once by a merge and once by the fallback, while this one is held.
    const ItemData* held = CategoryController::GetItemData("02_Hair", "Princess01");
    CategoryController::Init(text);
    CategoryController::Init("");
    // A different address shows that the records were really replaced; without that, the check on
    // the held item would prove nothing.
    EXPECT_NE(CategoryController::GetItemData("02_Hair", "Princess01"), held);
    EXPECT_EQ(held->itemName, "Princess01");  // still the old record, not freed memory
}

TEST(CatalogMerge, ASecondControllerRemovesItselfAndTheFirstStays) {
    std::string text = SmallDefault();
    DollWorld w(&text);
    CategoryController* first = w.catalog;
    // Its one-category catalog differs from the first on purpose: if it took over, the size check
    // below would see 1 and not 3.
    CategoryController* second = w.AddCatalog(CatalogText({{"05_Eyes", {{"RoundEyes01"}}}}));
    // At this point the destruction is only requested. The frame below gives the engine the chance
    // to carry it out, and the first controller must still be the instance afterwards.
    EXPECT_TRUE(second->Owner()->IsDestroyRequested());
    w.Frame();
    EXPECT_EQ(CategoryController::Instance(), first);
    EXPECT_EQ(CategoryController::CategoryData().size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// Lookups

TEST(CatalogLookup, DefaultsTakeTheFirstMarkedItemAndSayDefaultWithoutOne) {
    // Covers the cases of the default lookup: an unmarked item before two marked ones, a category
    // without a mark, and a category name that occurs twice with the mark only in the second.
    std::string text = CatalogText({
        {"02_Hair", {{"A01"}, {"B01", 0, true}, {"C01", 0, true}}},
        {"09_Jacket", {{"Denim01"}}},
        {"13_Shoes", {{"Plain01"}}},
        {"13_Shoes", {{"Boots01", 0, true}}},
    });
    DollWorld w(&text);
    EXPECT_EQ(CategoryController::GetNameDefault(2), "02_Hair/B01");
    EXPECT_EQ(CategoryController::GetNameDefault("02_Hair"), "02_Hair/B01");
    // The lookup by item returns a pointer and so reports a missing default as null, while the
    // name lookups answer with the text "default", the same word an outfit uses for an empty
    // entry.
    EXPECT_EQ(CategoryController::GetItemDefault(2)->itemName, "B01");
    EXPECT_EQ(CategoryController::GetNameDefault(9), "default");
    EXPECT_EQ(CategoryController::GetNameDefault("09_Jacket"), "default");
    EXPECT_EQ(CategoryController::GetItemDefault(9), nullptr);
    EXPECT_EQ(CategoryController::GameNameDefaultOnCategory(CategoryController::CategoryData()[1]),
              "default");
    // The first category of that number that has a default answers.
    EXPECT_EQ(CategoryController::GetNameDefault(13), "13_Shoes/Boots01");
    EXPECT_EQ(CategoryController::GetNameDefault("13_Shoes"), "13_Shoes/Boots01");
    // An unknown number or name gives the same answer as a category without a default, so callers
    // cannot tell the two cases apart from the text.
    EXPECT_EQ(CategoryController::GetNameDefault(99), "default");
    EXPECT_EQ(CategoryController::GetNameDefault("Nope"), "default");
}

TEST(CatalogLookup, TrimmedLookupFindsWhatTheExactOneDoesNot) {
    // The stored names differ in their blanks: 00_L is clean and is asked for with blanks and a
    // tab, while Late01 is stored with blanks and is asked for without them. Trimming has to work
    // on both sides.
    std::string text = CatalogText({{"03_HairColor", {{"00_L", 0, false, {"1,2,3,255"}, "LEFT"}}},
                                    {"02_Hair", {{"A01"}}},
                                    {"02_Hair", {{" Late01 "}}}});
    DollWorld w(&text);
    const ItemData* found = CategoryController::GetItemInCategory("03_HairColor", "  00_L \t");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->itemName, "00_L");
    // The same text fails in the exact lookup. GetItemData compares names as they are, so callers
    // with untidy input need GetItemInCategory.
    EXPECT_EQ(CategoryController::GetItemData("03_HairColor", "  00_L \t"), nullptr);
    EXPECT_EQ(CategoryController::GetItemData("03_HairColor", "00_L"), found);
    // Later categories of the same name are searched; the stored name is trimmed too.
    EXPECT_NE(CategoryController::GetItemInCategory("02_Hair", "Late01"), nullptr);
    EXPECT_EQ(CategoryController::GetItemData("02_Hair", "Late01"), nullptr);
    EXPECT_EQ(CategoryController::GetItemInCategory("02_hair", "A01"), nullptr);  // category exact
}

TEST(CatalogLookup, WithoutAControllerEverythingReadsEmpty) {
    // A bare engine in place of a DollWorld, so no CategoryController exists and the static calls
    // have no instance to work on. They must answer with an empty list, null or "default".
    eng::ManualClock clock;
    eng::Engine engine(&clock);
    EXPECT_TRUE(CategoryController::CategoryData().empty());
    EXPECT_EQ(CategoryController::GetItemData("02_Hair", "A"), nullptr);
    EXPECT_EQ(CategoryController::GetNameDefault(2), "default");
    CategoryController::Init(SmallDefault());  // logged, no crash
}

// ---------------------------------------------------------------------------------------------
// Unlocks

TEST(CatalogUnlock, UnlockItemMakesItFreeAndAppendsItsSkinName) {
    std::string text = SmallDefault();
    DollWorld w(&text);
    // The argument is not a record of the catalog, so UnlockItem has to find the real one by
    // category and name to change its price. The blanks show that this search trims.
    ItemData outsider("  Princess01 ", "02_Hair");  // a copy held by a screen, name with blanks
    CategoryController::UnlockItem(outsider);
    EXPECT_EQ(CategoryController::GetItemData("02_Hair", "Princess01")->cost, 0);
    // The stored entry keeps the blanks of the argument: the skin name is appended as it was
    // passed in, not as the catalog spells it.
    EXPECT_EQ(w.db->GetItemUnlock(), ",02_Hair/  Princess01 ");
    // This time the argument is the catalog's own record. The new entry goes after the old one, so
    // earlier unlocks are kept.
    CategoryController::UnlockItem(*CategoryController::GetItemData("08_Shirt", "Blouse01"));
    EXPECT_EQ(w.db->GetItemUnlock(), ",02_Hair/  Princess01 ,08_Shirt/Blouse01");
    EXPECT_EQ(CategoryController::GetItemData("08_Shirt", "Blouse01")->cost, 0);

    ItemData blouse("Blouse01", "08_Shirt");
    // The empty first element is what splitting a list with a leading comma gives, and it must
    // match nothing. A match needs the whole skin name: one trailing blank or the category alone
    // is not enough.
    EXPECT_TRUE(CategoryController::CheckUnlockItem(blouse, {"", "08_Shirt/Blouse01"}));
    EXPECT_FALSE(
        CategoryController::CheckUnlockItem(blouse, {"", "08_Shirt/Blouse01 ", "08_Shirt"}));
}

// ---------------------------------------------------------------------------------------------
// Colours

TEST(CatalogColors, ColorTextsReadAndWrite) {
    eng::Color c;
    ASSERT_TRUE(ParseColorText("255,0,51,255", c));
    // Each part is divided by 255, so 51 becomes 0.2.
    EXPECT_EQ(c, eng::Color(1, 0, 0.2f, 1));
    // Blanks around the numbers are accepted, though not an empty part, as the second comma of
    // "1,,3,4" below shows.
    EXPECT_TRUE(ParseColorText(" 1, 2 ,3,4 ", c));
    // Too few parts, too many, an empty one, a negative one, a letter and a fraction: each has to
    // be refused.
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,,3,4", "-1,2,3,4", "1,2,3,x", "1.5,2,3,4"})
        EXPECT_FALSE(ParseColorText(bad, c)) << bad;
    // 0.5 times 255 is 127.5 and gives 127; 0.999 times 255 is about 254.7 and gives 254.
    EXPECT_EQ(FormatColorText({1, 0.5f, 0.999f, 0}), "255,127,254,0");  // truncated, not rounded
    // Clamping comes before the conversion, so 2 gives 255 and -1 gives 0 instead of values that
    // ParseColorText would refuse.
    EXPECT_EQ(FormatColorText({2, -1, 0, 1}), "255,0,0,255");           // clamped
}

TEST(CatalogColors, ColorMainAndUpdateDataKeepBothFormsInStep) {
    ItemData hair("01_L", "03_HairColor");
    // Two texts, so the checks can tell the main colour, which is the first, from the whole list.
    // 51, 102 and 153 divided by 255 are 0.2, 0.4 and 0.6.
    hair.colorData = {"51,102,153,255", "0,0,0,255"};
    EXPECT_EQ(hair.GetColorMain(), eng::Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(ItemData().GetColorMain(), eng::Color::White());  // no colours

    // No colours have been set yet, so the two texts are the only source and the call has to fill
    // Colors from them.
    hair.UpdateData("03_HairColor");  // colours from texts
    ASSERT_EQ(hair.Colors().size(), 2u);
    EXPECT_EQ(hair.Colors()[0], eng::Color(0.2f, 0.4f, 0.6f, 1));

    // One colour replaces two, so the second text must go as well; a leftover "0,0,0,255" would
    // fail the last comparison. The same call also moves the item to another category.
    hair.SetColors({{1, 0, 0, 1}});  // texts from colours
    hair.UpdateData("19_Other");
    EXPECT_EQ(hair.categoryName, "19_Other");
    EXPECT_EQ(hair.colorData, std::vector<std::string>{"255,0,0,255"});
}

// ---------------------------------------------------------------------------------------------
// The shipped default catalog

TEST(ShippedCatalog, HoldsTheWardrobeTheGameNeeds) {
    std::string why;
    auto cats = ParseCatalogJson(ShippedCatalogText(), &why);
    ASSERT_TRUE(cats) << why;
    // Lower limits, so the wardrobe can grow without a change here. The number of categories is
    // fixed at 18, and a new one needs an entry in this table or the test stops at it.
    const std::map<std::string, size_t> atLeast = {
        {"01_Pose", 3},   {"02_Hair", 10},    {"03_HairColor", 16}, {"04_Eyebrows", 5},
        {"05_Eyes", 8},   {"06_Mouth", 6},    {"07_Dress", 8},      {"08_Shirt", 8},
        {"09_Jacket", 5}, {"10_Skirt", 6},    {"11_Pants", 5},      {"12_Socks", 5},
        {"13_Shoes", 6},  {"14_HeadAccs", 6}, {"15_Glasses", 4},    {"16_Bag", 4},
        {"17_Back", 4},   {"18_SkinColor", 6}};
    ASSERT_EQ(cats->size(), 18u);
    // Categories that must mark exactly one default item. All the others (3, 7, 9, 10, 12 and 14
    // to 17) must mark none.
    const std::set<int> needDefault = {1, 2, 4, 5, 6, 8, 11, 13, 18};
    size_t items = 0, free = 0, hidden = 0;
    for (size_t i = 0; i < cats->size(); ++i) {
        const CategoryData& c = (*cats)[i];
        // Ties position to number: index 0 holds category 1 and index 17 holds category 18. The
        // hair colour and pose checks at the end rely on it when they index into the list
        // directly.
        EXPECT_EQ(CategoryNumberOf(c.categoryName), static_cast<int>(i + 1)) << c.categoryName;
        // Has to stop the test on an unknown name, because at() on the next line would throw for
        // it.
        ASSERT_TRUE(atLeast.count(c.categoryName)) << c.categoryName;
        EXPECT_GE(c.listItem.size(), atLeast.at(c.categoryName)) << c.categoryName;
        int defaults = 0;
        std::set<std::string> names;
        for (const ItemData& it : c.listItem) {
            EXPECT_EQ(it.categoryName, c.categoryName);
            EXPECT_TRUE(names.insert(it.itemName).second) << "duplicate " << it.GetSkinName();
            // The flags are added as 0 or 1, so this counts the marked items. The free, hidden,
            // left and right counts work the same way.
            defaults += it.isDefault;
            // A default item is what a doll wears without any purchase, so it must cost nothing.
            if (it.isDefault) {
                EXPECT_EQ(it.cost, 0) << it.GetSkinName();
            }
            // Either free or from 100 to 2000; a small leftover price such as 5 is caught here.
            EXPECT_TRUE(it.cost == 0 || (it.cost >= 100 && it.cost <= 2000)) << it.GetSkinName();
            ++items;
            free += it.cost == 0;
            // Counts hidden items only in categories that are shown themselves, so hiding a whole
            // category does not raise the number.
            hidden += !it.isShow && c.isShow;
            // A hair colour carries one colour and a skin colour two. Other items must carry none.
            size_t colours = c.categoryName == "03_HairColor"   ? 1
                             : c.categoryName == "18_SkinColor" ? 2
                                                                : 0;
            EXPECT_EQ(it.colorData.size(), colours) << it.GetSkinName();
        }
        EXPECT_EQ(defaults, needDefault.count(static_cast<int>(i + 1)) ? 1 : 0) << c.categoryName;
    }
    // Together the two checks keep the free share strictly between a quarter and a half. With 120
    // items, 31 to 59 may be free. Multiplying avoids the rounding that an integer division would
    // bring.
    EXPECT_GT(free * 4, items);  // about a third free
    EXPECT_LT(free * 2, items);
    EXPECT_GE(hidden, 3u);

    // Index 2 is 03_HairColor, by the order checked above.
    const CategoryData& hair = (*cats)[2];
    int left = 0, right = 0;
    // Hair colours are offered for a left and a right cell, and both sides need their first
    // colour, 00_L and 00_R.
    std::set<std::string> names;
    for (const ItemData& it : hair.listItem) {
        left += it.posCell == POSITION_CELL::LEFT;
        right += it.posCell == POSITION_CELL::RIGHT;
        names.insert(it.itemName);
    }
    EXPECT_GE(left, 8);
    EXPECT_GE(right, 8);
    EXPECT_TRUE(names.count("00_L") && names.count("00_R"));
    EXPECT_EQ((*cats)[0].listItem[0].itemName, "00");  // random outfits wear the first pose
}

// ---------------------------------------------------------------------------------------------
// Fuzz: mutated catalog texts never crash a merge and always leave a usable catalog.

namespace {

// Small deterministic generator (the same run every time).
struct Rng {
    // The state must not be zero: shifts and xors of zero give zero, and the generator would then
    // repeat it forever.
    uint64_t s;
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<uint32_t>(s);
    }
    // Gives 0 to n - 1, and 0 for n = 0, where the modulo would be undefined.
    size_t Below(size_t n) { return n ? Next() % n : 0; }
};

// Works on its own copy and applies one to six edits, each at a random place: delete up to 20
// bytes, insert a token, overwrite one byte, repeat a piece of up to 199 bytes, or cut off the
// rest. The tokens are brackets, wrong types for known keys, an oversized number, an escaped null
// and a byte that is not valid UTF-8.
std::string Mutate(std::string text, Rng& rng) {
    static const char* tokens[] = {"[",
                                   "]",
                                   "{",
                                   "}",
                                   ",",
                                   ":",
                                   "\"",
                                   "null",
                                   "true",
                                   "-1",
                                   "1e99",
                                   "\"posCell\": 9",
                                   "\"cost\": \"x\"",
                                   "\"listItem\": 3",
                                   "\\u0000",
                                   "\xff"};
    int edits = 1 + static_cast<int>(rng.Below(6));
    // An edit can empty the text, for example a cut at position 0. The loop ends then, so every
    // position drawn below lies inside the text.
    for (int e = 0; e < edits && !text.empty(); ++e) {
        size_t at = rng.Below(text.size());
        switch (rng.Below(5)) {
            case 0:
                // erase stops at the end of the text by itself, so the count may reach past it.
                text.erase(at, 1 + rng.Below(20));
                break;
            case 1:
                text.insert(at, tokens[rng.Below(std::size(tokens))]);
                break;
            case 2:
                // Any byte value can land here, including zero and parts of broken UTF-8
                // sequences.
                text[at] = static_cast<char>(rng.Next());
                break;
            case 3:
                text.insert(at, text.substr(rng.Below(text.size()), rng.Below(200)));
                break;
            case 4:
                text = text.substr(0, at);
                break;
        }
    }
    return text;
}

}  // namespace

TEST(CatalogFuzz, MutatedTextsNeverBreakTheCatalog) {
    const std::string shipped = ShippedCatalogText();
    DollWorld w(&shipped);
    // Refused texts are expected in many rounds and each one logs a warning, so stderr shows only
    // errors during the loop. The level is set back to Info afterwards because it outlives this
    // test.
    eng::log::SetStderrLevel(eng::LogLevel::Error);
    LogLines quiet;
    // A fixed seed that is not zero, so a failing round can be run again.
    Rng rng{0x9e3779b97f4a7c15ull};
    int accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        // Each round changes the shipped text anew and does not build on the round before, so the
        // damage stays at a few edits.
        CategoryController::Init(Mutate(shipped, rng));
        const auto& cats = CategoryController::CategoryData();
        // Holds for good and bad texts alike: a merge that ends with nothing has to fall back to
        // the default. The round number tells which mutation failed.
        ASSERT_FALSE(cats.empty()) << "round " << i;
        // Every surviving item belongs to the build; the lookups still answer.
        for (const CategoryData& c : cats) {
            // The lookups that take a number depend on the prefix, so a category without a
            // readable one must not get through a merge.
            ASSERT_TRUE(CategoryNumberOf(c.categoryName));
            for (const ItemData& it : c.listItem) (void)it.GetColorMain();
        }
        (void)CategoryController::GetNameDefault(2);
        (void)CategoryController::GetItemInCategory("03_HairColor", "00_L");
        if (cats.size() == 18 && CategoryController::GetItemData("03_HairColor", "00_L"))
            ++accepted;
        // Go back to the whole shipped catalog so that filtering does not shrink it round by round.
        CategoryController::Init("");
    }
    eng::log::SetStderrLevel(eng::LogLevel::Info);
    EXPECT_GT(accepted, 0);
}

// Other shipped data names catalog items by key and by skin name: they must all exist.
TEST(ShippedCatalog, NamesEveryItemThatTheLeaderboardUses) {
    std::string text = ShippedCatalogText();
    DollWorld w(&text);
    // An empty leaderboard would let the loops below pass without checking anything.
    ASSERT_FALSE(w.db->lstLeaderboard.empty());
    // The leaderboard names items in two forms, by item key in its item list and by skin name in
    // its full outfit, so both sets are filled in one pass over the catalog.
    std::set<std::string> keys, skins;
    for (const CategoryData& c : CategoryController::CategoryData())
        for (const ItemData& it : c.listItem) {
            keys.insert(it.GetItemKey());
            skins.insert(it.GetSkinName());
        }
    for (const LeaderboardData& step : w.db->lstLeaderboard) {
        for (const std::string& key : step.items)
            EXPECT_TRUE(keys.count(key)) << "step " << step.id << ": " << key;
        std::vector<std::string> slots = SplitOutfit(step.fullItems);
        // At least 20 entries, one for each number from 1 to 20. A failure is reported without
        // stopping, and the loop below goes by the real size, so a short outfit is still checked
        // as far as it reaches.
        EXPECT_GE(slots.size(), 20u) << "step " << step.id;
        for (size_t i = 0; i < slots.size(); ++i) {
            const std::string& e = slots[i];
            if (e == "default") continue;
            std::string skin = e;
            // Indices 18 and 19 are the two hair colours. In an outfit they carry the numbers 19
            // and 20, but the catalog keeps both under 03_HairColor, so the category part is
            // replaced before the lookup: an entry for index 18 that ends in "/00_L" is searched
            // as "03_HairColor/00_L". An entry without an item part is searched with an empty
            // name.
            if (i == 18 || i == 19)
                skin = "03_HairColor/" + std::string(ItemPartOfSkin(e).value_or(""));
            EXPECT_TRUE(skins.count(skin)) << "step " << step.id << " slot " << i << ": " << e;
            // Uses the entry as written, not the replaced name: index 4 must hold a skin of
            // category 5, and index 18 one that starts with 19.
            EXPECT_EQ(CategoryNumberOfSkin(e), static_cast<int>(i + 1))
                << "step " << step.id << ": " << e;
        }
    }
}
