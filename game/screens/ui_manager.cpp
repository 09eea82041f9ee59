#include "game/screens/ui_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/screens/addressables_manager.h"
#include "game/core/delay_actions.h"
#include "game/screens/transition_ui.h"
#include "game/data/data_base_manager.h"
#include "game/data/date.h"
#include "game/doll/character_controller.h"
#include "game/doll/character_effect.h"
#include "game/doll/effect_character.h"
#include "game/services/ad_mob_banner.h"
#include "game/services/qf_data.h"

namespace {

void Guarded(const std::function<void()>& act) {
    if (!act) return;
    try {
        act();
    } catch (...) {
        // Dropped: the game goes on.
    }
}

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
    for (eng::SceneObject* p = o; p; p = p->Parent()) {
        for (const eng::SceneObject* l : layers) {
            if (l && p->Parent() == l) return p;
        }
    }
    return o;
}

void SetLayerDeep(eng::SceneObject& o, const std::string& layer) {
    o.layer = layer;
    for (const auto& ch : o.Children()) SetLayerDeep(*ch, layer);
}

}  // namespace

void UIManager::Awake() {
    QSingleton::Awake();
    BootAwake();
}

void UIManager::StartDelayAction(int frame, Action act) {
    DelayActions::Start(*this, frame, std::move(act));
}

void UIManager::StartDelayAction(float time, Action act) {
    DelayActions::Start(*this, time, std::move(act));
}

// --- slots ---

eng::Component* UIManager::Slot(UIKind kind) const {
    eng::Component* c = slots_[static_cast<int>(kind)].Get();
    if (!c || c->IsDestroyRequested() || Dying(c->Owner())) return nullptr;
    return c;
}

bool UIManager::IsShowing(UIKind kind) const {
    eng::Component* c = Slot(kind);
    return c && c->Owner() && c->Owner()->ActiveInHierarchy();
}

void UIManager::SetSlot(UIKind kind, eng::Component* component) {
    slots_[static_cast<int>(kind)] = component;
}

void UIManager::Show(UIKind kind, const UISpawnArgs& args) {
    eng::Component* c = Slot(kind);
    if (!c) return;  // a failed load: nothing to show
    eng::Engine::Current()->GetService<UIKindRegistry>().Show(kind, *c, args);
}

void UIManager::BringToTop(UIKind kind) {
    if (eng::Component* c = Slot(kind)) InstanceRoot(*c)->SetAsLastSibling();
}

// --- the table of kinds ---

void UIManager::SpawnHomeScreen() {
    AddressablesManager::Instance()->SpawnHomeScreen([this] {
        // During the first loading the end transition shows home.
        if (!IsLoadingScreenShowing()) HomeShowStep();
    });
}

void UIManager::HomeShowStep() {
    if (Stage* s = stage.Get()) s->ShowSnow();
    Show(UIKind::HomeScreen, {});
    PlayAppearanceEffect();
}

void UIManager::SpawnGameScreen(int _editArchiveId) {
    AddressablesManager::Instance()->SpawnGameScreen([this, _editArchiveId] {
        editArchiveId = _editArchiveId;
        BringToTop(UIKind::GameScreen);
        Show(UIKind::GameScreen, {});
        if (themeId <= 0) PlayAppearanceEffect();
    });
}

void UIManager::SpawnGameScreen(const std::string& tempCostumes) {
    themeId = -1;
    selectedThemeId = 0;
    AddressablesManager::Instance()->SpawnGameScreen([this, tempCostumes] {
        editArchiveId = -1;
        BringToTop(UIKind::GameScreen);
        UISpawnArgs args;
        args.text = tempCostumes;
        Show(UIKind::GameScreen, args);
        if (CharacterController* doll = Player()) doll->QuickSetItem(tempCostumes);
        PlayAppearanceEffect();
    });
}

