// The dress-up screen's buy and hint popups in the running game: paying with money or a video,
// the greyed coin button, and the hint popup of a built-in and of a replaced theme.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/draw_system.h"
#include "game/ads/house_ads.h"
#include "game/core/ui_tree.h"
#include "game/doll/character_effect.h"
#include "game/dress_up/buy_item_popup.h"
#include "game/dress_up/hint_popup.h"
#include "game/progression/money_ui_controller.h"
#include "game/services/ad_formats.h"
#include "game/services/mediation_manager.h"
#include "scenarios/dress_up_fixture.h"

using namespace pellavine;

namespace dressuptest {
namespace {

// TwinTails01 costs 300 and is the third hair of the catalog.
constexpr int kPrice = 300;
constexpr const char* kKey = "02_Hair_TwinTails01";

class DressUpPopupsTest : public DressUpTest {
  protected:
    BuyItemPopup* Buy() const { return UI()->SlotAs<BuyItemPopup>(UIKind::BuyItemPopup); }
    HintPopup* Hint() const { return UI()->SlotAs<HintPopup>(UIKind::HintPopup); }
    BodyTypeItem* PricedHair() const {
        BodyTypeItem* c = Cell(0, 2);
        return c->myData.itemName == "TwinTails01" ? c : nullptr;
    }
    bool Worn() const {
        for (ItemData* it : UI()->GetItemUse("02_Hair"))
            if (it && it->itemName == "TwinTails01") return true;
        return false;
    }
    // The priced hair's tap, and the popup's zoom-in.
    BuyItemPopup* OpenFromGrid() {
        PricedHair()->myBtn->Click();
        driver->Advance(0.5);
        return UI()->IsShowing(UIKind::BuyItemPopup) ? Buy() : nullptr;
    }
    void WaitForVideo() {
        auto* ads = QuenfoldSDK::MediationManager::Instance();
        ASSERT_GT(StepUntil([&] { return ads->Reward() && ads->Reward()->IsAvailable(); }, 600), 0);
    }
    // A real tap on the button's object, through the pointer path (the dimmer and the button's
    // own state decide what it reaches).
    bool TapOn(eng::Component* c) {
        std::string path;
        for (eng::SceneObject* o = c->Owner(); o && o->Parent(); o = o->Parent())
            path = path.empty() ? o->Name() : o->Name() + "/" + path;
        return driver->Tap(path);
    }
    static bool Shows(const eng::Image* icon, const std::string& picture) {
        const eng::Sprite* want = ui::LoadArt(picture, "test");
        const eng::Sprite* have = icon->GetSprite();
        return want && have && have->texture == want->texture;
    }
};

TEST_F(DressUpPopupsTest, TheCoinButtonIsUsableWithExactlyThePriceAndGreyedWithOneLess) {
    for (int money : {kPrice, kPrice - 1}) {
        SCOPED_TRACE(money);
        Restart();
        // At half the reference size, so the pictures below read as the game's own.
        ASSERT_TRUE(ReachDressUp([money](DataBaseManager& db) { db.SetMoney(money); }, 540, 960));
        ASSERT_NE(PricedHair(), nullptr);
        bool ran = false;
        // With one less the grid offers the video instead; the popup is asked for directly.
        if (money >= kPrice) {
            ASSERT_NE(OpenFromGrid(), nullptr);
        } else {
            UI()->SpawnBuyItemPopup(kPrice, [&ran] { ran = true; });
            driver->Advance(0.5);
            ASSERT_TRUE(UI()->IsShowing(UIKind::BuyItemPopup));
        }
        BuyItemPopup* p = Buy();
        EXPECT_EQ(p->questionTxt->GetText(), "This item cost 300");
        EXPECT_EQ(p->usercoinTxt->GetText(), std::to_string(money));
        const bool enough = money >= kPrice;
        EXPECT_EQ(p->coinBtn->interactable, enough);
        const eng::Color want = enough ? eng::Color::White() : BuyItemPopup::kInactiveTint;
        for (eng::Color c : {p->coinImg->color, p->usercoinTxt->color}) {
            EXPECT_NEAR(c.r * 255, want.r * 255, 0.5);
            EXPECT_NEAR(c.g * 255, want.g * 255, 0.5);
            EXPECT_NEAR(c.b * 255, want.b * 255, 0.5);
            EXPECT_NEAR(c.a * 255, want.a * 255, 0.5);
        }
        // A picture of each case for whoever looks at the build's output.
        driver->GetEngine().GetService<eng::DrawSystem>().RequestScreenshot(
            std::string(PV_TEST_BIN_DIR) + "/buy_popup_money_" + std::to_string(money) + ".png");
        driver->Step(1);
        if (!enough) {
            EXPECT_TRUE(TapOn(Buy()->coinBtn.Get()));  // a real tap: nothing
            driver->Step(2);
            EXPECT_FALSE(ran);
            EXPECT_EQ(Db().GetMoney(), money);
            EXPECT_TRUE(UI()->IsShowing(UIKind::BuyItemPopup));
        }
    }
}

TEST_F(DressUpPopupsTest, PayingStoresTheMoneyCountsItDownOverOneAndAQuarterSecondsAndUnlocks) {
    ASSERT_TRUE(ReachDressUp([](DataBaseManager& db) { db.SetMoney(500); }));
    GameScreen* s = Screen();
    ASSERT_NE(PricedHair(), nullptr);
    ASSERT_TRUE(PricedHair()->coinGO->ActiveSelf());
    BuyItemPopup* p = OpenFromGrid();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(TapOn(Buy()->coinBtn.Get()));
    EXPECT_EQ(Db().GetMoney(), 200);  // stored before the count runs
    EXPECT_TRUE(Db().GetUnlockedItemUI(kKey));
    EXPECT_TRUE(Worn());
    EXPECT_EQ(s->lstAdsItemName, std::vector<std::string>{kKey});
    EXPECT_FALSE(PricedHair()->coinGO->ActiveSelf());

    MoneyUIController* money = s->moneyUI.Get();
    ASSERT_NE(money, nullptr);
    driver->Advance(0.6);
    const int mid = std::stoi(money->moneyTxt->GetText());
    EXPECT_LT(mid, 500);
    EXPECT_GT(mid, 200);
    EXPECT_FALSE(UI()->IsShowing(UIKind::BuyItemPopup));  // closed after its 0.33 s zoom
    driver->Advance(0.5);                                 // 1.1 s
    EXPECT_TRUE(money->IsCounting());
    driver->Advance(0.3);  // 1.4 s
    EXPECT_FALSE(money->IsCounting());
    EXPECT_EQ(money->moneyTxt->GetText(), "200");
}

TEST_F(DressUpPopupsTest, AFailedVideoKeepsThePopupWithTheNoticeAndAWatchedOneUnlocksAndCloses) {
    ASSERT_TRUE(ReachDressUp([](DataBaseManager& db) { db.SetMoney(kPrice); }));
    WaitForVideo();
    ASSERT_NE(OpenFromGrid(), nullptr);
    ASSERT_TRUE(TapOn(Buy()->adsBtn.Get()));
    driver->Advance(2);
    ASSERT_TRUE(driver->Tap("HouseAdsLayer/HouseAd/CloseButton"));  // closed before the reward
    driver->Step(2);
    EXPECT_TRUE(UI()->IsShowing(UIKind::BuyItemPopup));
    EXPECT_TRUE(UI()->noAdsNotice->ActiveSelf());
    EXPECT_FALSE(Db().GetUnlockedItemUI(kKey));
    EXPECT_TRUE(Buy()->coinBtn->Owner()->ActiveInHierarchy());
    EXPECT_TRUE(Buy()->adsBtn->Owner()->ActiveInHierarchy());

    WaitForVideo();
    ASSERT_TRUE(TapOn(Buy()->adsBtn.Get()));
    driver->Advance(HouseAds::kRewardedSeconds + 0.2);
    ASSERT_TRUE(driver->Tap("HouseAdsLayer/HouseAd/CloseButton"));
    driver->Advance(0.5);
    EXPECT_FALSE(UI()->IsShowing(UIKind::BuyItemPopup));
    EXPECT_FALSE(UI()->noAdsNotice->ActiveSelf());
    EXPECT_TRUE(Db().GetUnlockedItemUI(kKey));
    EXPECT_TRUE(Worn());
    EXPECT_EQ(Db().GetMoney(), kPrice);  // a video costs no money
}

TEST_F(DressUpPopupsTest, ABuiltInThemeShowsItsBackdropLineAndFirstItemsAndAReplacementItsOwn) {
    ASSERT_TRUE(ReachDressUp());
    UI()->themeId = 2;  // Beach Day, as the theme draw leaves it
    UI()->SpawnGameScreen(-1);
    // The popup comes 0.35 s after the screen, and the opponent 0.3 s after the popup.
    ASSERT_GT(StepUntil([&] { return UI()->IsShowing(UIKind::HintPopup); }, 120), 0);
    EXPECT_FALSE(UI()->IsAlive(UIKind::Opponent));
    driver->Advance(0.5);
    EXPECT_TRUE(UI()->IsAlive(UIKind::Opponent));
    HintPopup* h = Hint();
    const std::vector<std::string>& favoured = Screen()->hintData[1].items;
    ASSERT_GE(favoured.size(), static_cast<size_t>(HintPopup::kSlots));
    EXPECT_EQ(h->BackdropName(), "HintBG/2");
    EXPECT_TRUE(Shows(h->bg.Get(), "HintBG/2"));
    EXPECT_EQ(h->description->GetText(), ThemeDescriptions()[1]);
    ASSERT_EQ(h->items.size(), static_cast<size_t>(HintPopup::kSlots));
    for (int i = 0; i < HintPopup::kSlots; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(h->items[i]->Owner()->ActiveSelf());
        EXPECT_TRUE(Shows(h->items[i]->icon.Get(), "Thumbnails/" + favoured[i]));
    }

    // Start: the popup closes, then the player's doll makes its entrance.
    CharacterController* doll = UI()->Player();
    ASSERT_NE(doll, nullptr);
    CharacterEffect* fx = doll->_characterEffect.Get();
    if (!fx) fx = doll->GetComponent<CharacterEffect>();
    ASSERT_NE(fx, nullptr);
    eng::SceneObject* entrance = fx->_effects[static_cast<int>(EFFECT_CHARACTER::APPEARANCE)].Get();
    ASSERT_NE(entrance, nullptr);
    entrance->SetActive(false);
    ASSERT_TRUE(TapOn(h->startBtn.Get()));
    driver->Step(2);
    EXPECT_FALSE(entrance->ActiveSelf());  // not before the popup has closed
    driver->Advance(0.4);
    EXPECT_FALSE(UI()->IsShowing(UIKind::HintPopup));
    EXPECT_TRUE(entrance->ActiveSelf());

    // The remote configuration replaces theme 2 with its own line and two items.
    BackgroundConfigData e;
    e.id = 2;
    e.isReplace = true;
    e.replaceData.description = "Lanterns over the harbour tonight.";
    e.replaceData.itemNames = {"07_Dress_Ballgown01", "13_Shoes_Sandals01"};
    UI()->bgConfigData.data.push_back(e);
    UI()->SpawnHintPopup(2);
    driver->Advance(0.5);
    ASSERT_TRUE(UI()->IsShowing(UIKind::HintPopup));
    EXPECT_EQ(h->BackdropName(), "ReplaceBg/HintBG/2");
    EXPECT_EQ(h->description->GetText(), "Lanterns over the harbour tonight.");
    EXPECT_TRUE(Shows(h->items[0]->icon.Get(), "Thumbnails/07_Dress_Ballgown01"));
    EXPECT_TRUE(Shows(h->items[1]->icon.Get(), "Thumbnails/13_Shoes_Sandals01"));
    int shown = 0;
    for (const auto& slot : h->items) shown += slot->Owner()->ActiveSelf();
    EXPECT_EQ(shown, 2);
}

}  // namespace
}  // namespace dressuptest
