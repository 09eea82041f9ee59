// Gift boxes and their offer: the fall's length, a tap on the way, the wait under another box's
// offer, what claiming and the video pay into the visit's pot, and, through the real screens,
// the pot that a visit left without saving loses.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_object.h"
#include "game/ads/house_ads.h"
#include "game/collections/bg_selection_screen.h"
#include "game/core/ui_tree.h"
#include "game/dress_up/drop_gift_item.h"
#include "game/dress_up/gift_drop_popup.h"
#include "game/services/services_fixture.h"
#include "scenarios/dress_up_fixture.h"

using namespace pellavine;

namespace {

class GiftDropTest : public servicestest::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        RegisterGiftDropPopup(engine);
        layer = shell.addressables->screenTrans.Get();
        Frame();  // the layers take the screen's size
    }
    // The boxes' area and a box in it; a zero size stretches it over the screen.
    DropGiftItem* Box(eng::Vec2 areaSize = {}) {
        eng::SceneObject* area =
            areaSize.x > 0 ? ui::Child(layer, "Area", {}, areaSize) : ui::Fill(layer, "Area");
        return BuildDropGiftItem(*area, 0);
    }
    GiftDropPopup* Popup() const { return shell.ui->SlotAs<GiftDropPopup>(UIKind::DropGiftPopup); }
    bool Offered() const { return shell.ui->IsShowing(UIKind::DropGiftPopup); }
    // The offer open with `value` hearts, its zoom done.
    GiftDropPopup* Offer(int value = DropGiftItem::kHearts) {
        shell.ui->SpawnDropGiftPopup(value);
        Seconds(0.5);
        return Popup();
    }
    bool Usable(const GiftDropPopup& p) const {
        return p.claimBtn->interactable && p.adsBtn->interactable;
    }
    void ServeAds() {
        Server({{"hien_qc", true},
                {"show_mrec_admob", true},
                {"show_open_ads", false},
                {"show_collapsible_banner", false}});
    }
    void StartAds() {
        ServeAds();
        StartServices();
        ASSERT_TRUE(Until([&] { return Mediation()->Reward()->IsAvailable(); }));
    }
    static eng::Vec2 Pos(DropGiftItem* b) { return b->myRect->transform.anchoredPosition; }
    static eng::Vec2 Lid(DropGiftItem* b) { return b->topRect->transform.anchoredPosition; }

    eng::SceneObject* layer = nullptr;
};

TEST_F(GiftDropTest, AFallTakesSixMillisecondsAPixelFromAboveTheAreaToJustAboveItsFloor) {
    struct Case {
        eng::Vec2 area;
        float seconds;
    } cases[] = {{{}, 11.88f}, {{720, 1000}, 6.36f}};  // the screen is 1080 x 1920
    for (const Case& c : cases) {
        DropGiftItem* box = Box(c.area);
        box->Drop();
        const float h = c.area.x > 0 ? c.area.y : 1920;
        const float w = c.area.x > 0 ? c.area.x : 1080;
        EXPECT_NEAR(box->duration, c.seconds, 1e-3);
        EXPECT_FLOAT_EQ(box->beginPos.y, h / 2 + 100);
        EXPECT_FLOAT_EQ(box->endPos.y, -h / 2 + 40);
        EXPECT_EQ(box->beginPos.x, box->endPos.x);
        EXPECT_LE(std::abs(box->beginPos.x), w / 2);
        EXPECT_TRUE(box->IsShowing());
        Seconds(c.seconds - 0.05);
        EXPECT_GT(Pos(box).y, box->endPos.y + 1);
        EXPECT_EQ(Lid(box).y, DropGiftItem::kLidClosed.y);
        Seconds(0.1);  // landed: it opens by itself
        EXPECT_FLOAT_EQ(Pos(box).y, box->endPos.y);
        Seconds(0.5);
        EXPECT_EQ(Lid(box).y, DropGiftItem::kLidOpen.y);
        ASSERT_TRUE(Offered());
        EXPECT_EQ(Popup()->valueTxt->GetText(), "50");
        Seconds(0.5);  // shrunk away
        EXPECT_FALSE(box->IsShowing());
        Popup()->OnClickClaimBtn();
        Seconds(0.5);
    }
}

