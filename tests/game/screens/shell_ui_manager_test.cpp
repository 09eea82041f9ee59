// Spawning by kind: reuse of live instances, the release flags of the groups, failures, and
// the after-spawn steps that pass arguments on.
#include <gtest/gtest.h>

#include "game/data/data_base_manager.h"
#include "game/data/date.h"
#include "game/screens/shell_fixture.h"
#include "game/services/ad_banner.h"

using namespace pellavine;

using shelltest::ProbeView;
using shelltest::ShellTest;

namespace {

// Registers a probe for every kind, so a spawn can be followed by its show count and the last
// argument it was given. Tests of missing kinds use the bare ShellTest instead.
class UIManagerSpawnTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        for (int k = 0; k < kUIKindCount; ++k) {
            // InsideRoom is left out here because it has one prefab per room id, registered under
            // separate addresses below.
            if (static_cast<UIKind>(k) != UIKind::InsideRoom) Register(static_cast<UIKind>(k));
        }
        Register(UIKind::InsideRoom, "Rooms/InsideRoom1");
        Register(UIKind::InsideRoom, "Rooms/InsideRoom2");
        Frame();
    }
    int Banner() { return QuenfoldSDK::AdBanner::Instance()->reloadRequests; }
};

}  // namespace

TEST_F(UIManagerSpawnTest, ARequestRunsItsShowStepAtTheEndOfTheFrameAndReusesTheLiveInstance) {
    auto& prefabs = engine.GetService<eng::PrefabRegistry>();
    shell.ui->SpawnSettingsPopup();
    EXPECT_EQ(Probe(UIKind::SettingsPopup), nullptr);  // not before the end of the frame
    Frame();
    ProbeView* first = Probe(UIKind::SettingsPopup);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->shows, 1);
    EXPECT_TRUE(first->Owner()->ActiveInHierarchy());
    // Taken after the first load, so an unchanged count later proves that the second request
    // loaded nothing.
    const size_t handles = prefabs.HandleCount();

    // Second request: same instance, shown again at once, nothing loaded.
    first->Owner()->SetActive(false);
    // No Frame() follows: with a live instance the show step runs inside the call, while a first
    // request waits for the end of the frame.
    shell.ui->SpawnSettingsPopup();
    EXPECT_EQ(first->shows, 2);
    EXPECT_EQ(Probe(UIKind::SettingsPopup), first);
    EXPECT_EQ(prefabs.HandleCount(), handles);
    EXPECT_EQ(Instances(UIKind::SettingsPopup), 1u);
}

TEST_F(UIManagerSpawnTest, OpeningAPopupDestroysTheOtherPopup) {
    int bought = 0;
    shell.ui->SpawnBuyItemPopup(250, [&] { ++bought; });
    Frame();
    ProbeView* buy = Probe(UIKind::BuyItemPopup);
    ASSERT_NE(buy, nullptr);
    const auto request = buy->Last<BuyItemRequest>();
    EXPECT_EQ(request.cost, 250);
    ASSERT_TRUE(request.completedAct);
    // Calling the stored action proves that the caller's own callback travelled through the
    // request, not just that some callback was set.
    request.completedAct();
    EXPECT_EQ(bought, 1);

    shell.ui->SpawnHintPopup(7);
    Frame();
    // The old popup is already out of reach here, but its instance is counted only a frame later,
    // because the destroy is deferred.
    EXPECT_EQ(Probe(UIKind::BuyItemPopup), nullptr);
    ASSERT_NE(Probe(UIKind::HintPopup), nullptr);
    EXPECT_EQ(Probe(UIKind::HintPopup)->Last<int>(), 7);
    Frame();  // the destroy has run
    EXPECT_EQ(Instances(UIKind::BuyItemPopup), 0u);
    EXPECT_EQ(shell.addressables->LiveCount(UIGroup::Popup), 1u);
    // The live count and the loaded list are checked together: a popup that was destroyed but
    // still recorded as loaded would show up here.
    EXPECT_EQ(shell.addressables->Loaded(UIGroup::Popup).size(), 1u);
}

