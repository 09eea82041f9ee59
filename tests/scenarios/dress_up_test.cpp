// The dress-up screen in the running game: a whole visit from home and back, the tab changes'
// gifts and events, the rows' slide, shuffle, badges, submit and the desktop keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/asset_store.h"
#include "engine/input/input.h"
#include "engine/render/draw_system.h"
#include "game/ads/house_ads.h"
#include "game/services/ad_formats.h"
#include "game/services/mediation_manager.h"
#include "game/stage/background_config.h"
#include "scenarios/dress_up_fixture.h"

using namespace pellavine;

namespace dressuptest {
namespace {

bool Worn(const std::string& category, const std::string& item) {
    for (ItemData* it : UIManager::Instance()->GetItemUse(category))
        if (it && it->itemName == item) return true;
    return false;
}

TEST_F(DressUpTest, AVisitFromHomeThroughTabsAnItemAndUndoEndsHomeInTheHomeOutfit) {
    std::string homeOutfit;
    ASSERT_TRUE(ReachDressUp([&](DataBaseManager& db) {
        // A ready-made outfit as the saved home outfit.
        const auto lines = Stage::Instance()->DefaultItemLines();
        ASSERT_FALSE(lines.empty());
        homeOutfit = lines.front();
        db.SetItemCharacter(homeOutfit);
    }));
    GameScreen* s = Screen();
    EXPECT_EQ(s->currentTab.categoryName, "02_Hair");
    EXPECT_TRUE(s->tabs[0]->IsChoosed());
    EXPECT_TRUE(Db().GetFirstShowGamePlay());
    const std::string entry = Outfit();  // home's button puts the default outfit on

    TapTab(4);  // mouth: a head tab
    TapTab(6);  // shirt
    TapTab(3);  // eyes, back to the left
    EXPECT_EQ(s->currentTab.categoryName, "05_Eyes");
    EXPECT_TRUE(s->tabs[3]->IsChoosed());
    EXPECT_FALSE(s->tabs[6]->IsChoosed());
    TapTab(6);
    ASSERT_EQ(s->currentTab.categoryName, "08_Shirt");

    // A free shirt that is not worn: on, with the chosen look, then off again.
    BodyTypeItem* cell = nullptr;
    for (int i = 0; i < Row(0)->CellCount() && !cell; ++i)
        if (Cell(0, i)->myData.cost == 0 && !Cell(0, i)->isChoosed) cell = Cell(0, i);
    ASSERT_NE(cell, nullptr);
    const std::string shirt = cell->myData.itemName;
    cell->myBtn->Click();
    EXPECT_TRUE(Worn("08_Shirt", shirt));
    EXPECT_TRUE(cell->isChoosed);
    cell->myBtn->Click();
    EXPECT_FALSE(Worn("08_Shirt", shirt));
    EXPECT_FALSE(cell->isChoosed);
    cell->myBtn->Click();
    s->undoBtn->Click();
    EXPECT_EQ(Outfit(), entry);

    s->backBtn->Click();
    ASSERT_GT(
        StepUntil([&] { return UI()->IsShowing(UIKind::HomeScreen) && !Curtain()->IsLoading(); },
                  400),
        0);
    EXPECT_FALSE(UI()->IsAlive(UIKind::GameScreen));
    EXPECT_NE(entry, homeOutfit);
    EXPECT_EQ(Outfit(), homeOutfit);
    // Five tab changes: the install's first two are counted, later ones try an interstitial.
    EXPECT_EQ(Db().GetAmountClickTab(), 2);
    EXPECT_TRUE(Db().GetFisnishTabHead());
    EXPECT_TRUE(Db().GetFisnishTabBody());
    EXPECT_FALSE(Db().GetFisnishTabLimb());
    EXPECT_EQ(Db().GetAmountShuffleCharacter(), 3);
    EXPECT_EQ(Db().GetAmountCharacterCreated(), 0);
    EXPECT_FALSE(Db().GetUnlockedItemUI("08_Shirt_" + shirt));  // a free item needs no flag
    EXPECT_EQ(Db().GetItemCharacter(), homeOutfit);             // the visit saved nothing
}

// The doll's pictures come from its atlas when needed: the grid asks for the pictures of the
// items it shows a frame ahead, and items nobody shows or wears stay undecoded.
TEST_F(DressUpTest, TheGridAsksForTheShownItemsPicturesAndNoOthers) {
    ASSERT_TRUE(ReachDressUp());
    TapTab(6);  // shirts
    driver->Step(1);
    ASSERT_EQ(Screen()->currentTab.categoryName, "08_Shirt");
    auto& assets = eng::Engine::Current()->GetService<eng::AssetStore>();
    const eng::SkeletonData& rig = UI()->Player()->SkeletonRenderer()->GetSkeleton().Data();
    auto resident = [&](const std::string& skinName) {
        const eng::Skin* skin = rig.FindSkin(skinName);
        int on = 0, all = 0;
        if (skin) {
            skin->ForEach([&](const eng::Skin::Entry& e) {
                if (!e.attachment || !e.attachment->sprite) return;
                ++all;
                on += assets.IsResident(e.attachment->sprite);
            });
        }
        return all > 0 && on == all;
    };
    BodyTypeItem* shown = Cell(0, 1);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(Worn("08_Shirt", shown->myData.itemName));
    EXPECT_TRUE(resident(shown->myData.GetSkinName())) << shown->myData.GetSkinName();

    int undecoded = 0;
    for (const auto& skin : rig.Skins()) undecoded += !resident(skin->Name());
    EXPECT_GT(undecoded, static_cast<int>(rig.Skins().size()) / 2)
        << "pictures of items not shown nor worn are not decoded";
}

TEST_F(DressUpTest, GiftsFallOnTheFirstAndTenthTabChangeAndTheHeadEventIsSentOnce) {
    ASSERT_TRUE(ReachDressUp());
    GameScreen* s = Screen();
    const int before = Events("finish_head");
    std::vector<int> drops;
    for (int i = 1; i <= 12; ++i) {
        TapTab(i % 2);  // hair colour, hair, hair colour, ...
        drops.push_back(s->giftDropRequests);
    }
    EXPECT_EQ(drops, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(UI()->clickTabDropGift, 12);
    EXPECT_EQ(Events("finish_head"), before + 1);
    TapTab(0);  // the current tab: nothing happens
    EXPECT_EQ(UI()->clickTabDropGift, 12);

    // The next visit from home counts from zero again.
    s->backBtn->Click();
    ASSERT_GT(
        StepUntil([&] { return UI()->IsShowing(UIKind::HomeScreen) && !Curtain()->IsLoading(); },
                  400),
        0);
    driver->Advance(1.0);
    Home()->avatarBtn->Click();
    ASSERT_GT(StepUntil([&] { return Screen() && !Curtain()->IsLoading(); }, 400), 0);
    EXPECT_EQ(UI()->clickTabDropGift, 0);
}

TEST_F(DressUpTest, RowsSlideInFromTheTabsSideOneAfterAnotherAFifteenthOfASecondApart) {
    ASSERT_TRUE(ReachDressUp());
    GameScreen* s = Screen();
    s->tabs[1]->myBtn->Click();  // hair colours, to the right: four rows
    driver->Step(1);
    std::vector<int> started(3, -1);
    std::vector<float> rest(3);
    for (int r = 0; r < 3; ++r) {
        ASSERT_NE(Row(r), nullptr);
        rest[r] = Row(r)->DEFAULT_POS.x;
    }
    float first0 = 0;
    for (int frame = 0; frame < 120; ++frame) {
        driver->Step(1);
        for (int r = 0; r < 3; ++r) {
            const float x = Row(r)->content->transform.anchoredPosition.x;
            if (frame == 0 && r == 0) first0 = x;
            if (started[r] < 0 && x < rest[r] + UI()->UI_Width - 0.5f) started[r] = frame;
        }
    }
    EXPECT_GT(first0, rest[0]);                  // it came from the right
    EXPECT_NEAR(started[1] - started[0], 9, 1);  // 0.15 s of 1/60 s frames
    EXPECT_NEAR(started[2] - started[1], 9, 1);
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(Row(r)->content->transform.anchoredPosition.x, rest[r], 0.5f);

    s->tabs[0]->myBtn->Click();  // back to the left
    driver->Step(2);
    EXPECT_LT(Row(0)->content->transform.anchoredPosition.x, rest[0]);
}

TEST_F(DressUpTest, ShuffleSpendsAFreeShuffleAndWithNoneLeftAnAdThatIsDeclinedChangesNothing) {
    // A free shuffle; then, with none left, an ad closed early (declined), then one watched.
    ASSERT_TRUE(ReachDressUp([](DataBaseManager& db) { db.SetAmountShuffleCharacter(1); }));
    GameScreen* s = Screen();
    EXPECT_TRUE(s->amountShuffleGO->ActiveSelf());
    EXPECT_FALSE(s->adsShuffleGO->ActiveSelf());
    EXPECT_EQ(s->amountShuffleTxt->GetText(), "1");
    std::string before = Outfit();
    s->shuffleBtn->Click();
    driver->Step(2);
    EXPECT_NE(Outfit(), before);
    EXPECT_EQ(Db().GetAmountShuffleCharacter(), 0);
    EXPECT_TRUE(s->adsShuffleGO->ActiveSelf());
    EXPECT_FALSE(s->amountShuffleGO->ActiveSelf());

    auto* ads = QuenfoldSDK::MediationManager::Instance();
    ASSERT_GT(StepUntil([&] { return ads->Reward() && ads->Reward()->IsAvailable(); }, 600), 0);
    before = Outfit();
    s->shuffleBtn->Click();
    driver->Advance(2);
    ASSERT_TRUE(driver->Tap("HouseAdsLayer/HouseAd/CloseButton"));
    driver->Step(2);
    EXPECT_EQ(Outfit(), before);
    EXPECT_TRUE(UI()->noAdsNotice->ActiveSelf());

    ASSERT_GT(StepUntil([&] { return ads->Reward()->IsAvailable(); }, 600), 0);
    s->shuffleBtn->Click();
    driver->Advance(HouseAds::kRewardedSeconds + 0.2);
    ASSERT_TRUE(driver->Tap("HouseAdsLayer/HouseAd/CloseButton"));
    driver->Step(2);
    EXPECT_NE(Outfit(), before);
    EXPECT_EQ(Db().GetAmountShuffleCharacter(), 0);  // an ad's shuffle spends no free one
}

TEST_F(DressUpTest, APricedItemShowsItsPriceAtItsCostAndTheAdBadgeBelowIt) {
    // TwinTails01 costs 300 and is the third hair in the catalog.
    for (int money : {300, 299}) {
        SCOPED_TRACE(money);
        Restart();
        ASSERT_TRUE(ReachDressUp([money](DataBaseManager& db) { db.SetMoney(money); }));
        BodyTypeItem* cell = Cell(0, 2);
        ASSERT_EQ(cell->myData.itemName, "TwinTails01");
        EXPECT_EQ(cell->coinGO->ActiveSelf(), money >= 300);
        EXPECT_EQ(cell->adsGO->ActiveSelf(), money < 300);
        if (money >= 300) {
            EXPECT_EQ(cell->coinTxt->GetText(), "300");
        }
        // The price badge asks the buy popup first; nothing is worn or unlocked by the tap.
        cell->myBtn->Click();
        driver->Step(2);
        EXPECT_EQ(UI()->IsShowing(UIKind::BuyItemPopup), money >= 300);
        EXPECT_FALSE(Worn("02_Hair", "TwinTails01"));
        EXPECT_FALSE(Db().GetUnlockedItemUI("02_Hair_TwinTails01"));
    }
}

TEST_F(DressUpTest, AnAdUnlockIsKeptForLaterVisitsAndCountsForTheBonusOfThisVisitOnly) {
    ASSERT_TRUE(ReachDressUp());  // no money: priced items show the ad badge
    auto* ads = QuenfoldSDK::MediationManager::Instance();
    ASSERT_GT(StepUntil([&] { return ads->Reward() && ads->Reward()->IsAvailable(); }, 600), 0);
    GameScreen* s = Screen();
    BodyTypeItem* cell = Cell(0, 2);
    ASSERT_EQ(cell->myData.itemName, "TwinTails01");
    ASSERT_TRUE(cell->adsGO->ActiveSelf());
    cell->myBtn->Click();
    driver->Advance(HouseAds::kRewardedSeconds + 0.2);
    ASSERT_TRUE(driver->Tap("HouseAdsLayer/HouseAd/CloseButton"));
    driver->Step(2);
    EXPECT_TRUE(Worn("02_Hair", "TwinTails01"));
    EXPECT_TRUE(Db().GetUnlockedItemUI("02_Hair_TwinTails01"));
    EXPECT_EQ(s->lstAdsItemName, (std::vector<std::string>{"02_Hair_TwinTails01"}));
    EXPECT_FALSE(Cell(0, 2)->adsGO->ActiveSelf());

    UI()->SpawnGameScreen(-1);  // the next visit
    driver->Step(4);
    EXPECT_TRUE(s->lstAdsItemName.empty());
    EXPECT_FALSE(Cell(0, 2)->adsGO->ActiveSelf());
    EXPECT_FALSE(Cell(0, 2)->coinGO->ActiveSelf());
}

TEST_F(DressUpTest, SubmitPaysItsBonusAndCountsDollsUpToTheEleventhAndTwentieth) {
    ASSERT_TRUE(ReachDressUp([](DataBaseManager& db) { db.SetAmountCharacterCreated(10); }));
    int shownWith = -1;
    UIKindRegistry::Register<eng::Component, int>(
        driver->GetEngine(), UIKind::ScoringScreen,
        [](eng::SceneObject& parent) {
            eng::SceneObject* o = parent.CreateChild("ScoringStandIn");
            o->AddComponent<eng::Component>();
            return o;
        },
        [&shownWith](eng::Component&, const int& bonus) { shownWith = bonus; });
    GameScreen* s = Screen();
    const std::string outfit = Outfit();
    auto keyOf = [&](const std::string& category) {
        const size_t at = outfit.find(category + "/");
        std::string skin = outfit.substr(at, outfit.find(',', at) - at);
        std::replace(skin.begin(), skin.end(), '/', '_');
        return skin;
    };
    s->lstAdsItemName = {keyOf("02_Hair"), keyOf("05_Eyes")};
    s->lstHintItemName = {keyOf("06_Mouth"), "07_Dress_Ballgown01"};
    s->OnClickSubmitButton();
    driver->Step(2);
    EXPECT_EQ(shownWith, 20);
    EXPECT_FALSE(s->submitBtn->Owner()->ActiveSelf());
    EXPECT_EQ(Events("completed_level_11"), 1);
    EXPECT_EQ(Events("finish_doll_10"), 1);
    EXPECT_EQ(Db().GetAmountCharacterCreated(), 11);

    Db().SetAmountCharacterCreated(20);
    s->OnClickSubmitButton();
    driver->Step(2);
    EXPECT_EQ(Db().GetAmountCharacterCreated(), 21);
    EXPECT_EQ(Events("completed_level_21"), 0);
    EXPECT_EQ(Events("finish_doll_20"), 0);
}

TEST_F(DressUpTest, CtrlZAndCtrlShiftZStepThroughTheVisitsOutfitsAndTheWheelScrollsTheGrid) {
    ASSERT_TRUE(ReachDressUp());
    auto& input = driver->GetEngine().GetService<eng::Input>();
    const std::string a = Outfit();
    Cell(0, 1)->myBtn->Click();  // a free hair
    const std::string b = Outfit();
    ASSERT_NE(a, b);
    auto key = [&](SDL_Keycode k, uint16_t mod) {
        input.InjectKey(k, mod);
        driver->Step(1);
    };
    key(SDLK_z, KMOD_NONE);  // no Ctrl: nothing
    EXPECT_EQ(Outfit(), b);
    key(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(Outfit(), a);
    EXPECT_FALSE(Cell(0, 1)->isChoosed);
    key(SDLK_z, KMOD_LCTRL);  // nothing further back
    EXPECT_EQ(Outfit(), a);
    key(SDLK_z, KMOD_LCTRL | KMOD_LSHIFT);
    EXPECT_EQ(Outfit(), b);
    key(SDLK_z, KMOD_RCTRL);
    key(SDLK_y, KMOD_RCTRL);
    EXPECT_EQ(Outfit(), b);

    TapTab(1);  // hair colours: more rows than fit
    eng::ScrollView* grid = List()->Scroll();
    const eng::Vec2 centre = grid->Owner()->WorldPosition();
    input.InjectPointerMove(centre);
    input.InjectWheel({0, -3});
    driver->Step(30);
    const float wheeled = grid->ScrollOffset();
    EXPECT_GT(wheeled, 1);
    input.InjectPointerDown(centre);
    for (int i = 1; i <= 6; ++i) {
        input.InjectPointerMove(centre + eng::Vec2{0, -20.0f * i});
        driver->Step(1);
    }
    input.InjectPointerUp(centre + eng::Vec2{0, -120});
    driver->Step(30);
    EXPECT_LT(grid->ScrollOffset(), wheeled - 20);  // dragged back toward the start
}

}  // namespace
}  // namespace dressuptest

namespace dressuptest {
namespace {

TEST_F(DressUpTest, ThemeModeLeadsWithFavouredItemsAndTickAndBackMoveTheSubmitStage) {
    ASSERT_TRUE(ReachDressUp());
    UI()->themeId = 2;  // as the theme draw leaves it: Beach Day, one favoured dress
    UI()->SpawnGameScreen(-1);
    ASSERT_GT(StepUntil([&] { return Screen() && Screen()->tickBtn->Owner()->ActiveSelf(); }, 60),
              0);
    driver->Step(3);
    GameScreen* s = Screen();
    ASSERT_GE(s->hintData.size(), 2u);
    EXPECT_EQ(s->lstHintItemName, s->hintData[1].items);
    EXPECT_FALSE(s->takeashotBtn->Owner()->ActiveSelf());
    TapTab(5);  // dresses: the theme's dress first, with the favoured mark
    ASSERT_EQ(s->currentTab.categoryName, "07_Dress");
    const std::string key = s->currentTab.categoryName + "_" + Cell(0, 0)->myData.itemName;
    EXPECT_EQ(key, "07_Dress_BeachSun01");
    EXPECT_TRUE(Cell(0, 0)->likeGO->ActiveSelf());
    EXPECT_FALSE(Cell(0, 1)->likeGO->ActiveSelf());

    s->tickBtn->Click();
    driver->Advance(0.6);
    EXPECT_TRUE(s->isSubmit);
    EXPECT_NEAR(s->submitBtn->Owner()->transform.anchoredPosition.y, 300, 0.5f);
    EXPECT_NEAR(s->bottomRect->transform.anchoredPosition.y, -50 - s->bottomHei, 0.5f);
    // A picture of the submit stage for whoever looks at the build's output.
    driver->GetEngine().GetService<eng::DrawSystem>().RequestScreenshot(
        std::string(PV_TEST_BIN_DIR) + "/dress_up_submit_stage.png");
    const std::string look = Outfit();
    driver->GetEngine().GetService<eng::Input>().InjectKey(SDLK_z, KMOD_LCTRL);
    driver->Step(1);
    EXPECT_EQ(Outfit(), look);  // the finished look is not stepped back

    s->backBtn->Click();
    driver->Advance(0.6);
    EXPECT_FALSE(s->isSubmit);
    EXPECT_TRUE(UI()->IsShowing(UIKind::GameScreen));  // the first back only leaves the stage
    EXPECT_NEAR(s->submitBtn->Owner()->transform.anchoredPosition.y, -120, 0.5f);
    EXPECT_NEAR(s->bottomRect->transform.anchoredPosition.y, 0, 0.5f);

    // A theme the remote background configuration replaces favours the replacement's items.
    BackgroundConfigData replaced;
    replaced.id = 4;
    replaced.isReplace = true;
    replaced.replaceData.itemNames = {"07_Dress_WinterGala01"};
    UI()->bgConfigData.data.push_back(replaced);
    UI()->themeId = 4;
    UI()->SpawnGameScreen(-1);
    driver->Step(4);
    EXPECT_EQ(s->lstHintItemName, replaced.replaceData.itemNames);
    TapTab(5);
    EXPECT_EQ(Cell(0, 0)->myData.itemName, "WinterGala01");
    EXPECT_TRUE(Cell(0, 0)->likeGO->ActiveSelf());
}

}  // namespace
}  // namespace dressuptest