void UIManager::SpawnSettingsPopup() {
    AddressablesManager::Instance()->SpawnSettingsPopup([this] {
        Show(UIKind::SettingsPopup, {});
        RefreshBannerByFlag();
    });
}

void UIManager::SpawnBGSelectionScreen() {
    AddressablesManager::Instance()->SpawnBGSelectionScreen([this] {
        BringToTop(UIKind::BGSelectionScreen);
        Show(UIKind::BGSelectionScreen, {});
    });
}

void UIManager::SpawnArchivesScreen() {
    AddressablesManager::Instance()->SpawnArchivesScreen(
        [this] { Show(UIKind::ArchivesScreen, {}); });
}

void UIManager::SpawnPKScreen() {
    AddressablesManager::Instance()->SpawnPKScreen([this] { Show(UIKind::PKScreen, {}); });
}

void UIManager::SpawnRandomThemeScreen() {
    // The theme-draw screen's show step is its ShowVer2.
    AddressablesManager::Instance()->SpawnRandomThemeScreen(
        [this] { Show(UIKind::RandomThemeScreen, {}); });
}

void UIManager::SpawnHintPopup(int _themeId) {
    AddressablesManager::Instance()->SpawnHintPopup([this, _themeId] {
        UISpawnArgs args;
        args.value = _themeId;
        Show(UIKind::HintPopup, args);
        RefreshBanner();
    });
}

void UIManager::SpawnDailyBonusPopup() {
    AddressablesManager::Instance()->SpawnDailyBonusPopup([this] {
        Show(UIKind::DailyBonusPopup, {});
        if (DataBaseManager* db = DataBaseManager::Instance())
            db->SetShowedDailyBosnus(Date::TodayUtc());
        RefreshBanner();
    });
}

void UIManager::SpawnLeaderBoardPopup() {
    AddressablesManager::Instance()->SpawnLeaderBoardPopup([this] {
        Show(UIKind::LeaderboardPopup, {});
        RefreshBanner();
    });
}

void UIManager::SpawnPKCompletedScreen(bool isWin) {
    AddressablesManager::Instance()->SpawnPKCompletedScreen([this, isWin] {
        UISpawnArgs args;
        args.flag = isWin;
        Show(UIKind::PKCompletedScreen, args);
        PlayAppearanceEffect();
    });
}

void UIManager::SpawnScoringScreen(int bonusPoint) {
    AddressablesManager::Instance()->SpawnScoringScreen([this, bonusPoint] {
        UISpawnArgs args;
        args.value = bonusPoint;
        Show(UIKind::ScoringScreen, args);
    });
}

void UIManager::SpawnAvatarsPopup() {
    AddressablesManager::Instance()->SpawnAvatarsPopup([this] {
        Show(UIKind::AvatarsPopup, {});
        RefreshBanner();
    });
}

void UIManager::SpawnConfirmPopup(int deleteId) {
    AddressablesManager::Instance()->SpawnConfirmPopup([this, deleteId] {
        UISpawnArgs args;
        args.value = deleteId;
        Show(UIKind::ConfirmPopup, args);
        RefreshBanner();
    });
}

void UIManager::SpawnRateView() {
    AddressablesManager::Instance()->SpawnRateView([this] {
        Show(UIKind::RateView, {});
        RefreshBanner();
    });
}

void UIManager::SpawnBuyItemPopup(int _cost, Action _completedAct) {
    AddressablesManager::Instance()->SpawnBuyItemPopup([this, _cost, _completedAct] {
        UISpawnArgs args;
        args.value = _cost;
        args.act = _completedAct;
        Show(UIKind::BuyItemPopup, args);
        RefreshBanner();
    });
}

void UIManager::SpawnDropGiftPopup(int value) {
    AddressablesManager::Instance()->SpawnDropGiftPopup([this, value] {
        UISpawnArgs args;
        args.value = value;
        Show(UIKind::DropGiftPopup, args);
        RefreshBannerByFlag();
    });
}

