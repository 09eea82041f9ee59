// The theme draw: the final choice under the background configuration and the leaderboard's
// target, card replacements, the name list, the draw's timeline and the start button.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/assets/asset_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/battle_fixture.h"
#include "game/battle/pk_avatar_item.h"
#include "platform/temp_dir.h"

using namespace pellavine;

namespace battletest {
namespace {

// Wins per theme id over `n` seeded draws from a last-visited card of index 4 (id 5).
std::map<int, int> Wins(RandomThemeScreen& s, int n) {
    std::map<int, int> wins;
    s.SeedDraw(12345);
    for (int i = 0; i < n; ++i) ++wins[s.items[s.GetFinalBackgroundIndex(4)]->id];
    return wins;
}

TEST_F(BattleTest, TheFinalChoiceFollowsTheConfigurationsRates) {
    RandomThemeScreen* s = Draw();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->items.size(), 10u);
    for (int id = 1; id <= 10; ++id) EXPECT_EQ(s->items[id - 1]->id, id);  // layout order

    // No configuration: the last card the highlight visited wins, whatever it is.
    for (int source : {0, 4, 9}) EXPECT_EQ(s->GetFinalBackgroundIndex(source), source);

    constexpr int kDraws = 9000;
    // Every entry at rate 0: uniform over the ten themes (binomial sd about 28 of 900).
    std::vector<ThemeConfigEntry> zero;
    for (int id = 1; id <= 10; ++id) zero.push_back({id, 0.0f, false, {}});
    UseConfig(zero);
    std::map<int, int> wins = Wins(*s, kDraws);
    ASSERT_EQ(wins.size(), 10u);
    for (auto [id, n] : wins) EXPECT_NEAR(n, kDraws / 10, 120) << "theme " << id;

