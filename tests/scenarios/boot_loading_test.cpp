// The first loading played through the real start-up: the hand-over from the first scene, the
// doll in a ready-made outfit, the minimum time, the 10 s fallback, the network gate, the end
// transition and a second end call.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/draw_system.h"
#include "game/doll/character_controller.h"
#include "game/stage/default_items.h"
#include "game/stage/stage.h"
#include "scenarios/boot_fixture.h"

using namespace pellavine;

using boottest::BootTest;

namespace {

std::string Slot(const std::string& outfit, size_t index) {
    std::stringstream in(outfit);
    std::string part;
    for (size_t i = 0; std::getline(in, part, ','); ++i) {
        if (i == index) return part;
    }
    return {};
}

}  // namespace

TEST_F(BootTest, TheFirstSceneHandsOverAndTheLoadingScreenShowsTheDollInAReadyMadeOutfit) {
    ASSERT_TRUE(Boot());
    eng::Engine& engine = app->GetEngine();
    EXPECT_EQ(engine.ActiveSceneIndex(), kMainSceneIndex);
    EXPECT_EQ(engine.Find("LoadingScene"), nullptr);  // the first scene is gone
    EXPECT_TRUE(UI()->isFirstLoading);
    EXPECT_TRUE(driver->Active("LoadingScreenFront/LoadingText"));

    driver->Step(2);  // the outfit goes on one frame after the screen shows
    Stage* stage = Stage::Instance();
    ASSERT_NE(stage, nullptr);
    CharacterController* doll = stage->player.Get();
    ASSERT_NE(doll, nullptr);
    const eng::Vec2 pos = doll->Owner()->transform.anchoredPosition;
    EXPECT_FLOAT_EQ(pos.x, 0);  // no longer parked
    EXPECT_NEAR(pos.y, -5.45f, 1e-4);

    // Dressed in one of the ready-made outfits: its hair and dress slots come from one line.
    const std::string worn = doll->GetDataAllItem();
    bool fromList = false;
    for (const std::string& line : stage->DefaultItemLines())
        fromList |= Slot(line, 1) == Slot(worn, 1) && Slot(line, 6) == Slot(worn, 6);
    EXPECT_TRUE(fromList) << worn;
    EXPECT_GE(stage->DefaultItemLines().size(), 2u);
}

TEST_F(BootTest, AWaitedEndAtPointEightSecondsEndsAtTheMinimumTimeAndAnUnwaitedOneAtOnce) {
    ASSERT_TRUE(Boot());
    LoadingScreen* loading = Loading();
    StepUntil([&] { return loading->countTimeShow >= 0.8f; }, 120);
    UI()->EndFirstLoading(true);
    EXPECT_FALSE(loading->IsEnding());
    ASSERT_GT(StepUntil([&] { return loading->IsEnding(); }, 300), 0);
    EXPECT_GE(loading->countTimeShow, LoadingScreen::MINIMUM_LOAD_TIME);
    EXPECT_LT(loading->countTimeShow, LoadingScreen::MINIMUM_LOAD_TIME + 1.5 * kFrame);
    EXPECT_EQ(log.Count(eng::LogLevel::Info, LoadingScreen::kActOneLog), 1);
    EXPECT_FLOAT_EQ(loading->countTimeHide, 0);  // the fallback is off
}

TEST_F(BootTest, AnUnwaitedEndStartsTheTransitionInTheSameFrame) {
    ASSERT_TRUE(Boot());
    LoadingScreen* loading = Loading();
    driver->Step(3);
    UI()->EndFirstLoading(false);
    EXPECT_TRUE(loading->IsEnding());
    EXPECT_TRUE(Curtain()->IsLoading());
    EXPECT_EQ(log.Count(eng::LogLevel::Info, LoadingScreen::kActOneLog), 1);
    EXPECT_LT(loading->countTimeShow, LoadingScreen::MINIMUM_LOAD_TIME);
}