TEST_F(GiftDropTest, ATappedBoxOpensWhereItIsAndDoesNotFinishItsFall) {
    DropGiftItem* box = Box();
    box->Drop();
    Seconds(3);
    const eng::Vec2 at = Pos(box);
    box->myBtn->Click();
    EXPECT_FALSE(box->myBtn->interactable);
    Seconds(0.4);
    EXPECT_EQ(Lid(box).y, DropGiftItem::kLidOpen.y);
    EXPECT_TRUE(Offered());
    Seconds(0.2);
    EXPECT_FLOAT_EQ(Pos(box).x, at.x);
    EXPECT_FLOAT_EQ(Pos(box).y, at.y);
    EXPECT_GT(at.y, box->endPos.y + 500);
    Seconds(0.4);
    EXPECT_FALSE(box->IsShowing());
}

TEST_F(GiftDropTest, ABoxLandingUnderAnotherBoxsOfferOpensOnlyOnceThatOfferHasClosed) {
    DropGiftItem* first = Box();
    DropGiftItem* second = Box({1080, 200});  // a short fall: 1.56 s
    first->myBtn->Click();
    Seconds(0.5);
    ASSERT_TRUE(Offered());
    GiftDropPopup* offer = Popup();

    second->Drop();
    Seconds(3);  // landed long ago, and waiting
    EXPECT_FLOAT_EQ(Pos(second).y, second->endPos.y);
    EXPECT_EQ(Lid(second).y, DropGiftItem::kLidClosed.y);
    EXPECT_TRUE(second->IsShowing());

    offer->OnClickClaimBtn();
    EXPECT_EQ(shell.ui->dropHeartValue, 50);
    Seconds(0.2);  // the offer is still zooming out
    EXPECT_EQ(Lid(second).y, DropGiftItem::kLidClosed.y);
    Seconds(0.7);
    EXPECT_EQ(Lid(second).y, DropGiftItem::kLidOpen.y);
    EXPECT_TRUE(Offered());
    EXPECT_EQ(Popup(), offer);  // the same popup, offered again
    EXPECT_TRUE(Usable(*offer));
    offer->OnClickClaimBtn();
    EXPECT_EQ(shell.ui->dropHeartValue, 100);
}

TEST_F(GiftDropTest, ClaimingPaysFiftyAndAWatchedVideoThreeTimesAsManyIntoThePot) {
    StartAds();
    const bool kClaim = false, kVideo = true;
    struct Case {
        bool video;
        int pot;
    } cases[] = {{kClaim, 50}, {kVideo, 150}};
    for (const Case& c : cases) {
        shell.ui->dropHeartValue = 20;  // what this visit's earlier boxes brought
        ASSERT_TRUE(Until([&] { return Mediation()->Reward()->IsAvailable(); }));
        GiftDropPopup* offer = Offer();
        ASSERT_TRUE(Offered());
        if (c.video) {
            offer->adsBtn->Click();
            EXPECT_FALSE(Usable(*offer));
            ASSERT_TRUE(ads->FullScreenShowing());
            Seconds(HouseAds::kRewardedSeconds + 0.2);
            ads->Close();
        } else {
            offer->claimBtn->Click();
            EXPECT_FALSE(Usable(*offer));
        }
        Seconds(0.5);
        EXPECT_EQ(shell.ui->dropHeartValue, 20 + c.pot) << c.video;
        EXPECT_FALSE(Offered());
        EXPECT_FALSE(Mediation()->MrecVisible());
    }
    EXPECT_EQ(DataBaseManager::Instance()->GetUserHeart(), 0);  // nothing is stored yet
}

