// The dress-up screen's rules that need no scene: tab direction, favoured items first, the
// submit bonus, the grid's rows, the locked look, the keyboard's outfit history and the
// favoured-item list the game ships.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/doll/category_json.h"
#include "game/dress_up/body_type_enhanced_scroller.h"
#include "game/dress_up/body_type_item.h"
#include "game/dress_up/game_screen.h"
#include "game/dress_up/hint_item_data.h"
#include "game/dress_up/outfit_history.h"

using namespace pellavine;

namespace {

CategoryData Tab(const std::string& name, std::vector<std::pair<std::string, bool>> items) {
    CategoryData c(name);
    for (auto& [item, shown] : items) {
        ItemData d(item, name);
        d.isShow = shown;
        c.listItem.push_back(d);
    }
    return c;
}

std::vector<std::string> Names(const std::vector<ItemData>& items) {
    std::vector<std::string> out;
    for (const ItemData& i : items) out.push_back(i.itemName);
    return out;
}

std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(PV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DressUpRules, ATabToTheRightSlidesFromTheRightToTheLeftFromTheLeftTheSameNotAtAll) {
    struct Case {
        int from, to, want;
    } cases[] = {{0, 3, 1}, {5, 6, 1}, {4, 1, -1}, {1, 0, -1}, {2, 2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GameScreen::TapDirection(c.from, c.to), c.want) << c.from << " -> " << c.to;
}

TEST(DressUpRules, ThemeModePutsFavouredItemsFirstInTheirListOrderFreeModeKeepsTheCatalog) {
    const CategoryData dress = Tab(
        "07_Dress",
        {{"Sundress01", true}, {"Ballgown01", true}, {"StarIdol01", true}, {"ForestFae01", true}});
    GameScreen screen;
    // Theme 2 favours the last item, then the second; a key of another tab and a missing key
    // change nothing.
    screen.hintData.resize(2);
    screen.hintData[1].items = {"07_Dress_ForestFae01", "08_Shirt_Tee01", "07_Dress_Ballgown01",
                                "07_Dress_Nowhere01"};
    EXPECT_EQ(Names(screen.StandardizedTabData(dress, 2).listItem),
              (std::vector<std::string>{"ForestFae01", "Ballgown01", "Sundress01", "StarIdol01"}));
    EXPECT_EQ(screen.StandardizedTabData(dress, 2).categoryName, "07_Dress");
    for (int freeTheme : {0, -1})
        EXPECT_EQ(Names(screen.StandardizedTabData(dress, freeTheme).listItem),
                  Names(dress.listItem));
    // A theme without an entry keeps the catalog order rather than failing.
    EXPECT_EQ(Names(screen.StandardizedTabData(dress, 7).listItem), Names(dress.listItem));
}

TEST(DressUpRules, SubmitBonusIsFivePerUnlockedAndTenPerFavouredWornItemByKeySubstring) {
    const std::string outfit =
        "01_Pose/01,02_Hair/TwinTails01,default,04_Eyebrows/SoftBrow01,05_Eyes/StarEyes01,"
        "06_Mouth/Smile01,07_Dress/Ballgown01,default";
    // Two unlocked this visit and worn, one favoured worn; the unworn ones count nothing.
    EXPECT_EQ(GameScreen::SubmitBonus(
                  outfit, {"02_Hair_TwinTails01", "07_Dress_Ballgown01", "13_Shoes_Boots01"},
                  {"05_Eyes_StarEyes01", "14_HeadAccs_Tiara01"}),
              20);
    // An unlocked key that is only the start of a worn key still counts (a substring test).
    EXPECT_EQ(GameScreen::SubmitBonus(outfit, {"07_Dress_Ball"}, {}), 5);
    EXPECT_EQ(GameScreen::SubmitBonus(outfit, {}, {}), 0);

    // The judge's card gets the same bonus line by line, favoured first, named for players.
    const auto lines = GameScreen::SubmitBonusLines(
        outfit, {"02_Hair_TwinTails01", "07_Dress_Ballgown01", "13_Shoes_Boots01"},
        {"05_Eyes_StarEyes01", "14_HeadAccs_Tiara01"});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].itemName, "Star Eyes");
    EXPECT_EQ(lines[0].points, 10);
    EXPECT_EQ(lines[1].itemName, "Twin Tails");
    EXPECT_EQ(lines[2].itemName, "Ballgown");
    EXPECT_EQ(lines[1].points + lines[2].points, 10);
    EXPECT_EQ(GameScreen::PlayerNameOf("08_Shirt_BeachTank01"), "Beach Tank");
    EXPECT_EQ(GameScreen::PlayerNameOf("odd"), "odd");
}

