// The result screen's video with the house ads running: a video watched to its end pays three
// times the base hearts plus the drops; one left early, or one that fails to show, pays nothing
// and gives the buttons back.
#include <gtest/gtest.h>

#include "game/ads/house_ads.h"
#include "game/battle_result/pk_completed_screen.h"
#include "game/data/data_base_manager.h"
#include "game/services/services_fixture.h"
#include "platform/sdk/sim.h"

using namespace pellavine;

namespace servicestest {
namespace {

class ResultAdsTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        RegisterPKCompletedScreen(engine);
        Server({{"hien_qc", true}, {"show_open_ads", false}, {"show_collapsible_banner", false}});
        DataBaseManager::Instance()->SetTutId(2);
        StartServices();
        ASSERT_TRUE(Until([&] { return Mediation()->Reward()->IsAvailable(); }));
    }
    PKCompletedScreen* Open(bool win) {
        shell.ui->SpawnPKCompletedScreen(win);
        Frames(2);
        Seconds(1.6);  // the reward panel is up
        return shell.ui->SlotAs<PKCompletedScreen>(UIKind::PKCompletedScreen);
    }
    static bool Interactable(PKCompletedScreen* s) {
        return s->claimBtn->interactable && s->adsBtn->interactable;
    }
};

TEST_F(ResultAdsTest, AVideoWatchedToTheEndPaysThreeTimesTheBasePlusTheDrops) {
    DataBaseManager* db = DataBaseManager::Instance();
    db->SetUserHeart(10);
    shell.ui->dropHeartValue = 15;
    PKCompletedScreen* s = Open(false);
    ASSERT_NE(s, nullptr);
    s->adsBtn->Click();
    ASSERT_TRUE(ads->FullScreenShowing());
    EXPECT_FALSE(Interactable(s));
    EXPECT_EQ(db->GetUserHeart(), 10);  // nothing before the video ends
    Seconds(HouseAds::kRewardedSeconds + 0.2);
    ads->Close();
    Frame();
    EXPECT_EQ(db->GetUserHeart(), 10 + 20 * 3 + 15);
    Seconds(8);
    EXPECT_EQ(db->GetMoney(), 250);
}

TEST_F(ResultAdsTest, AVideoLeftEarlyOrFailingPaysNothingAndTheButtonsComeBack) {
    DataBaseManager* db = DataBaseManager::Instance();
    db->SetUserHeart(10);
    PKCompletedScreen* s = Open(true);
    s->adsBtn->Click();
    ASSERT_TRUE(ads->FullScreenShowing());
    Seconds(2);
    ads->Close();
    Frame();
    EXPECT_EQ(db->GetUserHeart(), 10);
    EXPECT_TRUE(Interactable(s));
    ASSERT_TRUE(Until([&] { return Mediation()->Reward()->IsAvailable(); }));
    plat::sdk::SimSettings::Current().ads = plat::sdk::AdFill::Fail;
    s->adsBtn->Click();
    Seconds(1);
    EXPECT_EQ(db->GetUserHeart(), 10);
    EXPECT_TRUE(Interactable(s));
    // The player can still claim plainly.
    s->claimBtn->Click();
    EXPECT_EQ(db->GetUserHeart(), 110);
}

}  // namespace
}  // namespace servicestest
