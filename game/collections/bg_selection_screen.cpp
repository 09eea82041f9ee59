/*
 * Runs the background step: the player previews backgrounds, then saves the look or copies it to
 * the gallery. Show() resets the items, selection and buttons and starts the slide-in; after that
 * the click handlers take over. The chosen id lives in UIManager::selectedThemeId, while
 * currentItem holds the item drawn as chosen; Show() and OnClickBgItem() keep the two in step.
 * Saving and gallery copying answer through callbacks that hold a Ref to the screen and test it
 * before use.
 */
#include "game/collections/bg_selection_screen.h"

#include <algorithm>
#include <random>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/collections/bg_selection_item.h"
#include "game/collections/camera_frame.h"
#include "game/core/guarded.h"
#include "game/data/data_base_manager.h"
#include "game/home/pose_tab.h"
#include "game/screens/ui_kind.h"
#include "game/screens/ui_manager.h"
#include "game/services/ad_banner.h"
#include "game/services/qf_data.h"
#include "game/sound/sound_manager.h"

namespace pellavine {

namespace {

eng::SceneObject* ObjectOf(eng::Component* c) {
    return c ? c->Owner() : nullptr;
}

void SetUsable(const eng::Ref<eng::Button>& b, bool usable) {
    if (eng::Button* btn = b.Get()) btn->interactable = usable;
}

}  // namespace

// An id outside the list gives null instead of reading past the vector, and the Ref at a valid
// index may be null too.
BGSelectionItem* BGSelectionScreen::Item(int id) const {
    if (id < 0 || id >= static_cast<int>(items.size())) return nullptr;
    return items[static_cast<size_t>(id)].Get();
}

void BGSelectionScreen::Show() {
    // A successful save leaves saveBtn disabled, as AfterSaved() turns it on again only on
    // failure, so each show has to enable it anew.
    SetUsable(downloadBtn, true);
    SetUsable(saveBtn, true);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        BGSelectionItem* item = Item(i);
        if (!item) continue;
        item->Init(i);
        // UpdateContent() runs only until the flag below is set, so later shows repeat Init() but
        // not this.
        if (!isUpdateContentCompleted) item->UpdateContent();
    }
    UIManager* ui = UIManager::Instance();
    DataBaseManager* db = DataBaseManager::Instance();
    // When a saved entry is being edited (id above 0), its stored background replaces the earlier
    // selection.
    if (ui && db && ui->editArchiveId > 0)
        ui->selectedThemeId = db->GetArchivesBackgroundId(ui->editArchiveId);
    const int chosen = ui ? ui->selectedThemeId : 0;
    // Cleared first, so an id with no item, such as 11 with ids 0 to 10, leaves nothing marked as
    // current.
    currentItem = nullptr;
    if (BGSelectionItem* item = Item(chosen)) {
        item->SetChoosedUI();
        currentItem = item;
    }
    if (eng::ScrollView* sv = bgScroll.Get()) sv->ScrollToStart();
    if (PoseTab* p = poseTab.Get()) p->Hide();
    TransitionEffectUI();
    if (PoseTab* p = poseTab.Get()) p->currentPoseId = 1;
    if (Owner()) Owner()->SetActive(true);
    isUpdateContentCompleted = true;
    Guarded("Backgrounds: the banner reload", [] {
        if (auto* banner = QuenfoldSDK::AdBanner::Instance()) banner->ReloadBanner();
    });
}

// Places the controls at their start positions, then tweens all but the back button to rest. The
// resting points repeat those in BuildBGSelectionScreen(), so change both together.
void BGSelectionScreen::TransitionEffectUI() {
    auto& tw = eng::Tweens();
    UIManager* ui = UIManager::Instance();
    const float W = ui ? ui->UI_Width : 1080;
    auto place = [&](eng::SceneObject* o, eng::Vec2 at) {
        if (!o) return;
        // A tween left from an earlier show would go on moving the object away from the new start
        // position.
        tw.KillTweensOf(o);
        o->transform.anchoredPosition = at;
    };
    auto slide = [&](eng::SceneObject* o, eng::Vec2 to) {
        if (o) tw.AnchorPos(o, to, kSlideSeconds);
    };
    eng::SceneObject* list = ObjectOf(bgScroll.Get());
    if (list) list->transform.sizeDelta = {W, kListHeight};
    place(ObjectOf(poseBtn.Get()), {153, 960});
    place(ObjectOf(backBtn.Get()), {73, -130});
    place(ObjectOf(downloadBtn.Get()), {-180, -500});
    place(ObjectOf(saveBtn.Get()), {180, -500});
    place(list, {W, 0});
    slide(ObjectOf(downloadBtn.Get()), {-180, -7});
    slide(ObjectOf(saveBtn.Get()), {180, -7});
    slide(list, {0, 0});
    slide(ObjectOf(poseBtn.Get()), {-107, 960});
    if (CameraFrame* f = camFrame.Get()) f->Effect();
    if (ui) ui->SetPlayerPosInBGSelection();
}

