/*
 * Builds the frame the screens live in: canvases stacked by draw order, the managers under one
 * object, and the pieces of the top layer. The AddressablesManager is given the parent layers for
 * screens, popups, assets and furniture, while the UIManager holds the transition, the notice and
 * the ad cover. Callbacks for the sound and service code look up UIManager::Instance() at call
 * time, so they keep no pointer to it and answer false or do nothing when there is none.
 */
#include "game/app/shell_scene.h"

#include "engine/render/canvas.h"
#include "engine/render/draw_system.h"
#include "engine/ui/text.h"
#include "game/core/ui_tree.h"
#include "game/data/data_base_manager.h"
#include "game/doll/category_controller.h"
#include "game/screens/addressables_manager.h"
#include "game/screens/settings_popups.h"
#include "game/screens/spam_ads_controller.h"
#include "game/screens/transition_ui.h"
#include "game/screens/ui_manager.h"
#include "game/screens/ui_shapes.h"
#include "game/services/mediation_manager.h"
#include "game/services/service_hooks.h"
#include "game/sound/sound_manager.h"

namespace pellavine {

namespace {

eng::SceneObject* Layer(eng::Engine& engine, const char* name, eng::CanvasMode mode, int order) {
    eng::SceneObject* o = engine.CreateObject(name);
    auto* c = o->AddComponent<eng::Canvas>();
    c->mode = mode;
    c->sortOrder = order;
    return o;
}

// A soft pill low on the screen with the notice text.
eng::SceneObject* BuildNoAdsNotice(eng::SceneObject* top) {
    using namespace shell_art;
    eng::SceneObject* n = top->CreateChild("NoAdsNotice");
    n->transform.anchorMin = n->transform.anchorMax = {0.5f, 0.5f};
    // Both anchors are at the parent's centre, so the offset counts from there: 420 logical pixels
    // below the middle.
    n->transform.anchoredPosition = {0, -420};
    n->transform.sizeDelta = {820, 170};
    auto* g = n->AddComponent<GeneratedGraphic>();
    // The pill is generated in code, not loaded as a picture. A radius of 80 on a height of 170 is
    // 5 short of half, which makes the ends almost fully round.
    g->generator = [](int w, int h, float s) {
        PanelStyle st;
        st.top = kBlush;
        st.bottom = eng::Color::FromBytes(250, 200, 218);
        st.outline = kPlum;
        st.radius = 80;
        st.outlineWidth = 6;
        st.shadow = 16;
        return PanelPixels(w, h, s, st);
    };
    // Neither the pill nor its text takes taps, so the notice does not block what lies under it.
    g->raycastTarget = false;
    eng::SceneObject* label = ui::Fill(n, "Text");
    label->transform.sizeDelta = {-60, -30};
    label->transform.anchoredPosition = {0, 6};
    auto* t = label->AddComponent<eng::Text>();
    t->SetText("No ads available right now");
    t->fontSize = 50;
    t->color = kPlum;
    t->raycastTarget = false;
    // Starts hidden; the caller hands it to the UIManager as noAdsNotice.
    n->SetActive(false);
    return n;
}

}  // namespace

// The hooks are static, so a later call replaces the callbacks of an earlier scene. The dialog is
// the one object passed in, held as a Ref that is checked on each use.
static void WireServiceHooks(eng::Ref<NoInternetPopupController> dialog) {
    using QuenfoldSDK::ServiceHooks;
    ServiceHooks::isFirstLoading = [] {
        UIManager* ui = UIManager::Instance();
        return ui && ui->isFirstLoading;
    };
    ServiceHooks::isLoadingScreenActive = [] {
        UIManager* ui = UIManager::Instance();
        return ui && ui->IsLoadingScreenShowing();
    };
    ServiceHooks::endFirstLoading = [](bool waitMinTime) {
        if (UIManager* ui = UIManager::Instance()) ui->EndFirstLoading(waitMinTime);
    };
    ServiceHooks::isInteAdsLoadingActive = [] {
        UIManager* ui = UIManager::Instance();
        return ui && ui->IsInteAdsLoadingActive();
    };
    ServiceHooks::hideSpamAds = [] {
        if (UIManager* ui = UIManager::Instance()) ui->HideSpamAds();
    };
    ServiceHooks::showResumeAds = [] {
        if (UIManager* ui = UIManager::Instance()) ui->ShowResumeAds();
    };
    ServiceHooks::mrecPlaceActive = [] {
        UIManager* ui = UIManager::Instance();
        return ui && (ui->IsShowing(UIKind::PKCompletedScreen) ||
                      ui->IsShowing(UIKind::SettingsPopup) || ui->IsShowing(UIKind::DropGiftPopup));
    };
    // Showing also moves the dialog to the end of its siblings in the top layer, so that it comes
    // after the curtain and the notice; hiding leaves the order as it is.
    ServiceHooks::showNoInternetDialog = [dialog](bool show) {
        NoInternetPopupController* d = dialog.Get();
        if (!d || !d->Owner()) return;
        d->Owner()->SetActive(show);
        if (show) d->Owner()->SetAsLastSibling();
    };
    // An empty catalog is dropped here and does not reach Init, while the background config below
    // is passed on even when empty.
    ServiceHooks::onItemCatalog = [](const std::string& json) {
        if (!json.empty()) CategoryController::Init(json);
    };
    ServiceHooks::onBackgroundConfig = [](const std::string& json) {
        if (UIManager* ui = UIManager::Instance()) ui->BackgroundRemoteConfigHandle(json);
    };
}

ShellScene BuildShellScene(eng::Engine& engine, eng::Vec2 uiSize, int voices) {
    using eng::CanvasMode;
    namespace order = eng::draw_order;
    // The draw system, the UIManager and the transition are all given this same uiSize, so they
    // measure in one unit; a change to one must reach the others.
    engine.GetService<eng::DrawSystem>().SetLogicalSize(uiSize);

    // The + 50 sorts furniture above the asset layer, which uses kWorld itself; the order in which
    // the two are created does not decide it.
    eng::SceneObject* furniture =
        Layer(engine, "FurnitureLayer", CanvasMode::Overlay, order::kWorld + 50);
    eng::SceneObject* assets = Layer(engine, "FreeAssets", CanvasMode::World, order::kWorld);
    eng::SceneObject* screens = Layer(engine, "ScreenLayer", CanvasMode::Overlay, order::kScreens);
    eng::SceneObject* popups = Layer(engine, "PopupLayer", CanvasMode::Overlay, order::kPopups);
    eng::SceneObject* top = Layer(engine, "TopLayer", CanvasMode::Overlay, order::kTopMost);

    eng::SceneObject* managers = engine.CreateObject("Managers");
    if (!engine.FindObjectOfType<DataBaseManager>(true))
        managers->CreateChild("DataBaseManager")->AddComponent<DataBaseManager>();

    ShellScene s;
    s.addressables =
        managers->CreateChild("AddressablesManager")->AddComponent<AddressablesManager>();
    s.addressables->screenTrans = screens;
    s.addressables->popupTrans = popups;
    s.addressables->assetTrans = assets;
    s.addressables->furnitureTrans = furniture;

    s.sound = SoundManager::Create(*managers, voices);
    // The dress-up screen counts as battle only with a theme: GameScreen showing with themeId 0
    // gives false, with themeId 3 true. The other four screens count whatever the theme is.
    s.sound->isBattleShowing = [] {
        UIManager* ui = UIManager::Instance();
        return ui &&
               (ui->IsShowing(UIKind::RandomThemeScreen) || ui->IsShowing(UIKind::PKScreen) ||
                ui->IsShowing(UIKind::ScoringScreen) || ui->IsShowing(UIKind::PKCompletedScreen) ||
                (ui->IsShowing(UIKind::GameScreen) && ui->themeId > 0));
    };

    // Created first under the top layer, so the notice built further down comes after it among the
    // siblings.
    eng::SceneObject* curtain = top->CreateChild("Transition");
    s.transition = curtain->AddComponent<TransitionUI>();
    s.transition->contentRect = curtain;

    s.ui = managers->CreateChild("UIManager")->AddComponent<UIManager>();
    s.ui->UI_Width = uiSize.x;
    s.ui->UI_Height = uiSize.y;
    s.ui->transitionUI = s.transition;
    s.ui->noAdsNotice = BuildNoAdsNotice(top);

    s.ui->spamAds = BuildSpamAdsCover(*top);
    eng::Ref<NoInternetPopupController> dialog = BuildNoInternetDialog(*top);

    QuenfoldSDK::MediationManager::onNoAdsAvailable = [] {
        if (UIManager* ui = UIManager::Instance()) ui->ShowNoAdsAvailable();
    };
    WireServiceHooks(dialog);

    s.transition->MultiScreen(uiSize.x, uiSize.y);
    s.transition->BuildLook();
    return s;
}

}  // namespace pellavine
