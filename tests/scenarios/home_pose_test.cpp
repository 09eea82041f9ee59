// The pose list on the home screen: open and close timing, locks per pose, selection.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/home/pose_item_controller.h"
#include "game/home/pose_tab.h"
#include "scenarios/home_fixture.h"

using namespace pellavine;

namespace hometest {
namespace {

class HomePoseTest : public HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        // Past the first-run guide, so no dark layer takes the taps.
        ASSERT_TRUE(ReachHome([](DataBaseManager& db) { db.SetTutId(2); }));
        driver->Advance(1.0);
        tab = Home()->poseTab.Get();
        ASSERT_NE(tab, nullptr);
        ASSERT_EQ(tab->items.size(), 3u);
    }
    // Frames until `done`, or -1 within two seconds.
    template <class Fn>
    int FramesUntil(Fn done) {
        return StepUntil(done, 120);
    }
    bool Badge(int id) { return tab->Item(id)->adsGO->ActiveSelf(); }
    bool Mark(int id) { return tab->Item(id)->selectedGO->ActiveSelf(); }

    PoseTab* tab = nullptr;
};

TEST_F(HomePoseTest, OpensInItsDurationAndClosesInTheShareOfItThatIsOpen) {
    EXPECT_FALSE(tab->IsOpen());
    Home()->poseBtn->Click();
    EXPECT_TRUE(tab->IsOpen());
    const int open = FramesUntil([&] { return tab->Height() >= tab->maxHei - 1e-3f; });
    EXPECT_NEAR(open / 60.0, 0.35, 1.5 / 60);

    Home()->poseBtn->Click();  // open: the same button closes
    const int closeFull = FramesUntil([&] { return !tab->IsOpen(); });
    EXPECT_NEAR(closeFull / 60.0, 0.35, 1.5 / 60);
    EXPECT_FLOAT_EQ(tab->Height(), 0);

    // Half open: half the time.
    Home()->poseBtn->Click();
    ASSERT_GT(FramesUntil([&] { return tab->Height() >= 225; }), 0);
    const float h = tab->Height();
    Home()->bgBtn->Click();  // a tap on the background closes it
    const int closeHalf = FramesUntil([&] { return !tab->IsOpen(); });
    EXPECT_NEAR(closeHalf / 60.0, h / tab->maxHei * tab->duration, 1.5 / 60);
    EXPECT_LT(closeHalf, closeFull);
}

TEST_F(HomePoseTest, ATapOnTheDollClosesTheListLikeEveryOtherEntry) {
    Home()->poseBtn->Click();
    ASSERT_GT(FramesUntil([&] { return tab->Height() >= tab->maxHei - 1e-3f; }), 0);
    Home()->characterAreaBtn->Click();
    EXPECT_GT(FramesUntil([&] { return !tab->IsOpen(); }), 0);
    EXPECT_FLOAT_EQ(tab->Height(), 0);
}

TEST_F(HomePoseTest, PoseOneIsFreeAndALockedPoseAsksForAnAdThatIsNotThere) {
    plat::PreferenceStore::Default().SetInt("hien_qc", 0);  // ads are off for this player
    Home()->poseBtn->Click();
    driver->Step(30);
    EXPECT_FALSE(Badge(1));
    EXPECT_TRUE(Badge(2));
    EXPECT_TRUE(Badge(3));
    EXPECT_TRUE(Mark(1));
    EXPECT_FALSE(Mark(2));

    // No ad to show: the notice, and the pose stays locked and unselected.
    tab->Item(2)->myBtn->Click();
    driver->Step();
    ASSERT_NE(UI()->noAdsNotice.Get(), nullptr);
    EXPECT_TRUE(UI()->noAdsNotice->ActiveSelf());
    EXPECT_TRUE(Badge(2));
    EXPECT_FALSE(Db().GetUnlockedPose(2));
    EXPECT_EQ(tab->currentPoseId, 1);
    EXPECT_TRUE(Mark(1));

    // Tapping the selected pose plays it again and keeps the mark.
    tab->Item(1)->myBtn->Click();
    EXPECT_EQ(tab->currentPoseId, 1);
    EXPECT_TRUE(Mark(1));
}

TEST_F(HomePoseTest, AnUnlockedPoseHasNoBadgeAndTakesTheSelection) {
    Db().SetUnlockedPose(3);
    Home()->poseBtn->Click();
    driver->Step(30);
    EXPECT_FALSE(Badge(3));
    EXPECT_TRUE(Badge(2));
    tab->Item(3)->myBtn->Click();
    EXPECT_EQ(tab->currentPoseId, 3);
    EXPECT_TRUE(Mark(3));
    EXPECT_FALSE(Mark(1));

    tab->UpdateSelected(0);  // below 1: ignored
    EXPECT_EQ(tab->currentPoseId, 3);

    // Home shown again: pose 1 and the list closed.
    Home()->Show();
    EXPECT_EQ(tab->currentPoseId, 1);
    EXPECT_FALSE(tab->IsOpen());
}

}  // namespace
}  // namespace hometest