void BGSelectionScreen::OnClickBgItem(BGSelectionItem* item) {
    if (!item || item == currentItem.Get()) return;
    UIManager* ui = UIManager::Instance();
    if (ui) ui->selectedThemeId = item->id;
    if (BGSelectionItem* old = currentItem.Get()) old->SetNormalUI();
    item->SetChoosedUI();
    currentItem = item;
    if (ui) {
        ui->SetChoosedBG(item->id);
        ui->PlayEffect(EFFECT_CHARACTER::VFX_BG);
    }
    DataBaseManager* db = DataBaseManager::Instance();
    SoundManager* sound = SoundManager::Instance();
    if (!db || db->GetSoundStatus() != 1 || !sound) return;
    // Without this, quick taps would play voices over each other.
    if (!currentVoicce.empty()) sound->StopSound(currentVoicce);
    static std::mt19937 rng{std::random_device{}()};
    std::uniform_int_distribution<int> pick(1, kVoiceCount);
    Stage* stage = ui ? ui->stage.Get() : nullptr;
    // Picks 1 to 11 with both ends included, from the stage's generator when there is a stage and
    // from the static one otherwise. The same voice can come twice running.
    currentVoicce = "Voice" + std::to_string(pick(stage ? stage->StageRandom() : rng));
    sound->PlaySound(currentVoicce);
}

void BGSelectionScreen::CheckDropGift() {
    Guarded("Backgrounds: banking the gift hearts", [] {
        UIManager* ui = UIManager::Instance();
        DataBaseManager* db = DataBaseManager::Instance();
        if (!ui || !db || ui->dropHeartValue <= 0) return;
        db->SetUserHeart(db->GetUserHeart() + ui->dropHeartValue);
        // Zeroed once banked, so a download followed by a save adds the gift once: with 100 hearts
        // and a drop of 5, the first call stores 105 and the second returns early.
        ui->dropHeartValue = 0;
    });
}

void BGSelectionScreen::OnClickSaveBtn() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // Blocks a second save while this one runs; AfterSaved() on failure or the next Show() enables
    // it again.
    SetUsable(saveBtn, false);
    const int bgId = currentItem ? currentItem->id : ui->selectedThemeId;
    eng::Ref<BGSelectionScreen> self = this;
    ui->SaveToArchives(
        [self](bool ok) {
            if (BGSelectionScreen* s = self.Get()) {
                s->AfterSaved(ok);
            } else if (ok) {
                // The screen is gone but the entry was saved, so the archive still opens, without
                // the ad and the count of AfterSaved().
                if (UIManager* m = UIManager::Instance()) m->SpawnArchivesScreen();
            }
        },
        bgId);
    if (DataBaseManager* db = DataBaseManager::Instance())
        ui->lastLeaderboardUserIndex = db->GetLeaderboardUserIndex();
    CheckDropGift();
}

void BGSelectionScreen::AfterSaved(bool ok) {
    if (!ok) {
        SetUsable(saveBtn, true);
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    Guarded("Backgrounds: the interstitial", [ui] { ui->ShowSpamAds(); });
    if (DataBaseManager* db = DataBaseManager::Instance()) {
        // Counts this save before the test: with a stored count of 2 and rating_location 3, c is 3
        // and the rating view can show now.
        const int c = db->GetCountCompletedProcess() + 1;
        db->SetCountCompletedProcess(c);
        if (!db->GetRateViewStatus() && c >= QuenfoldSDK::QF_Data::GetIntData("rating_location") &&
            QuenfoldSDK::QF_Data::GetBoolData("rating_popup")) {
            ui->StartDelayAction(1.0f, [] {
                if (UIManager* m = UIManager::Instance()) m->SpawnRateView();
            });
        }
    }
    ui->SpawnArchivesScreen();
}

void BGSelectionScreen::OnClickDownloadBtnVer2() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    SetUsable(downloadBtn, false);
    eng::Ref<BGSelectionScreen> self = this;
    // The result is ignored: the button comes back after a failed copy too.
    ui->SaveToGallery([self](bool) {
        if (BGSelectionScreen* s = self.Get()) SetUsable(s->downloadBtn, true);
    });
    CheckDropGift();
    if (DataBaseManager* db = DataBaseManager::Instance())
        ui->lastLeaderboardUserIndex = db->GetLeaderboardUserIndex();
}

void BGSelectionScreen::OnClickBackButton() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // When HasScreen() says no, this screen stays up instead of hiding.
    if (!ui->HasScreen(UIKind::GameScreen, "Backgrounds")) return;
    if (Owner()) {
        Owner()->SetActive(false);
        Owner()->SetAsFirstSibling();
    }
    ui->SpawnGameScreen(ui->editArchiveId);
}

void BGSelectionScreen::OnClickPoseBtn() {
    PoseTab* p = poseTab.Get();
    if (!p) return;
    if (p->IsOpen())
        p->ScaleDown();
    else
        p->ScaleUp();
}

}  // namespace pellavine