// Screens of the battle flow are added on top of one another, unlike popups, which replace each
// other. The result screen then clears both groups, the open hint popup included.
TEST_F(UIManagerSpawnTest, BattleScreensStackUntilTheResultScreenReleasesThemAll) {
    shell.ui->SpawnRandomThemeScreen();
    Frame();
    shell.ui->themeId = 4;
    shell.ui->SpawnGameScreen(0);
    Frame();
    shell.ui->SpawnHintPopup(4);
    Frame();
    shell.ui->SpawnPKScreen();
    Frame();
    shell.ui->SpawnScoringScreen(35);
    Frame();
    for (UIKind k : {UIKind::RandomThemeScreen, UIKind::GameScreen, UIKind::PKScreen,
                     UIKind::ScoringScreen, UIKind::HintPopup})
        EXPECT_NE(Probe(k), nullptr) << KindInfo(k).slot;
    EXPECT_EQ(Probe(UIKind::ScoringScreen)->Last<int>(), 35);
    // Five kinds are alive, but HintPopup belongs to the popup group, so the screen group counts
    // four.
    EXPECT_EQ(shell.addressables->LiveCount(UIGroup::Screen), 4u);
    // The stacked screen went to the top of the layer.
    EXPECT_EQ(shell.addressables->screenTrans->Children().back().get(),
              Probe(UIKind::ScoringScreen)->Owner());

    shell.ui->SpawnPKCompletedScreen(true);
    Frame();
    // The first frame spawns the result screen, and the second lets the deferred destroys finish
    // before the layer's children are counted.
    Frame();
    for (UIKind k : {UIKind::RandomThemeScreen, UIKind::GameScreen, UIKind::PKScreen,
                     UIKind::ScoringScreen, UIKind::HintPopup})
        EXPECT_EQ(Probe(k), nullptr) << KindInfo(k).slot;
    ASSERT_NE(Probe(UIKind::PKCompletedScreen), nullptr);
    EXPECT_TRUE(Probe(UIKind::PKCompletedScreen)->Last<bool>());
    EXPECT_EQ(shell.addressables->LiveCount(UIGroup::Screen), 1u);
    EXPECT_EQ(shell.addressables->LiveCount(UIGroup::Popup), 0u);
    // Checks the scene itself: the released screens must have left the layer, not only the
    // manager's records.
    EXPECT_EQ(shell.addressables->screenTrans->ChildCount(), 1u);
    // A lower bound, so further memory requests made along the way do not break the test.
    EXPECT_GE(shell.addressables->releaseMemoryRequests, 2);
}

// SpawnGameScreen takes either an id or an outfit string. The string form drops the theme ids
// inside the call, before the screen exists, and the edit id must also be gone once the show step
// has run.
TEST_F(UIManagerSpawnTest, FreeDressingFromAnOutfitClearsTheBattleContext) {
    shell.ui->themeId = 6;
    shell.ui->selectedThemeId = 6;
    shell.ui->editArchiveId = 12;
    shell.ui->SpawnGameScreen(std::string("default,02_Hair_a"));
    EXPECT_EQ(shell.ui->themeId, -1);
    EXPECT_EQ(shell.ui->selectedThemeId, 0);
    Frame();
    EXPECT_EQ(shell.ui->themeId, -1);
    EXPECT_EQ(shell.ui->editArchiveId, -1);
    EXPECT_EQ(Probe(UIKind::GameScreen)->Last<std::string>(), "default,02_Hair_a");

    // The id form reaches the live screen, so editArchiveId goes from -1 to 9 without a frame
    // passing.
    shell.ui->SpawnGameScreen(9);  // alive: at once
    EXPECT_EQ(shell.ui->editArchiveId, 9);
}

// Two objects are involved: the InsideRoomScreen and the room it holds. The same id shows the
// existing room again; another id loads that room's prefab and destroys the old one.
TEST_F(UIManagerSpawnTest, RoomsAreReusedByIdAndReplacedOtherwise) {
    shell.ui->SpawnInsideRoomScreen(2);
    Frame();
    Frame();  // the room is spawned from the screen's completion: one more end of frame
    ASSERT_NE(Probe(UIKind::InsideRoom), nullptr);
    EXPECT_EQ(Probe(UIKind::InsideRoom)->Last<int>(), 2);
    EXPECT_EQ(Probe(UIKind::InsideRoomScreen)->shows, 1);
    EXPECT_EQ(shell.addressables->LoadedInsideRoomId(), 2);
    ProbeView* room2 = Probe(UIKind::InsideRoom);

    shell.ui->SpawnInsideRoomScreen(2);
    Frames(2);
    EXPECT_EQ(Probe(UIKind::InsideRoom), room2);
    EXPECT_EQ(room2->shows, 2);

    shell.ui->SpawnInsideRoomScreen(1);
    // One frame more than for a reused room, so that the old room's destroy has run before its
    // instances are counted.
    Frames(3);
    ASSERT_NE(Probe(UIKind::InsideRoom), nullptr);
    EXPECT_NE(Probe(UIKind::InsideRoom), room2);
    EXPECT_EQ(shell.addressables->LoadedInsideRoomId(), 1);
    auto& prefabs = engine.GetService<eng::PrefabRegistry>();
    EXPECT_EQ(prefabs.InstanceCount("Rooms/InsideRoom2"), 0u);
    EXPECT_EQ(prefabs.InstanceCount("Rooms/InsideRoom1"), 1u);
}

// Neither request finds a live instance, since both come before the end of the frame. They must
// still share one instance, and both show steps run, hence two shows.
TEST_F(UIManagerSpawnTest, TwoRequestsInOneFrameMakeOneInstance) {
    shell.ui->SpawnAvatarsPopup();
    shell.ui->SpawnAvatarsPopup();
    Frames(3);
    EXPECT_EQ(Instances(UIKind::AvatarsPopup), 1u);
    EXPECT_EQ(Probe(UIKind::AvatarsPopup)->shows, 2);
}