TEST_F(BootTest, WithoutACallTheFallbackEndsAfterTenSecondsAndTheCurtainOpensOnTheHomeStage) {
    ASSERT_TRUE(Boot());
    LoadingScreen* loading = Loading();
    ASSERT_GT(StepUntil([&] { return loading->IsEnding(); }, 11 * 60), 0);
    EXPECT_NEAR(loading->countTimeShow, LoadingScreen::kFallbackTime, 1.5 * kFrame);
    EXPECT_TRUE(loading->IsShowing());  // still up while the curtain slides in
    EXPECT_TRUE(UI()->isFirstLoading);

    // Covered after the 1 s slide: loading hidden, stage set for home.
    const int covered = StepUntil([&] { return !loading->IsShowing(); }, 90);
    ASSERT_GT(covered, 0);
    EXPECT_NEAR(covered * kFrame, LoadingScreen::kCoverTime, 2.5 * kFrame);
    EXPECT_EQ(log.Count(eng::LogLevel::Info, LoadingScreen::kActTwoLog), 1);
    EXPECT_FALSE(UI()->isFirstLoading);
    CharacterController* doll = Stage::Instance()->player.Get();
    EXPECT_NEAR(doll->Owner()->transform.anchoredPosition.y, -4.87f, 1e-4);
    EXPECT_FALSE(driver->Active("LoadingScreenFront/LoadingText"));

    // Without a home screen registered the curtain leaves, uncovering the stage.
    ASSERT_GT(StepUntil([&] { return !Curtain()->IsLoading(); }, 90), 0);
}

TEST_F(BootTest, WithoutANetworkNothingCountsUntilTheConnectionComesBack) {
    plat::Network::SetOverride(false);
    // The services stay down, so only this test moves the time scale once the network is back.
    plat::sdk::SimSettings::Current().dependenciesAvailable = false;
    ASSERT_TRUE(Boot());
    LoadingScreen* loading = Loading();
    UI()->EndFirstLoading(true);  // waits for a minimum time that does not pass
    driver->Advance(LoadingScreen::kFallbackTime + 1);
    EXPECT_TRUE(loading->IsShowing());
    EXPECT_FALSE(loading->IsEnding());
    EXPECT_FLOAT_EQ(loading->countTimeShow, 0);
    EXPECT_FLOAT_EQ(loading->countTimeHide, LoadingScreen::kFallbackTime);

    // Time scale 0 (an app-open ad on screen) also stops both counters. The connectivity check
    // unfreezes the game in the frame the network comes back; the ad freezes it after that.
    plat::Network::SetOverride(true);
    driver->Step();
    app->GetEngine().GetTime().timeScale = 0;
    driver->Advance(3);
    EXPECT_FLOAT_EQ(loading->countTimeShow, 0);
    EXPECT_FALSE(loading->IsEnding());

    // Connected again: the waited end goes through at the minimum time.
    app->GetEngine().GetTime().timeScale = 1;
    ASSERT_GT(StepUntil([&] { return loading->IsEnding(); }, 200), 0);
    EXPECT_NEAR(loading->countTimeShow, LoadingScreen::MINIMUM_LOAD_TIME, 1.5 * kFrame);
}

TEST_F(BootTest, OfflineAnUnwaitedEndStillEndsTheLoading) {
    plat::Network::SetOverride(false);
    ASSERT_TRUE(Boot());
    driver->Advance(12);
    UI()->EndFirstLoading(false);
    // The no-connection dialog holds the game (time scale 0): the end plays once it lets go.
    driver->Advance(2);
    EXPECT_TRUE(Loading()->IsShowing());
    plat::Network::SetOverride(true);
    ASSERT_GT(StepUntil([&] { return !Loading()->IsShowing(); }, 90), 0);
    EXPECT_FALSE(UI()->isFirstLoading);
}