TEST_F(GiftDropTest, AVideoThatBringsNothingLeavesTheOfferOpenAndUsableWithTheNotice) {
    GiftDropPopup* offer = Offer();
    ASSERT_NE(offer, nullptr);
    // Asked for before the mediation has started: that request never answers.
    ServeAds();
    StartServices();
    offer->adsBtn->Click();
    EXPECT_FALSE(ads->FullScreenShowing());
    EXPECT_TRUE(shell.ui->noAdsNotice->ActiveSelf());
    EXPECT_TRUE(Usable(*offer));

    // Closed before its end.
    ASSERT_TRUE(Until([&] { return Mediation()->Reward()->IsAvailable(); }, 10));
    shell.ui->HideNoAds();
    offer->adsBtn->Click();
    ASSERT_TRUE(ads->FullScreenShowing());
    Seconds(1);
    ads->Close();
    Frame();
    EXPECT_TRUE(shell.ui->noAdsNotice->ActiveSelf());
    EXPECT_TRUE(Usable(*offer));
    Seconds(1);
    EXPECT_TRUE(Offered());
    EXPECT_EQ(shell.ui->dropHeartValue, 0);
    offer->claimBtn->Click();  // still there to take
    EXPECT_EQ(shell.ui->dropHeartValue, 50);
}

}  // namespace

namespace dressuptest {
namespace {

TEST_F(DressUpTest, AnUnsavedVisitsPotIsKeptBackFromBackgroundsAndLostAtTheNextOpening) {
    ASSERT_TRUE(ReachDressUp());
    const int hearts = Db().GetUserHeart();
    GameScreen* s = Screen();
    TapTab(1);  // the visit's first tab change: a box falls
    ASSERT_EQ(s->giftDropRequests, 1);
    DropGiftItem* box = s->lstGift[0].Get();
    ASSERT_TRUE(box->IsShowing());
    driver->Advance(1.0);
    box->myBtn->Click();
    ASSERT_GT(StepUntil([&] { return UI()->IsShowing(UIKind::DropGiftPopup); }, 120), 0);
    driver->Advance(0.5);
    UI()->SlotAs<GiftDropPopup>(UIKind::DropGiftPopup)->claimBtn->Click();
    EXPECT_EQ(UI()->dropHeartValue, 50);
    driver->Advance(0.5);

    // A second box on its way is hidden by the shot; the way back from backgrounds keeps the
    // pot and the visit's count.
    s->DropGift();
    DropGiftItem* falling = s->lstGift[0]->IsShowing() ? s->lstGift[0].Get() : s->lstGift[1].Get();
    ASSERT_TRUE(falling->IsShowing());
    s->takeashotBtn->Click();
    ASSERT_GT(StepUntil([&] { return UI()->IsShowing(UIKind::BGSelectionScreen); }, 120), 0);
    EXPECT_FALSE(falling->IsShowing());
    driver->Advance(1.0);
    UI()->SlotAs<BGSelectionScreen>(UIKind::BGSelectionScreen)->backBtn->Click();
    ASSERT_GT(StepUntil([&] { return Screen() != nullptr; }, 120), 0);
    EXPECT_EQ(UI()->dropHeartValue, 50);
    EXPECT_EQ(UI()->clickTabDropGift, 1);

    // Home without saving: nothing is paid, and the next dressing starts with an empty pot.
    driver->Advance(1.0);
    Screen()->backBtn->Click();
    ASSERT_GT(
        StepUntil([&] { return UI()->IsShowing(UIKind::HomeScreen) && !Curtain()->IsLoading(); },
                  400),
        0);
    EXPECT_EQ(Db().GetUserHeart(), hearts);
    driver->Advance(1.0);
    Home()->avatarBtn->Click();
    ASSERT_GT(StepUntil([&] { return Screen() && !Curtain()->IsLoading(); }, 400), 0);
    EXPECT_EQ(UI()->dropHeartValue, 0);
    EXPECT_EQ(UI()->clickTabDropGift, 0);
    EXPECT_EQ(Db().GetUserHeart(), hearts);
    for (const eng::Ref<DropGiftItem>& g : Screen()->lstGift) EXPECT_FALSE(g->IsShowing());
}

}  // namespace
}  // namespace dressuptest
