/*
 * Brings screens, popups and dolls into the scene and runs the steps around their appearance. A
 * spawn passes AddressablesManager a callback, which finds the loaded instance through its slot,
 * shows it through UIKindRegistry and then starts the entrance effect or banner refresh that its
 * row asks for. SetSlot fills the slots and Slot reads them, giving null for an instance that is
 * gone or going, so code that runs after a load has to accept null. The ad methods pass a chain of
 * conditions before they raise the shared cover, and the transition methods run their actions even
 * when no curtain exists.
 */
#include "game/screens/ui_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/core/delay_actions.h"
#include "game/core/guarded.h"
#include "game/data/data_base_manager.h"
#include "game/data/date.h"
#include "game/doll/character_controller.h"
#include "game/doll/character_effect.h"
#include "game/doll/effect_character.h"
#include "game/screens/addressables_manager.h"
#include "game/screens/spam_ads_controller.h"
#include "game/screens/transition_ui.h"
#include "game/services/ad_banner.h"
#include "game/services/ad_formats.h"
#include "game/services/app_open_ad_manager.h"
#include "game/services/check_qc.h"
#include "game/services/mediation_manager.h"
#include "game/services/qf_data.h"

namespace pellavine {

namespace {

// Checks the ancestors as well, so a component counts as going once any object above it is marked
// for destruction. A null object gives false.
bool Dying(const eng::SceneObject* o) {
    for (; o; o = o->Parent()) {
        if (o->IsDestroyRequested()) return true;
    }
    return false;
}

// The instance root of a component: the child of a group layer it lives under.
eng::SceneObject* InstanceRoot(eng::Component& c) {
    AddressablesManager* am = AddressablesManager::Instance();
    eng::SceneObject* o = c.Owner();
    if (!am) return o;
    const eng::SceneObject* layers[] = {am->screenTrans.Get(), am->popupTrans.Get(),
                                        am->assetTrans.Get(), am->furnitureTrans.Get()};
    // Climbs until the parent is one of the layers: for popup layer, P, Q, component, the result
    // is P. With no layer above, the component's own object is returned.
    for (eng::SceneObject* p = o; p; p = p->Parent()) {
        for (const eng::SceneObject* l : layers) {
            // An empty layer reference must be skipped, because it would equal the null parent of
            // a scene root and match there.
            if (l && p->Parent() == l) return p;
        }
    }
    return o;
}

// Each object carries its own layer name, so the whole subtree has to be visited.
void SetLayerDeep(eng::SceneObject& o, const std::string& layer) {
    o.layer = layer;
    for (const auto& ch : o.Children()) SetLayerDeep(*ch, layer);
}

}  // namespace

void UIManager::Awake() {
    QSingleton::Awake();
    BootAwake();
}

// The argument's type picks the overload: 2 means the end of the next frame, 2.0f means two
// seconds.
void UIManager::StartDelayAction(int frame, Action act) {
    DelayActions::Start(*this, frame, std::move(act));
}

void UIManager::StartDelayAction(float time, Action act) {
    DelayActions::Start(*this, time, std::move(act));
}

// --- slots ---

eng::Component* UIManager::Slot(UIKind kind) const {
    eng::Component* c = slots_[static_cast<int>(kind)].Get();
    // An instance whose destruction was requested but not yet carried out already reads as null,
    // so nobody shows or reuses a popup that is about to vanish.
    if (!c || c->IsDestroyRequested() || Dying(c->Owner())) return nullptr;
    return c;
}

bool UIManager::IsShowing(UIKind kind) const {
    eng::Component* c = Slot(kind);
    return c && c->Owner() && c->Owner()->ActiveInHierarchy();
}

void UIManager::SetSlot(UIKind kind, eng::Component* component) {
    // The kind is the array index, so its value must stay within 0 and kUIKindCount - 1. The
    // component that was there before is only forgotten here, not destroyed.
    slots_[static_cast<int>(kind)] = component;
}

void UIManager::Show(UIKind kind, const std::any& args) {
    eng::Component* c = Slot(kind);
    if (!c) return;  // a failed load: nothing to show
    eng::Engine::Current()->GetService<UIKindRegistry>().Show(kind, *c, args);
}

void UIManager::BringToTop(UIKind kind) {
    // Sibling order counts only among children of one parent, so the instance root is moved;
    // moving a nested component would reorder it inside its own popup.
    if (eng::Component* c = Slot(kind)) InstanceRoot(*c)->SetAsLastSibling();
}

bool UIManager::HasScreen(UIKind kind, const char* asker) {
    eng::Engine* e = eng::Engine::Current();
    // Without an engine there is no registry to ask, and the kind is treated as absent.
    if (e && e->GetService<UIKindRegistry>().Registered(kind)) return true;
    eng::log::Info(std::string(asker) + ": " + KindInfo(kind).component +
                   " is not in the game yet");
    if (Stage* s = stage.Get()) s->ShowNotification(kComingSoon, kComingSoonSeconds);
    return false;
}

// --- spawns ---

void UIManager::Spawn(UIKind kind, std::any args, Action then) {
    SpawnWith(kind, std::move(args), nullptr, std::move(then));
}

void UIManager::SpawnWith(UIKind kind, std::any args, Action beforeShow, Action then) {
    AddressablesManager* am = AddressablesManager::Instance();
    if (!am) return;
    // The arguments and both actions are moved into the callback, since it may run after the
    // caller's own variables are gone.
    am->Spawn(kind, [this, kind, args = std::move(args), beforeShow = std::move(beforeShow),
                     then = std::move(then)] {
        // Runs before Show so that a screen finds the manager's fields already set when it reads
        // them. An empty slot does not stop the sequence: BringToTop and Show return quietly and
        // `then` still runs, so an action that needs the instance must check for it.
        Guarded("UIManager: a completion", beforeShow);
        const UIKindInfo& info = KindInfo(kind);
        if (info.bringToTop) BringToTop(kind);
        Show(kind, args);
        AfterShow(kind);
        Guarded("UIManager: a completion", then);
    });
}

void UIManager::AfterShow(UIKind kind) {
    // Reads only the kind's row, not the slot. A banner value other than these two leaves the
    // banner alone.
    const UIKindInfo& info = KindInfo(kind);
    if (info.appearanceEffect) PlayAppearanceEffect();
    if (info.banner == BannerRefresh::Reload) RefreshBanner();
    if (info.banner == BannerRefresh::ByMrecFlag) RefreshBannerByFlag();
}

void UIManager::SpawnHomeScreen() {
    if (AddressablesManager* am = AddressablesManager::Instance()) {
        am->Spawn(UIKind::HomeScreen, [this] {
            // During the first loading the end transition shows home.
            if (!IsLoadingScreenShowing()) HomeShowStep();
        });
    }
}

// Home does not go through SpawnWith, so its row is not consulted on this path: the entrance is
// played directly and the banner is left as it is.
void UIManager::HomeShowStep() {
    if (Stage* s = stage.Get()) s->ShowSnow();
    Show(UIKind::HomeScreen, {});
    PlayAppearanceEffect();
}

// The id is stored once the load is done, just before Show, so whatever is still on screen during
// the load keeps seeing the old one.
void UIManager::SpawnGameScreen(int _editArchiveId) {
    // The screen reads the archive id when it shows.
    SpawnWith(
        UIKind::GameScreen, {}, [this, _editArchiveId] { editArchiveId = _editArchiveId; },
        [this] {
            if (themeId <= 0) PlayAppearanceEffect();  // a battle's dressing has its own entrance
        });
}

void UIManager::SpawnGameScreen(const std::string& tempCostumes) {
    // The theme is cleared at once, while editArchiveId waits for the load. With -1 there, saving
    // this look makes a new archive entry instead of overwriting one.
    themeId = -1;
    selectedThemeId = 0;
    SpawnWith(
        UIKind::GameScreen, tempCostumes, [this] { editArchiveId = -1; },
        [this, tempCostumes] {
            // The doll is dressed before the effect starts, so the entrance plays on the final
            // outfit.
            if (CharacterController* doll = Player()) doll->QuickSetItem(tempCostumes);
            PlayAppearanceEffect();
        });
}

void UIManager::SpawnDailyBonusPopup() {
    Spawn(UIKind::DailyBonusPopup, {}, [this] {
        // Counted as shown only when the popup was really there.
        if (!IsAlive(UIKind::DailyBonusPopup)) return;
        // The stored day is the UTC date, so it changes at midnight UTC and not at the player's
        // local midnight.
        if (DataBaseManager* db = DataBaseManager::Instance())
            db->SetShowedDailyBosnus(Date::TodayUtc());
    });
}

void UIManager::SpawnInsideRoomScreen(int id) {
    AddressablesManager* am = AddressablesManager::Instance();
    if (!am) return;
    // The room comes second, and both are shown once it is there: the room's SetData(id)
    // first, then the screen.
    am->Spawn(UIKind::InsideRoomScreen, [this, id] {
        // Fetched again because the manager may have gone during the first load; then neither the
        // room nor its screen is shown.
        if (AddressablesManager* m = AddressablesManager::Instance()) {
            m->SpawnInsideRoom(id, [this, id] {
                Show(UIKind::InsideRoom, id);
                Show(UIKind::InsideRoomScreen, id);
            });
        }
    });
}

void UIManager::SpawnOpponent() {
    AddressablesManager* am = AddressablesManager::Instance();
    if (!am) return;
    am->Spawn(UIKind::Opponent, [this] {
        auto* doll = SlotAs<CharacterController>(UIKind::Opponent);
        // Null when nothing was loaded or the component is of another type; the placement below
        // needs a real doll.
        if (!doll) return;
        eng::SceneObject* root = InstanceRoot(*doll);
        SetLayerDeep(*root, "UI");
        root->transform.localScale = {0.7f, 0.7f, 0.7f};
        root->SetActive(true);
        root->SetLocalPosition({12, -2.68f});  // world units
        // SetLocalPosition is given only x and y, so the depth is set separately.
        root->transform.z = 0;
        eng::Ref<CharacterController> ref = doll;
        // Dressing waits until the end of the next frame. The doll is held by reference and looked
        // up again, as it may be destroyed in between.
        StartDelayAction(2, [ref] {
            if (CharacterController* d = ref.Get()) d->RandomAllItem();
        });
    });
}

// --- transition ---

void UIManager::ShowTransition(Action act1, Action act2, float timeWait) {
    if (TransitionUI* t = transitionUI.Get()) {
        t->ShowTransition(std::move(act1), std::move(act2), timeWait);
        return;
    }
    // No curtain in this scene: the change happens uncovered.
    Guarded("UIManager: a completion", act1);
    Guarded("UIManager: a completion", act2);
}

void UIManager::HideTransition(Action act) {
    TransitionUI* t = transitionUI.Get();
    if (t && t->IsLoading()) {
        t->HideTransition(std::move(act));
        return;
    }
    // With no curtain, or one that is not loading, the action runs at once, so a caller may put
    // its next step in it either way.
    Guarded("UIManager: a completion", act);
}

// --- service calls ---

void UIManager::ShowSpamAds() {
    using namespace QuenfoldSDK;
    if (isFirstLoading || !CheckQC::CheckCondition()) return;
    if (QF_Data::GetBoolData("hide_inter_ads")) return;
    DataBaseManager* db = DataBaseManager::Instance();
    // No offer before two tab clicks have been counted.
    if (!db || db->GetAmountClickTab() < 2) return;
    MediationManager* m = MediationManager::Instance();
    Interstitials* inter = m ? m->Inter() : nullptr;
    if (!inter || !inter->_isInit) return;
    // With ads_interval at 30, a _timeInter of 29.5 stops here and 30 goes on.
    if (inter->_timeInter < static_cast<float>(QF_Data::GetIntData("ads_interval"))) return;
    SpamAdsController* cover = spamAds.Get();
    // The ad is started through the cover, so without a cover none is offered; a cover already up
    // means an offer is in progress.
    if (inter->IsReady() && cover && !cover->IsUp()) cover->ShowInter();
}

void UIManager::ShowResumeAds() {
    using namespace QuenfoldSDK;
    if (isFirstLoading || !CheckQC::CheckCondition()) return;
    DataBaseManager* db = DataBaseManager::Instance();
    // Tutorial id 2 or higher passes whatever the flag says; at 1 or lower the flag must be set.
    if (!db || (db->GetTutId() <= 1 && !db->GetCanShowResume())) return;
    MediationManager* m = MediationManager::Instance();
    // IsSkipResumeAds is a static member, so it can be read before m is checked for null.
    if (MediationManager::IsSkipResumeAds || !QF_Data::GetBoolData("resume_ads")) return;
    if (!m || m->IsShowingAds) return;
    AppOpenAdManager* aoa = AppOpenAdManager::Instance();
    if (aoa && aoa->_isDisplayed) return;
    Interstitials* inter = m->Inter();
    if (!inter || !inter->_isInit || !inter->IsReady()) return;
    // With this setting off the ad opens directly and needs no cover; with it on, the cover is
    // required. Unlike ShowSpamAds, no interval is checked on this path.
    if (!QF_Data::GetBoolData("show_loading_resume_inter")) {
        m->ShowInterstitials(true, nullptr);
        return;
    }
    SpamAdsController* cover = spamAds.Get();
    if (cover && !cover->IsUp()) cover->ShowResume();
}

void UIManager::HideSpamAds() {
    if (SpamAdsController* cover = spamAds.Get(); cover && cover->IsUp()) cover->Hide();
    // The banners come back even if the cover was not up, so calling this twice does no harm to
    // the cover.
    Guarded("UIManager: the banners", [] {
        if (auto* m = QuenfoldSDK::MediationManager::Instance()) m->ShowBanner(true);
        if (auto* b = QuenfoldSDK::AdBanner::Instance()) b->ShowCollap(true);
    });
}

bool UIManager::IsInteAdsLoadingActive() const {
    SpamAdsController* cover = spamAds.Get();
    return cover && cover->IsUp();
}

void UIManager::ShowNoAdsAvailable() {
    eng::SceneObject* notice = noAdsNotice.Get();
    if (!notice) return;
    notice->SetActive(true);
    notice->SetAsLastSibling();
    // The token ties each timer to its own showing. Shown at 0 s with token 1 and again at 0.6 s
    // with token 2, the first timer finds a mismatch at 1 s and the second hides the notice at 1.6
    // s.
    const int token = ++noAdsToken_;
    StartDelayAction(1.0f, [this, token] {
        if (token == noAdsToken_) HideNoAds();
    });
}

void UIManager::HideNoAds() {
    // Makes any pending timer stale, so one left from an earlier showing cannot cut a later one
    // short.
    ++noAdsToken_;
    if (eng::SceneObject* notice = noAdsNotice.Get()) notice->SetActive(false);
}

void UIManager::RefreshBanner() {
    Guarded("UIManager: the banner reload", [] {
        if (auto* banner = QuenfoldSDK::AdBanner::Instance()) banner->ReloadBanner();
    });
}

void UIManager::RefreshBannerByFlag() {
    Guarded("UIManager: the banner reload", [] {
        auto* banner = QuenfoldSDK::AdBanner::Instance();
        if (!banner) return;
        // The setting is read on each call, so a changed value takes effect at the next refresh.
        if (QuenfoldSDK::QF_Data::GetBoolData("show_mrec_admob")) {
            banner->ReloadNormalBanner();
        } else {
            banner->ReloadBanner();
        }
    });
}

// --- stage steps ---

bool UIManager::IsLoadingScreenShowing() const {
    // The loading screen is held outside the slots. A missing one counts as not showing, which
    // lets home appear directly.
    eng::Component* c = loadingScr.Get();
    return c && c->Owner() && c->Owner()->ActiveInHierarchy();
}

CharacterController* UIManager::Player() const {
    Stage* s = stage.Get();
    return s ? s->player.Get() : nullptr;
}

void UIManager::PlayAppearanceEffect() {
    CharacterController* doll = Player();
    if (!doll) return;
    CharacterEffect* fx = doll->_characterEffect.Get();
    // The doll's own reference comes first; the lookup covers a doll where it is empty, and its
    // result is not stored.
    if (!fx) fx = doll->GetComponent<CharacterEffect>();
    if (fx) fx->PlayEffect(EFFECT_CHARACTER::APPEARANCE);
}

}  // namespace pellavine