TEST_F(UIManagerSpawnTest, PopupsRefreshTheBannerAndTheHomeScreenWaitsForTheLoadingScreen) {
    // Banner requests are compared with a starting count, so those made before the test do not
    // matter.
    const int before = Banner();
    shell.ui->SpawnConfirmPopup(3);
    Frame();
    EXPECT_EQ(Banner(), before + 1);

    // A loading screen on show: home is loaded hidden and not shown.
    eng::SceneObject* loading = engine.CreateObject("LoadingScreen");
    shell.ui->loadingScr = loading->AddComponent<ProbeView>();
    // While the loading screen is active, home is created but its show step is held back: shows
    // stays 0 and the object inactive. Once loading is inactive, a second request shows the same
    // instance at once.
    shell.ui->SpawnHomeScreen();
    Frame();
    ASSERT_NE(Probe(UIKind::HomeScreen), nullptr);
    EXPECT_EQ(Probe(UIKind::HomeScreen)->shows, 0);
    EXPECT_FALSE(Probe(UIKind::HomeScreen)->Owner()->ActiveSelf());
    loading->SetActive(false);
    shell.ui->SpawnHomeScreen();
    EXPECT_EQ(Probe(UIKind::HomeScreen)->shows, 1);
}

TEST_F(UIManagerSpawnTest, DailyBonusIsMarkedForTodayAndMrecPopupsAskForTheNormalBanner) {
    auto* db = DataBaseManager::Instance();
    // The mark must be absent first, or the check after the spawn would prove nothing.
    ASSERT_FALSE(db->GetShowedDailyBosnus(Date::TodayUtc()));
    shell.ui->SpawnDailyBonusPopup();
    Frame();
    EXPECT_TRUE(db->GetShowedDailyBosnus(Date::TodayUtc()));

    auto* banner = QuenfoldSDK::AdBanner::Instance();
    // The two kinds of banner request have separate counters. Settings must raise only the usual
    // one; with the switch on, the gift popup must raise the normal one and leave the other where
    // it was.
    const int normal = banner->normalReloadRequests, collapsible = banner->reloadRequests;
    shell.ui->SpawnSettingsPopup();  // "show_mrec_admob" off by default: the usual banner
    Frame();
    EXPECT_EQ(banner->reloadRequests, collapsible + 1);
    plat::PreferenceStore::Default().SetInt("show_mrec_admob", 1);
    shell.ui->SpawnDropGiftPopup(40);
    Frame();
    EXPECT_EQ(banner->normalReloadRequests, normal + 1);
    EXPECT_EQ(banner->reloadRequests, collapsible + 1);
    EXPECT_EQ(Probe(UIKind::DropGiftPopup)->Last<int>(), 40);
}

// Kinds the game does not have yet are not registered: their spawns must fail without harm.
TEST_F(ShellTest, AKindThatIsNotRegisteredFailsItsSpawnQuietly) {
    auto* banner = QuenfoldSDK::AdBanner::Instance();
    const int before = banner->reloadRequests;
    // The two popups differ in what a failed load does: the leaderboard's after-spawn step still
    // runs and refreshes the banner, while the avatars popup below leaves the counter alone.
    shell.ui->SpawnLeaderBoardPopup();  // the completion still runs: banner refreshed
    Frame();
    EXPECT_EQ(Probe(UIKind::LeaderboardPopup), nullptr);
    EXPECT_EQ(banner->reloadRequests, before + 1);

    shell.ui->SpawnAvatarsPopup();  // nothing at all runs
    Frame();
    EXPECT_EQ(banner->reloadRequests, before + 1);

    shell.ui->SpawnHomeScreen();
    Frame();
    EXPECT_EQ(Probe(UIKind::HomeScreen), nullptr);
    // A failed load may leave no record and no handle behind. A leftover entry could pass for a
    // loaded screen and block the retry below.
    EXPECT_TRUE(shell.addressables->Loaded(UIGroup::Screen).empty());
    EXPECT_TRUE(shell.addressables->Loaded(UIGroup::Popup).empty());
    EXPECT_EQ(engine.GetService<eng::PrefabRegistry>().HandleCount(), 0u);

    // Once the kind arrives, the next request loads it.
    Register(UIKind::HomeScreen);
    shell.ui->SpawnHomeScreen();
    Frame();
    ASSERT_NE(Probe(UIKind::HomeScreen), nullptr);
    EXPECT_EQ(Probe(UIKind::HomeScreen)->shows, 1);
}

TEST_F(ShellTest, AFailingCompletionDoesNotStopLaterSpawns) {
    Register(UIKind::RateView);
    Register(UIKind::ConfirmPopup);
    // Throws an int, which is no std::exception, so a handler for that type alone would let it
    // through. The view must still exist afterwards, and the next spawn must run its completion as
    // usual.
    shell.addressables->Spawn(UIKind::RateView, [] { throw 42; });
    Frame();
    EXPECT_NE(Probe(UIKind::RateView), nullptr);
    bool ran = false;
    shell.addressables->Spawn(UIKind::ConfirmPopup, [&] { ran = true; });
    Frame();
    EXPECT_TRUE(ran);
    EXPECT_NE(Probe(UIKind::ConfirmPopup), nullptr);
}
