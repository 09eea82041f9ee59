/*
 * Runs one background entry: its badge, its selected look and what a tap does. The active state of
 * the badge object doubles as the lock, set by Init from the database and cleared when a rewarded
 * ad is earned. An unlocked tap goes straight to the selection screen; a locked one gets there
 * only after the ad's answer.
 */
#include "game/collections/bg_selection_item.h"

#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "game/collections/bg_selection_screen.h"
#include "game/data/data_base_manager.h"
#include "game/screens/ui_manager.h"
#include "game/services/mediation_manager.h"

namespace pellavine {

void BGSelectionItem::Init(int _id) {
    id = _id;
    DataBaseManager* db = DataBaseManager::Instance();
    const bool free = id == 0 || id == 1;
    // Ids 0 and 1 never show the badge. From 2 on it shows unless the database reports the id as
    // unlocked, so a missing database leaves them locked.
    if (eng::SceneObject* ads = adsGO.Get())
        ads->SetActive(!free && !(db && db->GetUnlockedBackground(id)));
    SetNormalUI();
    if (Owner()) Owner()->SetActive(true);
}

void BGSelectionItem::UpdateContent() {
    UIManager* ui = UIManager::Instance();
    eng::Engine* e = eng::Engine::Current();
    eng::Image* img = myImg.Get();
    if (!ui || !e || !img || !ui->bgConfigData.Replacement(id)) return;
    const eng::Sprite* s =
        e->GetService<eng::AssetStore>().LoadSprite("ReplaceBg/Thumbnail/" + std::to_string(id));
    // If the thumbnail fails to load, the image keeps the sprite it had.
    if (s) img->SetSprite(s);
}

void BGSelectionItem::SetNormalUI() {
    if (eng::Image* b = border.Get()) b->color = purpleCol;
    if (eng::SceneObject* s = selectedGO.Get()) s->SetActive(false);
}

void BGSelectionItem::SetChoosedUI() {
    if (eng::Image* b = border.Get()) b->color = greenCol;
    if (eng::SceneObject* s = selectedGO.Get()) s->SetActive(true);
}

bool BGSelectionItem::IsLocked() const {
    const eng::SceneObject* ads = adsGO.Get();
    // An item without a badge object counts as unlocked.
    return ads && ads->ActiveSelf();
}

void BGSelectionItem::OnClickMyButtonVer2() {
    if (!IsLocked()) {
        if (BGSelectionScreen* s = screen.Get()) s->OnClickBgItem(this);
        return;
    }
    auto* mediation = QuenfoldSDK::MediationManager::Instance();
    eng::Ref<BGSelectionItem> self = this;
    // Serves both the ad's result and the case without a mediation manager, which counts as not
    // earned. The ad may outlast the item, hence the Ref.
    auto answer = [self](bool earned) {
        UIManager* ui = UIManager::Instance();
        BGSelectionItem* item = self.Get();
        if (!earned) {
            if (ui) ui->ShowNoAdsAvailable();
            return;
        }
        if (!item) return;
        // The badge goes off first, so IsLocked is already false when the screen receives the
        // item.
        if (eng::SceneObject* ads = item->adsGO.Get()) ads->SetActive(false);
        if (DataBaseManager* db = DataBaseManager::Instance()) db->SetUnlockedBackground(item->id);
        if (BGSelectionScreen* s = item->screen.Get()) s->OnClickBgItem(item);
        if (ui) ui->HideNoAds();
    };
    if (!mediation) {
        answer(false);
        return;
    }
    mediation->ShowRewarded(answer);
}

}  // namespace pellavine
