/*
 * Builds, registers and drives the settings popup, the rating popup and the no-connection dialog.
 * The first two go through UIKindRegistry: a build function creates the object tree and fills the
 * controller's fields, and the registered show step then calls Show(), which puts the saved state
 * on screen. The dialog is built directly by its caller and left inactive. Whatever must outlast a
 * popup, such as the sound and music status, the play count and whether the rating popup has been
 * shown, is kept in DataBaseManager. Managers are fetched through Instance() at the moment of use
 * and checked for null.
 */
#include "game/screens/settings_popups.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/ui_tree.h"
#include "game/data/data_base_manager.h"
#include "game/screens/popup_widgets.h"
#include "game/screens/ui_kind.h"
#include "game/screens/ui_manager.h"
#include "game/screens/ui_shapes.h"
#include "game/services/mediation_manager.h"
#include "game/services/qf_data.h"
#include "game/services/system_check.h"
#include "game/sound/sound_manager.h"

namespace pellavine {

using namespace shell_art;
using QuenfoldSDK::MediationManager;

// --- settings ---

void SettingsPopupController::Show() {
    BasePopupController::Show();
    DataBaseManager* db = DataBaseManager::Instance();
    if (OnOffSwitch* s = soundSwitch.Get()) {
        // A stored status of 1 means on; without a database the switch shows off. The action runs
        // on a later tap, after Show() has returned, so it fetches the managers again instead of
        // capturing db.
        s->Set(db && db->GetSoundStatus() == 1, [](bool on) {
            DataBaseManager* d = DataBaseManager::Instance();
            if (d) d->SetSoundStatus(on ? 1 : 0);
            // The new status is stored before this point, so the tap sound is requested with the
            // setting already in place. Switching off plays nothing.
            if (on) {
                if (SoundManager* sm = SoundManager::Instance()) sm->PlaySound("Tap");
            }
        });
    }
    if (OnOffSwitch* m = musicSwitch.Get()) {
        m->Set(db && db->GetMusicStatus() == 1, [](bool on) {
            DataBaseManager* d = DataBaseManager::Instance();
            if (d) d->SetMusicStatus(on ? 1 : 0);
            SoundManager* sm = SoundManager::Instance();
            if (!sm) return;
            if (on) {
                sm->CheckAndPlayBackgroundMusic();
            } else {
                sm->StopAllSound("");
            }
        });
    }
    if (MediationManager* mm = MediationManager::Instance()) mm->LoadTopMrec();
}

void SettingsPopupController::OnDisable() {
    if (MediationManager* mm = MediationManager::Instance()) mm->ShowMrec(false);
}

// Hides the MREC on destruction as well as on disable, so the ad that Show() loaded does not stay
// up after the popup, whichever way it goes.
void SettingsPopupController::OnDestroy() {
    if (MediationManager* mm = MediationManager::Instance()) mm->ShowMrec(false);
}

namespace {

eng::Text* RowLabel(eng::SceneObject* panel, const char* name, const char* text, float y) {
    eng::Text* t = ui::Label(panel, name, text, {-150, y}, {420, 100}, 58, kPlum);
    t->hAlign = eng::Text::HAlign::Left;
    return t;
}

eng::SceneObject* BuildSettingsPopup(eng::SceneObject& parent) {
    eng::SceneObject* root = parent.CreateChild("SettingsPopup");
    auto* popup = root->AddComponent<SettingsPopupController>();
    // The panel sits low so the top MREC (900 x 750 at the top) stays clear of it.
    PopupFrame f = BuildPopupFrame(*root, {900, 640}, "Settings", popup);
    f.content->transform.anchoredPosition = {0, -420};
    RowLabel(f.content, "SoundLabel", "Sound", 90);
    RowLabel(f.content, "MusicLabel", "Music", -90);
    // Each switch shares its row's y with the label above, 90 for sound and -90 for music; move
    // both together.
    popup->soundSwitch = BuildOnOffSwitch(f.content, "SoundSwitch", {230, 90});
    popup->musicSwitch = BuildOnOffSwitch(f.content, "MusicSwitch", {230, -90});
    return root;
}

}  // namespace

// The show step is what runs Show(). Registered without one, the popup would only be made active,
// with its switches never set and no MREC loaded.
void RegisterSettingsPopup(eng::Engine& engine) {
    UIKindRegistry::Register<SettingsPopupController>(
        engine, UIKind::SettingsPopup, BuildSettingsPopup,
        [](SettingsPopupController& p, const NoArgs&) { p.Show(); });
}

// --- rating ---

bool RateView::OfferAfterCompletedPlay() {
    DataBaseManager* db = DataBaseManager::Instance();
    if (!db) return false;
    // The count includes the play that just ended and is saved before the checks, so plays go on
    // being counted even when nothing is offered.
    const int32_t count = db->GetCountCompletedProcess() + 1;
    db->SetCountCompletedProcess(count);
    if (db->GetRateViewStatus()) return false;
    // With "rating_location" at 3 and 2 plays stored, count is 3 and the offer goes ahead; with 1
    // stored, count is 2 and it waits.
    if (count < QuenfoldSDK::QF_Data::GetIntData("rating_location")) return false;
    if (!QuenfoldSDK::QF_Data::GetBoolData("rating_popup")) return false;
    UIManager* ui = UIManager::Instance();
    if (!ui) return false;
    ui->SpawnRateView();
    return true;
}

void RateView::Show() {
    _isAndroid = true;  // the desktop build uses the Android layout
    if (eng::SceneObject* a = _androidLayout.Get()) a->SetActive(_isAndroid);
    if (eng::SceneObject* i = _iosLayout.Get()) i->SetActive(!_isAndroid);
    // No star has index -1, so this clears all of them before the popup appears.
    UpdateStars(-1);
    BasePopupController::Show();
    // Marked on showing, not on a star tap, so a player who closes the popup without rating is not
    // offered it again by OfferAfterCompletedPlay().
    if (DataBaseManager* db = DataBaseManager::Instance()) db->SetRateViewStatus(true);
}

void RateView::UpdateStars(int curStarIndex) {
    for (size_t i = 0; i < _stars.size(); ++i) {
        // Lights stars 0 up to curStarIndex: 2 lights the first three. The cast to int matters,
        // since comparing an unsigned index with -1 would light every star.
        if (eng::SceneObject* s = _stars[i].Get())
            s->SetActive(static_cast<int>(i) <= curStarIndex);
    }
}

int RateView::StarsLit() const {
    int n = 0;
    for (const auto& s : _stars) n += s.Get() && s->ActiveSelf() ? 1 : 0;
    return n;
}

// Takes a zero-based star from 0 to 4, so only the fifth star leads to the store page. The popup
// closes whichever star is tapped.
void RateView::OnClickStars(int star) {
    UpdateStars(star);
    ClosePopup(nullptr);
    if (star == 4) DirectStore();
}

void RateView::OnClickClose() {
    ClosePopup(nullptr);
}

void RateView::DirectStore() {
    QuenfoldSDK::NativeUtils::OpenUrl(kStoreUrl);
}

namespace {

eng::SceneObject* BuildRateView(eng::SceneObject& parent) {
    eng::SceneObject* root = parent.CreateChild("RateView");
    auto* popup = root->AddComponent<RateView>();
    PopupFrame f = BuildPopupFrame(*root, {940, 760}, "Rate us", popup);
    eng::SceneObject* layout = ui::Fill(f.content, "AndroidLayout");
    popup->_androidLayout = layout;
    popup->_iosLayout = ui::Fill(f.content, "IosLayout");
    popup->_iosLayout->SetActive(false);
    ui::Label(layout, "Question", "Enjoying Pellavine?\nTap a star to rate the game.", {0, 130},
              {820, 220}, 52, kPlum);
    eng::Ref<RateView> ref = popup;
    for (int i = 0; i < 5; ++i) {
        // Centres the five stars on the layout at 160 apart: x runs -320, -160, 0, 160, 320.
        const float x = -320.0f + 160.0f * static_cast<float>(i);
        eng::SceneObject* slot =
            ui::Child(layout, ("Star" + std::to_string(i)).c_str(), {x, -110}, {140, 140});
        auto* dim = slot->AddComponent<GeneratedGraphic>();
        dim->generator = [](int w, int h, float) {
            return StarPixels(w, h, eng::Color::FromBytes(236, 226, 238));
        };
        eng::SceneObject* lit = ui::Fill(slot, "Lit");
        auto* t = lit->AddComponent<GeneratedGraphic>();
        t->generator = [](int w, int h, float) { return StarPixels(w, h, kGold); };
        // The lit star lies over the dim one, so it is left out of raycasts and the tap stays with
        // the slot that carries the button.
        t->raycastTarget = false;
        // Order matters: the position in _stars is the index that UpdateStars() compares and
        // OnClickStars() receives.
        popup->_stars.push_back(lit);
        auto* b = slot->AddComponent<eng::Button>();
        b->onClick.Add([ref, i] {
            if (RateView* r = ref.Get()) r->OnClickStars(i);
        });
    }
    return root;
}

}  // namespace

void RegisterRateView(eng::Engine& engine) {
    UIKindRegistry::Register<RateView>(engine, UIKind::RateView, BuildRateView,
                                       [](RateView& p, const NoArgs&) { p.Show(); });
}

// --- no connection ---

void NoInternetPopupController::OnEnable() {
    if (eng::Button* b = connectBtn.Get()) b->interactable = true;
}

void NoInternetPopupController::OnClickConnect() {
    QuenfoldSDK::SystemCheck::GoToWifiSetting();
    if (eng::Button* b = connectBtn.Get()) b->interactable = true;
}

NoInternetPopupController* BuildNoInternetDialog(eng::SceneObject& top) {
    eng::SceneObject* root = top.CreateChild("NoInternetDialog");
    // The controller is a plain component, not a BasePopupController, so the frame gets no popup
    // to drive and the dimmer is set straight to its full fade below.
    PopupFrame f = BuildPopupFrame(*root, {920, 820}, "No connection", nullptr);
    f.dimmer->color.a = BasePopupController::MAX_FADE;
    f.closeButton->Owner()->SetActive(false);  // only the network lets the player go on
    ui::Label(f.content, "Message",
              "Pellavine needs the internet.\nPlease check your Wi-Fi\nor mobile data.", {0, 90},
              {820, 260}, 50, kPlum);
    auto* c = root->AddComponent<NoInternetPopupController>();
    c->connectBtn =
        PillButton(f.content, "ConnectButton", "Wi-Fi settings", {0, -200}, {560, 150}, kMint);
    eng::Ref<NoInternetPopupController> ref = c;
    c->connectBtn->onClick.Add([ref] {
        if (NoInternetPopupController* p = ref.Get()) p->OnClickConnect();
    });
    root->SetActive(false);
    return c;
}

}  // namespace pellavine
