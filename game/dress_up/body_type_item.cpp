/*
 * Fills one grid cell from an item and handles its tap. InitVer2 stores the item, then sets
 * picture, lock badge, hair part badge, selection and hint mark, so that a reused cell loses the
 * marks of its previous item. A tap leads to an ad, a purchase popup or straight to the screen,
 * depending on the visible badge. Ad and purchase both end in Unlocked, which saves the unlock and
 * passes the item to the screen.
 */
#include "game/dress_up/body_type_item.h"

#include <string>
#include <utility>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/data_base_manager.h"
#include "game/doll/character_controller.h"
#include "game/dress_up/game_screen.h"
#include "game/screens/ui_kind.h"
#include "game/screens/ui_manager.h"
#include "game/services/mediation_manager.h"
#include "game/stage/stage.h"

namespace pellavine {

namespace {

bool IsColourTab(const std::string& name) {
    return name == "03_HairColor" || name == "18_SkinColor";
}

void SetShown(const eng::Ref<eng::SceneObject>& o, bool on) {
    if (eng::SceneObject* p = o.Get(); p && p->ActiveSelf() != on) p->SetActive(on);
}

bool Shown(const eng::Ref<eng::SceneObject>& o) {
    const eng::SceneObject* p = o.Get();
    return p && p->ActiveSelf();
}

}  // namespace

// With cost 300, money 200 gives Ad and money 300 gives Price; cost 0 or an earlier unlock gives
// None.
CellLock LockOf(int cost, bool unlocked, int money) {
    if (cost <= 0 || unlocked) return CellLock::None;
    return money < cost ? CellLock::Ad : CellLock::Price;
}

void BodyTypeItem::Awake() {
    // May run more than once, as InitVer2 calls it too: wired_ keeps the handler single, and
    // without a button a later call tries again.
    if (wired_ || !myBtn) return;
    wired_ = true;
    token_ = myBtn->onClick.Add([this] { OnClickMyButton(); });
}

void BodyTypeItem::OnDestroy() {
    // The handler captures this, so it must not outlive the cell.
    if (eng::Button* b = myBtn.Get(); b && wired_) b->onClick.Remove(token_);
    wired_ = false;
}

void BodyTypeItem::InitVer2(const CategoryData& type_, const ItemData& data) {
    Awake();
    // Only the category name and isShow are taken over, not the tab's item list.
    if (type.categoryName != type_.categoryName) type = CategoryData(type_.categoryName);
    type.isShow = type_.isShow;
    myData = data;
    const bool colour = IsColourTab(type.categoryName);
    if (eng::Image* swatch = colorIcon.Get()) {
        swatch->Owner()->SetActive(colour);
        if (colour) swatch->color = data.GetColorMain();
    }
    if (eng::Image* thumb = normalIcon.Get()) {
        thumb->Owner()->SetActive(!colour);
        if (!colour) {
            // Kept so that a refresh of the same item does not look the picture up again.
            std::string key = type.categoryName + "_" + data.itemName;
            if (key != shownThumb_) {
                // Remembered even when the lookup fails, so a missing thumbnail is not logged
                // again on each refresh of the same item.
                shownThumb_ = std::move(key);
                const eng::Sprite* s = nullptr;
                if (eng::Engine* e = eng::Engine::Current())
                    s = e->GetService<eng::AssetStore>().LoadSprite("Thumbnails/" + shownThumb_);
                if (!s) eng::log::Warn("Dress-up: no thumbnail Thumbnails/" + shownThumb_);
                thumb->SetSprite(s);
                if (UIManager* ui = UIManager::Instance())
                    if (CharacterController* doll = ui->Player())
                        doll->PrefetchPictures(data.GetSkinName());
            }
            thumb->color = eng::Color::White();
        }
    }
    // Cleared first because the code below only switches the hair part badge on; a reused cell
    // would otherwise keep it.
    SetShown(adsGO, false);
    if (eng::Image* h = hairpartImg.Get()) SetShown(eng::Ref<eng::SceneObject>(h->Owner()), false);
    SetShown(coinGO, false);

    const CellLock lock = Lock();
    SetShown(adsGO, lock == CellLock::Ad);
    SetShown(coinGO, lock == CellLock::Price);
    if (lock == CellLock::Price) {
        if (eng::Text* t = coinTxt.Get()) t->SetText(std::to_string(data.cost));
    }

    // LEFT takes hairpartUp and RIGHT takes hairpartDown; NONE leaves the badge hidden.
    if (type.categoryName == "03_HairColor" && data.posCell != POSITION_CELL::NONE) {
        if (eng::Image* h = hairpartImg.Get()) {
            h->SetSprite(data.posCell == POSITION_CELL::RIGHT ? hairpartDown : hairpartUp);
            h->Owner()->SetActive(true);
        }
    }

    GameScreen* s = screen.Get();
    if (s && !s->lstUsedItem.empty() && s->IsUsedItem(data))
        SetChoosedUI();
    else
        SetNormalUI();

    bool liked = false;
    if (s) {
        // Hints are compared with the full key, such as "08_Shirt_Blouse01", so a bare item name
        // would not match.
        const std::string key = type.categoryName + "_" + data.itemName;
        for (const std::string& hint : s->lstHintItemName) liked = liked || hint == key;
    }
    SetShown(likeGO, liked);
    if (Owner() && !Owner()->ActiveSelf()) Owner()->SetActive(true);
}

CellLock BodyTypeItem::Lock() const {
    if (myData.cost <= 0) return CellLock::None;
    DataBaseManager* db = DataBaseManager::Instance();
    // Without a database the item counts as free to use.
    if (!db) return CellLock::None;
    return LockOf(myData.cost, db->GetUnlockedItemUI(myData.GetItemKey()), db->GetMoney());
}

void BodyTypeItem::SetChoosedUI() {
    isChoosed = true;
    SetShown(selectionGO, true);
    SetShown(choosedBorder, true);
}

void BodyTypeItem::SetNormalUI() {
    isChoosed = false;
    SetShown(selectionGO, false);
    SetShown(choosedBorder, false);
}

void BodyTypeItem::SetCellSize(float size) {
    if (eng::LayoutElement* l = myLayout.Get()) {
        l->minWidth = size;
        l->minHeight = size;
    }
}

// Reached from the ad reward and from the popup's callback. It takes no money itself, and
// lstAdsItemName receives the key in both cases.
void BodyTypeItem::Unlocked() {
    SetShown(adsGO, false);
    SetShown(coinGO, false);
    const std::string key = myData.GetItemKey();
    // Saved before the screen is told, so a cell refreshed as a result would already find the item
    // unlocked.
    if (DataBaseManager* db = DataBaseManager::Instance()) db->SetUnlockedItemUI(key);
    if (GameScreen* s = screen.Get()) {
        s->lstAdsItemName.push_back(key);
        s->ShowChoosedBodyPart(myData);
    }
}

void BodyTypeItem::OnClickMyButton() {
    // The callbacks hold a Ref because the cell may be gone when they run; nothing is unlocked
    // then.
    eng::Ref<BodyTypeItem> self = this;
    UIManager* ui = UIManager::Instance();
    // Follows the badges as last drawn, not a fresh Lock(), so a change of money affects the tap
    // only after the cell is refreshed.
    if (Shown(adsGO)) {
        auto* ads = QuenfoldSDK::MediationManager::Instance();
        if (!ads) {
            if (ui) ui->ShowNoAdsAvailable();
            return;
        }
        ads->ShowRewarded([self](bool earned) {
            UIManager* m = UIManager::Instance();
            if (!earned) {
                if (m) m->ShowNoAdsAvailable();
                return;
            }
            if (BodyTypeItem* c = self.Get()) c->Unlocked();
            if (m) m->HideNoAds();
        });
        return;
    }
    if (Shown(coinGO)) {
        if (!ui || !ui->HasScreen(UIKind::BuyItemPopup, "Dress-up")) return;
        ui->SpawnBuyItemPopup(myData.cost, [self] {
            if (BodyTypeItem* c = self.Get()) c->Unlocked();
        });
        return;
    }
    if (GameScreen* s = screen.Get()) s->ShowChoosedBodyPart(myData);
}

}  // namespace pellavine