TEST_F(BootTest, EndCallsAfterTheEndHasBegunOrTheScreenIsHiddenAreIgnored) {
    ASSERT_TRUE(Boot());
    LoadingScreen* loading = Loading();
    UI()->EndFirstLoading(false);
    UI()->EndFirstLoading(false);  // during the slide-in: no second transition
    UI()->EndFirstLoading(true);
    EXPECT_EQ(log.Count(eng::LogLevel::Info, LoadingScreen::kActOneLog), 1);
    ASSERT_GT(StepUntil([&] { return !Curtain()->IsLoading(); }, 200), 0);
    ASSERT_FALSE(loading->IsShowing());

    UI()->EndFirstLoading(false);  // hidden: ignored
    UI()->EndFirstLoading(true);
    driver->Advance(3);
    EXPECT_FALSE(Curtain()->IsLoading());
    EXPECT_FALSE(loading->IsShowing());
    EXPECT_FALSE(UI()->isFirstLoading);
    EXPECT_EQ(log.Count(eng::LogLevel::Info, LoadingScreen::kActOneLog), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Info, LoadingScreen::kActTwoLog), 1);
}

// The word stays where it is while the dots come and go: its left edge does not move.
TEST_F(BootTest, TheCaptionWordStaysStillAsTheDotsChange) {
    ASSERT_TRUE(Boot());
    const std::string path = "LoadingScreenFront/LoadingText";
    eng::SceneObject* caption = driver->Find(path);
    ASSERT_NE(caption, nullptr);
    auto leftEdge = [&]() -> int {
        eng::DrawSystem& draw = app->Draw();
        const eng::Pixels shot = draw.Capture();
        const std::optional<eng::Vec2> c = driver->ScreenCenter(*caption);
        if (!c || shot.width == 0) return -1;
        const eng::Vec2 logical = draw.LogicalSize();
        const float k = shot.width / logical.x;
        const int y0 = static_cast<int>((logical.y / 2 - c->y) * k) - 6;
        for (int x = 0; x < shot.width; ++x) {
            for (int y = std::max(0, y0); y < std::min(shot.height, y0 + 12); ++y) {
                const uint8_t* px = &shot.rgba[(static_cast<size_t>(y) * shot.width + x) * 4];
                if (px[0] < 170 && px[1] < 120 && px[2] < 170) return x;  // the plum letters
            }
        }
        return -1;
    };
    const int bare = leftEdge();  // "LOADING"
    ASSERT_GE(bare, 0);
    driver->Step(24);  // "LOADING."
    ASSERT_EQ(*driver->Text(path), "LOADING.");
    EXPECT_EQ(leftEdge(), bare);
    driver->Step(24);  // "LOADING..."
    ASSERT_EQ(*driver->Text(path), "LOADING...");
    EXPECT_EQ(leftEdge(), bare);
}

TEST_F(BootTest, TheCaptionCyclesEveryFifthOfASecondAndRestartsWhenShownAgain) {
    ASSERT_TRUE(Boot());
    const std::string path = "LoadingScreenFront/LoadingText";
    // 12 frames = 0.2 s; the first caption stays two steps.
    std::vector<std::string> seen;
    seen.push_back(*driver->Text(path));
    for (int i = 0; i < 6; ++i) {
        driver->Step(12);
        seen.push_back(*driver->Text(path));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"LOADING", "LOADING", "LOADING.", "LOADING..",
                                              "LOADING...", "LOADING", "LOADING."}));

    eng::SceneObject* caption = driver->Find(path);
    caption->SetActive(false);
    driver->Step(30);
    EXPECT_EQ(*driver->Text(path), "LOADING.");  // stopped while hidden
    caption->SetActive(true);
    EXPECT_EQ(*driver->Text(path), "LOADING");
    driver->Step(12);
    EXPECT_EQ(*driver->Text(path), "LOADING");
    driver->Step(12);
    EXPECT_EQ(*driver->Text(path), "LOADING.");
}