void UIManager::SpawnLeaderboardProgress(bool isShowNewCostumes) {
    AddressablesManager::Instance()->SpawnLeaderboardProgress([this, isShowNewCostumes] {
        UISpawnArgs args;
        args.flag = isShowNewCostumes;
        Show(UIKind::LeaderboardScreen, args);
    });
}

void UIManager::SpawnFurnitureScreen() {
    AddressablesManager::Instance()->SpawnFurnitureScreen(
        [this] { Show(UIKind::FurnitureScreen, {}); });
}

void UIManager::SpawnInsideRoomScreen(int id) {
    AddressablesManager::Instance()->SpawnInsideRoomScreen([this, id] {
        AddressablesManager::Instance()->SpawnInsideRoom(id, [this, id] {
            UISpawnArgs args;
            args.value = id;
            Show(UIKind::InsideRoom, args);  // the room's SetData(id)
            Show(UIKind::InsideRoomScreen, args);
        });
    });
}

void UIManager::SpawnInsideRoomPopup(int id) {
    AddressablesManager::Instance()->SpawnInsideRoomPopup([this, id] {
        UISpawnArgs args;
        args.value = id;
        Show(UIKind::InsideRoomPopup, args);
        RefreshBanner();
    });
}

void UIManager::SpawnOpponent() {
    AddressablesManager::Instance()->SpawnOpponent([this] {
        auto* doll = SlotAs<CharacterController>(UIKind::Opponent);
        if (!doll) return;
        eng::SceneObject* root = InstanceRoot(*doll);
        SetLayerDeep(*root, "UI");
        root->transform.localScale = {0.7f, 0.7f, 0.7f};
        root->SetActive(true);
        root->SetLocalPosition({12, -2.68f});  // world units
        root->transform.z = 0;
        eng::Ref<CharacterController> ref = doll;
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
    Guarded(act1);
    Guarded(act2);
}

void UIManager::HideTransition(Action act) {
    TransitionUI* t = transitionUI.Get();
    if (t && t->IsLoading()) {
        t->HideTransition(std::move(act));
        return;
    }
    Guarded(act);
}

// --- service calls ---

void UIManager::ShowSpamAds() {
    // Whether an interstitial shows (interval, remote switches, first loading, the cover) is
    // decided by the ad gate, which comes with the services layer; before it there is none.
}

void UIManager::HideSpamAds() {
    if (eng::SceneObject* cover = spamAdsCover.Get(); cover && cover->ActiveSelf())
        cover->SetActive(false);
    RefreshBanner();
}

void UIManager::ShowNoAdsAvailable() {
    eng::SceneObject* notice = noAdsNotice.Get();
    if (!notice) return;
    notice->SetActive(true);
    notice->SetAsLastSibling();
    const int token = ++noAdsToken_;
    StartDelayAction(1.0f, [this, token] {
        if (token == noAdsToken_) HideNoAds();
    });
}

void UIManager::HideNoAds() {
    ++noAdsToken_;
    if (eng::SceneObject* notice = noAdsNotice.Get()) notice->SetActive(false);
}

void UIManager::RefreshBanner() {
    Guarded([] {
        if (auto* banner = QuenfoldSDK::AdMobBanner::Instance()) banner->ReloadBanner();
    });
}

void UIManager::RefreshBannerByFlag() {
    Guarded([] {
        auto* banner = QuenfoldSDK::AdMobBanner::Instance();
        if (!banner) return;
        if (QuenfoldSDK::QF_Data::GetBoolData("show_mrec_admob")) {
            banner->ReloadNormalBanner();
        } else {
            banner->ReloadBanner();
        }
    });
}

// --- stage steps ---

bool UIManager::IsLoadingScreenShowing() const {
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
    if (!fx) fx = doll->GetComponent<CharacterEffect>();
    if (fx) fx->PlayEffect(EFFECT_CHARACTER::APPEARANCE);
}
