/*
 * Runs one button of the pose list. A tap plays, unlocks and selects the pose at once, or asks for
 * a rewarded ad first while the badge shows. PoseTab calls Init whenever the list opens, which
 * refreshes the badge from the saved unlocks and the mark from the tab's current pose; after a tap
 * the item reports back to the tab, which moves the mark.
 */
#include "game/home/pose_item_controller.h"

#include "game/data/data_base_manager.h"
#include "game/home/pose_tab.h"
#include "game/screens/ui_manager.h"
#include "game/services/mediation_manager.h"

namespace pellavine {

void PoseItemController::Awake() {
    Wire();
}

// A zero token means not wired yet, so Awake and Init can both call this and the handler is added
// once.
void PoseItemController::Wire() {
    // Fields are filled after the component is added: wire once the button is there.
    if (clickToken_) return;
    if (eng::Button* b = myBtn.Get()) clickToken_ = b->onClick.Add([this] { OnClickMyBtn(); });
}

void PoseItemController::OnDestroy() {
    if (eng::Button* b = myBtn.Get(); b && clickToken_) b->onClick.Remove(clickToken_);
    clickToken_ = 0;
}

void PoseItemController::Init(int32_t _id) {
    Wire();
    id = _id;
    DataBaseManager* db = DataBaseManager::Instance();
    // Pose 1 is never locked. Without a database the others count as locked.
    const bool locked = id > 1 && !(db && db->GetUnlockedPose(id));
    if (eng::SceneObject* ads = adsGO.Get()) ads->SetActive(locked);
    PoseTab* t = tab.Get();
    if (t && t->currentPoseId == id)
        ShowSelected();
    else
        HideSelected();
    if (Owner()) Owner()->SetActive(true);
}

void PoseItemController::ShowSelected() {
    if (eng::SceneObject* s = selectedGO.Get()) s->SetActive(true);
}

void PoseItemController::HideSelected() {
    if (eng::SceneObject* s = selectedGO.Get()) s->SetActive(false);
}

void PoseItemController::Play() {
    if (UIManager* ui = UIManager::Instance()) ui->ChangeAnimation(id, backToIdle, false);
}

void PoseItemController::Unlock() {
    if (DataBaseManager* db = DataBaseManager::Instance()) db->SetUnlockedPose(id);
}

void PoseItemController::OnClickMyBtn() {
    eng::SceneObject* ads = adsGO.Get();
    // The badge itself is the lock test, so Init must have set it before a tap counts.
    if (ads && ads->ActiveSelf()) {
        auto* mediation = QuenfoldSDK::MediationManager::Instance();
        if (!mediation) {
            if (UIManager* ui = UIManager::Instance()) ui->ShowNoAdsAvailable();
            return;
        }
        // The ad can outlast the list, so the callback holds a Ref and looks the item up again.
        eng::Ref<PoseItemController> self = this;
        mediation->ShowRewarded([self](bool earned) {
            PoseItemController* item = self.Get();
            UIManager* ui = UIManager::Instance();
            if (!earned) {
                if (ui) ui->ShowNoAdsAvailable();
                return;
            }
            if (!item) return;  // the list went away while the ad played
            if (eng::SceneObject* badge = item->adsGO.Get()) badge->SetActive(false);
            item->Unlock();
            item->Play();
            if (PoseTab* t = item->tab.Get()) t->UpdateSelected(item->id);
            if (ui) ui->HideNoAds();
        });
        return;
    }
    Play();
    Unlock();
    if (PoseTab* t = tab.Get()) t->UpdateSelected(id);
}

}  // namespace pellavine