    // Theme 3 at 0.5 as the only rated entry: half of the wins; the rest uniform over the nine
    // others.
    UseConfig({{1, 0.0f, false, {}}, {3, 0.5f, false, {}}});
    wins = Wins(*s, kDraws);
    EXPECT_NEAR(wins[3], kDraws / 2, 200);
    for (int id = 1; id <= 10; ++id)
        if (id != 3) {
            EXPECT_NEAR(wins[id], kDraws / 2 / 9, 90) << "theme " << id;
        }
}

TEST_F(BattleTest, TheLeaderboardTargetWinsOnceAndIsCleared) {
    RandomThemeScreen* s = Draw();
    // The loaded configuration of the screen manager: theme 2 would always win.
    BackgroundConfigData seven, two;
    seven.id = 7;
    two.id = 2;
    two.rate = 1;
    shell.ui->bgConfigData.data = {seven, two};
    shell.ui->leaderboardTargetBg = 7;
    EXPECT_EQ(s->items[s->GetFinalBackgroundIndex(0)]->id, 7);
    EXPECT_EQ(shell.ui->leaderboardTargetBg, -1);
    EXPECT_EQ(s->items[s->GetFinalBackgroundIndex(0)]->id, 2);
    // A target with no card is cleared too, and the normal rule decides.
    shell.ui->leaderboardTargetBg = 42;
    EXPECT_EQ(s->items[s->GetFinalBackgroundIndex(0)]->id, 2);
    EXPECT_EQ(shell.ui->leaderboardTargetBg, -1);
}

TEST_F(BattleTest, AReplacementRenamesAndRepaintsItsCardForThisVisitOnly) {
    // A data folder that is the build's plus one replacement picture for theme 4.
    TempDir data;
    auto& assets = engine.GetService<eng::AssetStore>();
    const std::filesystem::path real = assets.DataRoot();
    const std::filesystem::path root = data.Path();
    for (const auto& e : std::filesystem::directory_iterator(real))
        std::filesystem::create_symlink(e.path(), root / e.path().filename());
    std::filesystem::create_directories(root / "ReplaceBg/RandomScreen");
    std::filesystem::copy_file(real / "Battle/Themes/9.png", root / "ReplaceBg/RandomScreen/4.png");
    assets.SetDataRoot(root.string());

    UseConfig({{4, 0.0f, true, "Beach Party"}, {6, 0.2f, false, "Not Shown"}});
    RandomThemeScreen* s = Draw();
    ThemeItem& four = Card(*s, 4);
    const eng::Sprite* replacement = assets.LoadSprite("ReplaceBg/RandomScreen/4");
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(four.nameTxt->GetText(), "BEACH PARTY");
    EXPECT_EQ(four.img->GetSprite()->texture, replacement->texture);
    EXPECT_EQ(Card(*s, 6).nameTxt->GetText(), "SCHOOL DAY");  // not a replacement

    // The next visit, without the entry, shows the built-in card again.
    RandomThemeScreen::backgroundConfig = nullptr;
    s->ShowVer2();
    EXPECT_EQ(four.nameTxt->GetText(), "SNOW DAY");
    EXPECT_EQ(four.img->GetSprite()->texture, four.builtInSprite->texture);
}

TEST_F(BattleTest, NameLinesAreTrimmedOfSpacesTabsAndCarriageReturns) {
    // A list saved with CR LF line ends must not show a stray character after each name.
    EXPECT_EQ(RandomThemeScreen::NameLines("  Ana \r\n\tBo\t\n\nCy\r"),
              (std::vector<std::string>{"Ana", "Bo", "", "Cy"}));
    EXPECT_EQ(RandomThemeScreen::NameLines("Mid dle\n"), (std::vector<std::string>{"Mid dle", ""}));
}

TEST_F(BattleTest, TheDrawSettlesLeavesTheContextAndStartsTheBattleOnItsOwn) {
    Register(UIKind::PKScreen);
    RandomThemeScreen* s = Draw();
    ASSERT_TRUE(shell.ui->IsShowing(UIKind::RandomThemeScreen));
    EXPECT_EQ(s->rightAvatar->nameTxt->GetText(), "?");
    EXPECT_TRUE(s->rightAvatar->questionGO->ActiveSelf());
    EXPECT_NEAR(s->vsGO->transform.localScale.x, 0, 1e-6);
    EXPECT_NEAR(s->items[0]->Owner()->transform.localEulerAngles.y, -90, 1e-4);

    // The two draws begin 1 s (real time) after the intro; the winner is marked 1.65 s later.
    Seconds(1.0);
    EXPECT_EQ(s->MarkedIndex(), -1);
    Seconds(0.2);
    EXPECT_GE(s->MarkedIndex(), 0);  // hopping
    // The badges met in the middle and went back out (1 s of the intro).
    EXPECT_NEAR(s->leftAvatar->Owner()->transform.anchoredPosition.x,
                -RandomThemeScreen::kBadgeEndX, 1e-3);
    EXPECT_NEAR(s->rightAvatar->Owner()->transform.anchoredPosition.x,
                RandomThemeScreen::kBadgeEndX, 1e-3);
    EXPECT_NEAR(s->vsGO->transform.localScale.x, 1, 1e-4);
    EXPECT_FALSE(s->opponentName.empty());
    Seconds(1.0);  // the opponent's eight candidates are over
    const std::string opponent = shell.ui->opponentName;
    EXPECT_FALSE(opponent.empty());
    EXPECT_EQ(opponent, s->rightAvatar->nameTxt->GetText());
    EXPECT_GE(shell.ui->opponentAvatar, 1);
    EXPECT_LE(shell.ui->opponentAvatar, 8);
    EXPECT_LE(shell.ui->themeId, 0);  // not chosen yet
    Seconds(0.5);
    ASSERT_GE(shell.ui->themeId, 1);
    const int winner = s->IndexOfId(shell.ui->themeId);
    EXPECT_TRUE(s->items[winner]->IsBlinking());
    EXPECT_EQ(Probe(UIKind::PKScreen), nullptr);
    Seconds(3.3);
    EXPECT_EQ(Probe(UIKind::PKScreen), nullptr);
    EXPECT_NEAR(s->startBtn->Owner()->transform.anchoredPosition.y, 0, 1e-3);
    Seconds(0.4);
    ASSERT_NE(Probe(UIKind::PKScreen), nullptr);
    EXPECT_EQ(Probe(UIKind::PKScreen)->shows, 1);
    EXPECT_FALSE(s->startBtn->interactable);
    EXPECT_TRUE(shell.ui->IsShowing(UIKind::RandomThemeScreen));  // until the versus hides it
}

TEST_F(BattleTest, PressingStartTwiceOpensTheVersusScreenOnce) {
    Register(UIKind::PKScreen);
    RandomThemeScreen* s = Draw();
    Seconds(3.0);
    ASSERT_GE(shell.ui->themeId, 1);
    s->startBtn->Click();
    Frame();
    ASSERT_NE(Probe(UIKind::PKScreen), nullptr);
    EXPECT_FALSE(s->startBtn->interactable);
    s->startBtn->Click();
    s->OnClickStartButton();
    Seconds(4.0);  // and the timer of the draw is gone with the first press
    EXPECT_EQ(Probe(UIKind::PKScreen)->shows, 1);
}

}  // namespace
}  // namespace battletest
