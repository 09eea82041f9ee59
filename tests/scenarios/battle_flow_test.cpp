// One battle from the home screen's battle button: the covered change to the theme draw, the
// draw, the versus intro with the theme's background behind the doll, and the request for the
// dress-up screen in theme mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/render/draw_system.h"
#include "engine/render/image_codec.h"
#include "engine/ui/image.h"
#include "game/battle/pk_screen.h"
#include "game/battle/random_theme_screen.h"
#include "game/doll/character_controller.h"
#include "game/leaderboard/ranking_popup_controller.h"
#include "game/sound/sound_manager.h"
#include "game/stage/stage.h"
#include "scenarios/home_fixture.h"

using namespace pellavine;

namespace hometest {
namespace {

TEST_F(HomeTest, TheBattleButtonDrawsAThemeAndAnOpponentAndOpensTheVersusIntro) {
    ASSERT_TRUE(ReachHome());
    driver->Advance(1.0);
    UI()->dropHeartValue = 4;
    Home()->battleBtn->Click();
    ASSERT_GT(StepUntil([&] { return UI()->IsShowing(UIKind::RandomThemeScreen); }, 200), 0);
    EXPECT_FALSE(UI()->IsAlive(UIKind::HomeScreen));
    ASSERT_GT(StepUntil([&] { return !Curtain()->IsLoading(); }, 200), 0);
    EXPECT_GT(Stage::Instance()->player->Owner()->LocalPosition().x, Stage::kParkedTestX);
    ASSERT_GT(
        StepUntil([] { return SoundManager::Instance()->CheckPlayingSound("BattleBGM"); }, 60), 0);
    EXPECT_FALSE(SoundManager::Instance()->CheckPlayingSound("BGM"));

    // The draw: a theme, and an opponent from the name list with one of the eight avatars.
    ASSERT_GT(StepUntil([&] { return UI()->themeId > 0; }, 400), 0);
    const int theme = UI()->themeId;
    EXPECT_LE(theme, 10);
    const std::string* names = driver->GetEngine().GetService<eng::AssetStore>().LoadText("Name");
    ASSERT_NE(names, nullptr);
    const std::vector<std::string> lines = RandomThemeScreen::NameLines(*names);
    EXPECT_GE(lines.size(), 60u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), UI()->opponentName), lines.end());
    EXPECT_GE(UI()->opponentAvatar, 1);
    EXPECT_LE(UI()->opponentAvatar, 8);

    // On its own after 3.5 s: the versus intro, the theme's background behind the doll at 0.5 s.
    ASSERT_GT(StepUntil([&] { return UI()->IsShowing(UIKind::PKScreen); }, 260), 0);
    driver->Advance(0.55);
    EXPECT_FALSE(UI()->IsShowing(UIKind::RandomThemeScreen));
    const eng::Sprite* bg = driver->GetEngine().GetService<eng::AssetStore>().LoadSprite(
        Stage::BackgroundPath(theme, false));
    ASSERT_NE(bg, nullptr);
    ASSERT_TRUE(Stage::Instance()->gameBG->HasSprite());
    EXPECT_EQ(Stage::Instance()->gameBG->GetSprite()->texture, bg->texture);
    EXPECT_TRUE(SoundManager::Instance()->CheckPlayingSound("BattleBGM"));

    // At 2.4 s the dress-up screen is asked for, in theme mode (the gift drops start over). The
    // dressing is not in the game yet, so the spawn makes nothing and the intro stays up.
    driver->Advance(2.0);
    EXPECT_EQ(UI()->dropHeartValue, 0);
    EXPECT_EQ(UI()->themeId, theme);
    EXPECT_TRUE(UI()->IsShowing(UIKind::PKScreen));
}

TEST_F(HomeTest, TheRankingPopupsBattleButtonStartsTheThemeDraw) {
    ASSERT_TRUE(ReachHome());
    driver->Advance(1.0);
    Home()->leaderboardBtn->Click();
    ASSERT_GT(StepUntil([&] { return UI()->IsShowing(UIKind::LeaderboardPopup); }, 60), 0);
    driver->Advance(0.5);
    auto* popup = UI()->SlotAs<RankingPopupController>(UIKind::LeaderboardPopup);
    ASSERT_NE(popup, nullptr);
    popup->battleBtn->Click();
    ASSERT_GT(StepUntil([&] { return UI()->IsShowing(UIKind::RandomThemeScreen); }, 200), 0);
    EXPECT_FALSE(UI()->IsAlive(UIKind::LeaderboardPopup));
    EXPECT_GT(StepUntil([&] { return UI()->themeId > 0; }, 400), 0);
}

// Each theme's background behind the doll at the dressing place, full size; the pictures go to
// <build>/shots/ for a look.
TEST_F(HomeTest, EachThemesBackgroundStandsBehindTheDoll) {
    ASSERT_TRUE(Boot(1080, 1920));
    UI()->EndFirstLoading(false);
    ASSERT_GT(StepUntil([&] { return UI()->IsShowing(UIKind::HomeScreen); }, 400), 0);
    driver->Advance(1.5);
    Home()->Owner()->SetActive(false);
    Stage::Instance()->HideSnow();  // the battle leaves it at home
    const std::filesystem::path shots = std::filesystem::path(PV_TEST_BIN_DIR) / "shots";
    std::filesystem::create_directories(shots);
    auto& assets = driver->GetEngine().GetService<eng::AssetStore>();
    std::vector<eng::Pixels> pictures;
    for (int id = 1; id <= 10; ++id) {
        PKScreen::ShowThemeBackground(id);
        Stage::Instance()->SetPlayerPosInGameDown();
        driver->Advance(0.6);
        const eng::Sprite* bg = assets.LoadSprite(Stage::BackgroundPath(id, false));
        ASSERT_NE(bg, nullptr) << id;
        EXPECT_EQ(Stage::Instance()->gameBG->GetSprite()->texture, bg->texture) << id;
        EXPECT_FALSE(Stage::Instance()->characterDark->ActiveSelf());
        const std::string file = (shots / ("battle_bg_" + std::to_string(id) + ".png")).string();
        pictures.push_back(app->Draw().Capture());
        ASSERT_TRUE(eng::image::SavePNG(pictures.back(), file));
    }
    // Ten different scenes: any two frames differ in more than a twentieth of their pixels.
    for (size_t a = 0; a < pictures.size(); ++a) {
        for (size_t b = a + 1; b < pictures.size(); ++b) {
            const eng::Pixels& p = pictures[a];
            const eng::Pixels& q = pictures[b];
            ASSERT_EQ(p.rgba.size(), q.rgba.size());
            size_t differ = 0;
            const size_t band = p.rgba.size();
            for (size_t i = 0; i < band; i += 4)
                differ +=
                    std::abs(p.rgba[i] - q.rgba[i]) + std::abs(p.rgba[i + 1] - q.rgba[i + 1]) > 24;
            EXPECT_GT(differ, band / 4 / 20) << "themes " << a + 1 << " and " << b + 1;
        }
    }
}

}  // namespace
}  // namespace hometest