TEST(DressUpRules, RowsHoldTheShownItemsInOrderWithoutGaps) {
    // Seven shown items (two hidden among them) at five a row: two rows, the second of two.
    const CategoryData tab = Tab("13_Shoes", {{"A", true},
                                              {"Hidden1", false},
                                              {"B", true},
                                              {"C", true},
                                              {"D", true},
                                              {"E", true},
                                              {"F", true},
                                              {"Hidden2", false},
                                              {"G", true}});
    const auto rows = BodyTypeEnhancedScroller::MakeRows(tab, 5);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].index, 0);
    EXPECT_EQ(rows[1].index, 1);
    EXPECT_EQ(Names(rows[0].data), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(Names(rows[1].data), (std::vector<std::string>{"F", "G"}));
    EXPECT_EQ(rows[1].type, &tab);
    // A tab with nothing shown still has its one (empty) row.
    const auto empty = BodyTypeEnhancedScroller::MakeRows(Tab("16_Bag", {{"X", false}}), 5);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_TRUE(empty[0].data.empty());
}

TEST(DressUpRules, ALockedItemShowsItsPriceWhilePayableElseTheAdBadge) {
    struct Case {
        int cost;
        bool unlocked;
        int money;
        CellLock want;
    } cases[] = {{300, false, 300, CellLock::Price},
                 {300, false, 299, CellLock::Ad},
                 {300, true, 0, CellLock::None},
                 {0, false, 0, CellLock::None},
                 {300, false, 5000, CellLock::Price}};
    for (const Case& c : cases)
        EXPECT_EQ(LockOf(c.cost, c.unlocked, c.money), c.want)
            << c.cost << " " << c.unlocked << " " << c.money;
}

TEST(DressUpRules, OutfitHistoryStepsBackAndForwardAndANewChangeDropsWhatWasAhead) {
    OutfitHistory h;
    h.Reset("a");
    EXPECT_FALSE(h.Back());
    h.Record("b");
    h.Record("b");  // the same outfit again is no new step
    h.Record("c");
    EXPECT_EQ(h.Size(), 3u);
    EXPECT_EQ(h.Back(), "b");
    EXPECT_EQ(h.Back(), "a");
    EXPECT_FALSE(h.Back());
    EXPECT_EQ(h.Forward(), "b");
    h.Record("d");  // "c" was ahead and is gone
    EXPECT_FALSE(h.Forward());
    EXPECT_EQ(h.Back(), "b");
    EXPECT_EQ(h.Back(), "a");
    for (int i = 0; i < 150; ++i) h.Record("x" + std::to_string(i));
    EXPECT_EQ(h.Size(), OutfitHistory::kMaxEntries);
}

TEST(HintItems, EveryThemeFavoursAtLeastSixShownCatalogItems) {
    const auto catalog = ParseCatalogJson(ReadSource("assets/data/data_default.json"));
    ASSERT_TRUE(catalog);
    std::set<std::string> shown;
    for (const CategoryData& c : *catalog)
        for (const ItemData& i : c.listItem)
            if (c.isShow && i.isShow) shown.insert(c.categoryName + "_" + i.itemName);
    const auto hints = ParseHintItemData(ReadSource("assets/data/hint_items.json"));
    ASSERT_EQ(hints.size(), 10u);
    for (size_t t = 0; t < hints.size(); ++t) {
        EXPECT_EQ(hints[t].id, static_cast<int>(t) + 1);
        EXPECT_GE(hints[t].items.size(), 6u) << "theme " << t + 1;
        for (const std::string& key : hints[t].items)
            EXPECT_TRUE(shown.count(key)) << "theme " << t + 1 << ": " << key;
    }
}

TEST(HintItems, BrokenOrHostileTextGivesNoFavouredItems) {
    EXPECT_TRUE(ParseHintItemData("{not json").empty());
    EXPECT_TRUE(ParseHintItemData(R"({"themes": 3})").empty());
    EXPECT_TRUE(ParseHintItemData(std::string(5000, '[')).empty());
    EXPECT_TRUE(ParseHintItemData(std::string(kHintItemsMaxBytes + 1, ' ')).empty());
    // Bad entries are skipped, good ones kept at their place.
    const auto h = ParseHintItemData(
        R"({"themes": [{"id": 0, "items": ["x"]}, {"id": 2, "items": ["a", 3, "b"]}, "junk"]})");
    ASSERT_EQ(h.size(), 2u);
    EXPECT_TRUE(h[0].items.empty());
    EXPECT_EQ(h[1].items, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
