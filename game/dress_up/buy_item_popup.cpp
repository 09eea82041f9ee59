/*
 * Offers one priced item for money or for a rewarded video and runs the caller's action once it is
 * paid. Show keeps the price and the action and greys the coin button when the money falls short.
 * Both ways to pay end in RunAct, which gives the action up before calling it, followed by closing
 * the popup. The builder makes the widgets and wires the taps, and the registration ties a
 * request's price and action to Show.
 */
#include "game/dress_up/buy_item_popup.h"

#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/core/guarded.h"
#include "game/core/ui_tree.h"
#include "game/data/data_base_manager.h"
#include "game/dress_up/game_screen.h"
#include "game/dress_up/popup_art.h"
#include "game/screens/ui_kind.h"
#include "game/screens/ui_manager.h"
#include "game/screens/ui_shapes.h"
#include "game/services/mediation_manager.h"

namespace pellavine {

void BuyItemPopup::Show(int _cost, std::function<void()> _act) {
    cost = _cost;
    act = std::move(_act);
    if (eng::Text* q = questionTxt.Get()) q->SetText("This item cost " + std::to_string(cost));
    if (eng::Text* p = priceTxt.Get()) p->SetText(std::to_string(cost));
    DataBaseManager* db = DataBaseManager::Instance();
    // Without a database the money counts as 0, so a price above 0 leaves just the video.
    const int money = db ? db->GetMoney() : 0;
    if (eng::Text* m = usercoinTxt.Get()) m->SetText(std::to_string(money));
    // Money equal to the price is enough: 300 against 300 keeps the coin button usable.
    if (money < cost) {
        InactiveCoinBtn();
    } else {
        ActiveCoinBtn();
    }
    BasePopupController::Show();
}

void BuyItemPopup::ActiveCoinBtn() {
    if (eng::Button* b = coinBtn.Get()) b->interactable = true;
    if (eng::Image* i = coinImg.Get()) i->color = eng::Color::White();
    if (eng::Text* t = usercoinTxt.Get()) t->color = eng::Color::White();
}

void BuyItemPopup::InactiveCoinBtn() {
    if (eng::Button* b = coinBtn.Get()) b->interactable = false;
    if (eng::Image* i = coinImg.Get()) i->color = kInactiveTint;
    if (eng::Text* t = usercoinTxt.Get()) t->color = kInactiveTint;
}

void BuyItemPopup::OnClickAdsBtn() {
    // Taps are dropped while the popup is scaling; the coin button keeps the same rule.
    if (IsScaling()) return;
    auto* ads = QuenfoldSDK::MediationManager::Instance();
    UIManager* ui = UIManager::Instance();
    if (!ads) {
        if (ui) ui->ShowNoAdsAvailable();
        return;
    }
    // The video's answer may come after the popup is gone, so the callback holds a Ref and looks
    // the UI manager up again.
    eng::Ref<BuyItemPopup> self = this;
    ads->ShowRewarded([self](bool earned) {
        UIManager* m = UIManager::Instance();
        if (!earned) {
            // The popup stays, with both ways to pay.
            if (m) m->ShowNoAdsAvailable();
            return;
        }
        if (BuyItemPopup* p = self.Get()) {
            p->RunAct();
            p->ClosePopup(nullptr);
        }
        if (m) m->HideNoAds();
    });
}

void BuyItemPopup::OnClickCoinBtn() {
    if (IsScaling()) return;
    DataBaseManager* db = DataBaseManager::Instance();
    if (!db) return;
    // The money is read afresh here, since the amount shown dates from Show. With 500 and a price
    // of 300, 200 is stored and the display counts from 500 down to 200 in 1.25 s.
    const int money = db->GetMoney();
    if (money < cost) return;  // the button is greyed; a tap that still arrives buys nothing
    // Stored first: the count on the dress-up screen only animates what is already kept.
    db->SetMoney(money - cost);
    if (UIManager* ui = UIManager::Instance())
        if (auto* screen = ui->SlotAs<GameScreen>(UIKind::GameScreen))
            screen->ChangingMoney(kCountSeconds, money, money - cost);
    RunAct();
    ClosePopup(nullptr);
}

void BuyItemPopup::BuyCompleted() {
    RunAct();
    ClosePopup(nullptr);
}

void BuyItemPopup::RunAct() {
    // The action belongs to one purchase: a later tap must not unlock a second time.
    std::function<void()> a = std::move(act);
    // A moved-from std::function is left in an unspecified state, so act is emptied explicitly.
    // Clearing it before the call also means that an action which leads back here finds nothing to
    // run.
    act = nullptr;
    if (a) Guarded("Buy popup: the unlock", a);
}

eng::SceneObject* BuildBuyItemPopup(eng::SceneObject& parent) {
    eng::SceneObject* root = parent.CreateChild("BuyItemPopup");
    auto* popup = root->AddComponent<BuyItemPopup>();
    ArtPopupFrame f = BuildArtPopupFrame(*root, "BuyPanel", {900, 800}, *popup, true);
    eng::SceneObject* body = f.content;

    eng::Text* q = ui::Label(body, "QuestionTxt", "", {0, 250}, {720, 110}, 62, kPopupInk);
    q->bestFit = true;
    q->minFontSize = 36;
    popup->questionTxt = q;

    // The player's money: a coin and the amount on a plum plate.
    ui::Label(body, "HaveLabel", "You have", {-170, 120}, {300, 80}, 46, kPopupInk);
    eng::Image* plate =
        ui::Picture(body, "MoneyPlate", PopupArt("MoneyPlate"), {120, 120}, {320, 100}, kPopupInk);
    plate->type = eng::Image::Type::Sliced;
    ui::Picture(plate->Owner(), "Coin", PopupArt("Coin"), {-112, 0}, {80, 80}, shell_art::kGold);
    eng::Text* money =
        ui::Label(plate->Owner(), "UserCoinTxt", "0", {36, 2}, {220, 84}, 54, eng::Color::White());
    money->bestFit = true;
    money->minFontSize = 28;
    popup->usercoinTxt = money;

    popup->coinBtn =
        ArtButton(body, "CoinBtn", "CoinButton", {0, -60}, {560, 170}, "0", shell_art::kGold, true);
    popup->coinImg = popup->coinBtn->Owner()->GetComponent<eng::Image>();
    // The price text is the button's child named "Label"; Show replaces the "0" it was built with.
    popup->priceTxt = popup->coinBtn->Owner()->Find("Label")->GetComponent<eng::Text>();
    popup->adsBtn = ArtButton(body, "AdsBtn", "AdButton", {0, -250}, {560, 170}, "Watch a video",
                              shell_art::kMint, true);

    eng::Ref<BuyItemPopup> ref = popup;
    popup->coinBtn->onClick.Add([ref] {
        if (BuyItemPopup* p = ref.Get()) p->OnClickCoinBtn();
    });
    popup->adsBtn->onClick.Add([ref] {
        if (BuyItemPopup* p = ref.Get()) p->OnClickAdsBtn();
    });
    return root;
}

void RegisterBuyItemPopup(eng::Engine& engine) {
    // The request arrives const, so its action is copied into the popup and the request keeps its
    // own.
    UIKindRegistry::Register<BuyItemPopup, BuyItemRequest>(
        engine, UIKind::BuyItemPopup, BuildBuyItemPopup,
        [](BuyItemPopup& p, const BuyItemRequest& r) { p.Show(r.cost, r.completedAct); });
}

}  // namespace pellavine
