/*
 * Shows the first loading screen, fills its bar and hands over to home. Show resets the clocks,
 * picks an outfit for the doll and starts home loading, while Update advances the clocks and eases
 * the bar. EndFirstLoading, called from outside or by the fallback countdown, leads to
 * DelayToHide, which starts the curtain transition; CoveredStep then swaps the loading pictures
 * for the home stage. The hideStarted_ flag lets the end run once for each Show. The screen is two
 * root objects, one behind the doll and one in front, which have to be shown and hidden together.
 */
#include "game/app/loading_screen.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/loading_text.h"
#include "game/core/delay_actions.h"
#include "game/core/guarded.h"
#include "game/core/ui_tree.h"
#include "game/screens/addressables_manager.h"
#include "game/screens/ui_kind.h"
#include "game/screens/ui_manager.h"
#include "game/stage/stage.h"
#include "platform/network.h"

namespace pellavine {

namespace {

constexpr float kBarWidth = 736, kBarHeight = 40;  // the progress fill at full, logical px

}  // namespace

// EndFirstLoading relies on this to ignore calls made while the screen is hidden.
bool LoadingScreen::IsShowing() const {
    return Owner() && Owner()->ActiveInHierarchy();
}

void LoadingScreen::Show() {
    UIManager* ui = UIManager::Instance();
    Stage* stage = Stage::Instance();
    // Stays true until CoveredStep clears it.
    if (ui) ui->isFirstLoading = true;
    if (stage) stage->HidePlayer();
    countTimeShow = 0;
    // Without this reset, a second Show would sit at full progress and EndFirstLoading would
    // ignore every call.
    hideStarted_ = false;
    shownProgress_ = 0;
    if (Owner()) Owner()->SetActive(true);
    if (eng::SceneObject* f = front.Get()) f->SetActive(true);

    std::string outfit;
    if (stage) {
        const std::vector<std::string> lines = stage->DefaultItemLines();
        // Skipped for an empty list, where size() - 1 would wrap around. The outfit then stays
        // empty, and DressDollNextFrame just places the doll.
        if (!lines.empty()) {
            std::uniform_int_distribution<size_t> pick(0, lines.size() - 1);
            outfit = lines[pick(stage->StageRandom())];
        }
    }
    eng::log::Info("Loading: ready-made outfit " +
                   (outfit.empty() ? std::string("(none)") : outfit));
    StartRoutine(DressDollNextFrame(std::move(outfit)));

    // A value above 0 arms the fallback in Update, which ends the loading if nobody else does.
    countTimeHide = kFallbackTime;
    // Home loads behind the loading screen; the end transition shows it.
    if (ui) ui->SpawnHomeScreen();
}

// The outfit is taken by value so that the routine owns it across the wait. The stage is looked up
// again afterwards rather than kept from the frame before. Dressing comes before placing, so the
// doll leaves its parked spot already in the new outfit.
eng::Routine LoadingScreen::DressDollNextFrame(std::string outfit) {
    co_await eng::NextFrame();
    Stage* stage = Stage::Instance();
    if (!stage) co_return;
    if (!outfit.empty()) stage->QuickSetItem(outfit);
    stage->SetPlayerPosInFirstLoading();
}

// The front part is a root object of its own, so hiding the owner alone would leave the title and
// the bar on screen.
void LoadingScreen::Hide() {
    if (eng::SceneObject* f = front.Get()) f->SetActive(false);
    if (Owner()) Owner()->SetActive(false);
}

// Inactive objects are included because CoveredStep calls Hide first, which turns both parts off.
// The screen must not be drawn again after this.
void LoadingScreen::ReleasePictures() {
    eng::Engine* e = eng::Engine::Current();
    auto* assets = e ? e->FindService<eng::AssetStore>() : nullptr;
    if (!assets) return;
    std::vector<eng::Image*> images;
    if (Owner()) Owner()->GetComponentsInChildren(images, /*includeInactive=*/true);
    if (eng::SceneObject* f = front.Get()) f->GetComponentsInChildren(images, true);
    for (eng::Image* img : images) {
        if (const eng::Sprite* sp = img->GetSprite()) assets->ReleasePicture(sp);
    }
}

void LoadingScreen::Update() {
    eng::Engine* e = eng::Engine::Current();
    // Both clocks stand still while the network is unreachable, so offline time counts neither
    // towards the fallback nor towards the minimum time. The bar's target also stops rising.
    if (e && plat::Network::IsReachable()) {
        const float dt = e->GetTime().deltaTime;
        // 0 means disarmed: the normal end sets it to 0 so that the fallback does not fire
        // afterwards.
        if (countTimeHide > 0) {
            countTimeHide -= dt;
            if (countTimeHide < 0) EndFirstLoading(false);  // nobody ended it: the fallback
        }
        countTimeShow += dt;
    }
    if (eng::Image* fill = progressFill.Get(); fill && fill->Owner()) {
        // Eases towards the target so the bar glides rather than jumps.
        shownProgress_ += (Progress() - shownProgress_) * 0.12f;
        // The width runs from 40 to 736, so an empty bar is still a full round cap: at 0.5 it is
        // 40 + 696 * 0.5 = 388. The easing above takes 12% of the remaining distance per frame, so
        // from 0 towards 1 it goes 0.12, then about 0.23.
        fill->Owner()->transform.sizeDelta.x =
            kBarHeight + (kBarWidth - kBarHeight) * shownProgress_;
    }
}

// An estimate from the time shown, not a measure of what has loaded. It rises quickly and then
// flattens, about 0.57 after 3 seconds and 0.86 after 9, and does not pass 0.9 until the end has
// started, when it jumps to 1.
float LoadingScreen::Progress() const {
    if (hideStarted_) return 1;
    return 0.9f * (1 - std::exp(-countTimeShow / 3.0f));
}

// May be called repeatedly. With waitMinTime a single waiting routine is started and later calls
// join it; without it the end comes at once, even when a wait is already running.
void LoadingScreen::EndFirstLoading(bool waitMinTime) {
    if (!IsShowing() || hideStarted_) return;
    if (waitMinTime) {
        if (!waitMin_) waitMin_ = StartRoutine(WaitMinTimeThenHide());
        return;
    }
    // The waiting routine is cancelled so that it does not end the screen a second time. Clearing
    // the handle lets a later Show start a new wait.
    StopRoutine(waitMin_);
    waitMin_ = {};
    countTimeHide = 0;
    DelayToHide();
}

// Waits on countTimeShow rather than a fixed delay, so time already spent on screen counts. The
// fallback countdown keeps running meanwhile and can end the wait early.
eng::Routine LoadingScreen::WaitMinTimeThenHide() {
    co_await eng::WaitUntil{[this] { return countTimeShow >= MINIMUM_LOAD_TIME; }};
    waitMin_ = {};
    countTimeHide = 0;
    DelayToHide();
}

void LoadingScreen::DelayToHide() {
    if (hideStarted_) return;
    // Set before the transition starts, so a call arriving during it returns above. It also sends
    // the bar to its full width.
    hideStarted_ = true;
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        eng::log::Warn("Loading: no screen manager; the loading screen stays");
        return;
    }
    // The callback runs later, when this screen may be gone, so it goes through a reference and
    // checks it instead of capturing `this`.
    eng::Ref<LoadingScreen> self = this;
    Guarded("Loading: the end transition", [&] {
        ui->ShowTransition([] { eng::log::Info(kActOneLog); },
                           [self] {
                               if (LoadingScreen* s = self.Get()) s->CoveredStep();
                           },
                           kCoverTime);
    });
}

// Runs as the second callback of the transition, with the curtain closed, so the swap of
// background, doll and pictures is not seen.
void LoadingScreen::CoveredStep() {
    Guarded("Loading: the covered step", [this] {
        eng::log::Info(kActTwoLog);
        Hide();
        // Not drawn again: its backdrop (a screen of pixels) goes before home's pictures and the
        // doll's new outfit come, not a few frames after them.
        ReleasePictures();
        UIManager* ui = UIManager::Instance();
        Stage* stage = Stage::Instance();
        if (stage) {
            stage->SetHomeBG();
            stage->SetPlayerPosInHome();
            stage->ShuffleItemAtHome();
        }
        if (!ui) return;
        // Cleared before home is shown below, so code that reads it there finds the first loading
        // over.
        ui->isFirstLoading = false;
        // The loading screen's pictures, and the stage's still layers once drawn into their
        // picture, are not drawn again: freed a few frames on (what is drawn then stays).
        DelayActions::Start(*ui, 3, [] {
            if (AddressablesManager* am = AddressablesManager::Instance()) am->ReleaseMemory();
        });
        // Two ways on: a home screen that is ready is shown now and brings its own entrance, while
        // for one still loading the snow and the appearance effect are started here.
        if (ui->IsAlive(UIKind::HomeScreen)) {
            ui->SpawnHomeScreen();  // alive: shown at once (snow, home, the doll's entrance)
            return;
        }
        if (stage) stage->ShowSnow();
        ui->PlayAppearanceEffect();
        // A home screen that is still loading uncovers when it shows. A build without one
        // opens the curtain on the stage.
        eng::Engine* e = eng::Engine::Current();
        if (e && !e->GetService<UIKindRegistry>().Registered(UIKind::HomeScreen))
            ui->HideTransition(nullptr);
    });
}

// --- the look ---

namespace {

// Each root has its own canvas, so its sort order alone decides whether it lies behind or in front
// of the doll.
eng::SceneObject* Root(eng::Engine& engine, const char* name, int order) {
    eng::SceneObject* o = engine.CreateObject(name);
    auto* c = o->AddComponent<eng::Canvas>();
    c->mode = eng::CanvasMode::Overlay;
    c->sortOrder = order;
    return o;
}

// A missing picture is made fully transparent, so its place stays empty instead of showing a plain
// rectangle. The picture takes no touches.
eng::Image* Picture(eng::SceneObject* parent, const char* name, const eng::Sprite* sprite,
                    eng::Vec2 pos, eng::Vec2 size) {
    eng::SceneObject* o = parent->CreateChild(name);
    o->transform.anchoredPosition = pos;
    o->transform.sizeDelta = size;
    auto* img = o->AddComponent<eng::Image>();
    img->SetSprite(sprite);
    img->raycastTarget = false;
    if (!sprite) img->color = eng::Color::Clear();
    return img;
}

}  // namespace

// Builds both parts and returns the screen hidden; Show turns it on. The component sits on the
// back part, which makes that its owner, and reaches the front one through `front`.
LoadingScreen* BuildLoadingScreen(eng::Engine& engine, eng::Vec2 ui) {
    namespace order = eng::draw_order;
    auto& assets = engine.GetService<eng::AssetStore>();
    const eng::Color plum = eng::Color::FromBytes(122, 62, 112);

    // Behind the doll (over the stage background, under the doll's camera).
    eng::SceneObject* back =
        Root(engine, "LoadingScreen", (order::kStageBackground + order::kWorld) / 2);
    const eng::Sprite* bgSp = assets.LoadSprite("Loading/LoadingBg");
    if (!bgSp) eng::log::Warn("Loading: no picture Loading/LoadingBg");
    // Covers the logical UI without squashing the 9:16 picture.
    float k = 1;
    // The larger ratio covers both sides: a 1080 x 1920 picture on a 1080 x 2400 UI gets 1.25 and
    // becomes 1350 x 2400.
    if (bgSp && bgSp->Width() > 0 && bgSp->Height() > 0)
        k = std::max(ui.x / bgSp->Width(), ui.y / bgSp->Height());
    eng::Image* bg = Picture(back, "Backdrop", bgSp, {0, 0},
                             bgSp ? eng::Vec2{bgSp->Width() * k, bgSp->Height() * k} : ui);
    // Replaces the transparent colour that Picture set, using the same colour BuildFirstScene
    // clears to.
    if (!bgSp) bg->color = eng::Color::FromBytes(246, 222, 236);

    // Above the doll, under the curtain.
    eng::SceneObject* front = Root(engine, "LoadingScreenFront", order::kPopups + 50);
    // Positions count from the centre: on a 1920 px high UI the edges are at 960 and -960, which
    // puts the title at 790 and the bar at -710.
    const float top = ui.y / 2, bottom = -ui.y / 2;
    const eng::Sprite* titleSp = assets.LoadSprite("Loading/Title");
    if (!titleSp) eng::log::Warn("Loading: no picture Loading/Title");
    eng::Image* title = Picture(front, "Title", titleSp, {0, top - 170}, {640, 220});
    ui::Label(title->Owner(), "Name", "Pellavine", {0, 8}, {480, 110}, 84, eng::Color::White());

    const eng::Sprite* trackSp = assets.LoadSprite("Loading/BarTrack");
    const eng::Sprite* fillSp = assets.LoadSprite("Loading/BarFill");
    if (!trackSp || !fillSp) eng::log::Warn("Loading: no picture Loading/BarTrack or BarFill");
    Picture(front, "BarTrack", trackSp, {0, bottom + 250}, {760, 64})->type =
        eng::Image::Type::Sliced;
    // The fill grows from the left edge of the track with round ends at every width.
    eng::Image* fill =
        Picture(front, "BarFill", fillSp, {-kBarWidth / 2, bottom + 250}, {kBarHeight, kBarHeight});
    fill->type = eng::Image::Type::Sliced;
    // With the pivot on the left side, x = -368 is the bar's left edge, and the width set in
    // Update moves just the right end. A centred pivot would make it grow both ways.
    fill->Owner()->transform.pivot = {0, 0.5f};

    eng::Text* caption =
        ui::Label(front, "LoadingText", "LOADING", {0, bottom + 340}, {600, 90}, 60, plum);
    auto* anim = caption->Owner()->AddComponent<LoadingText>();
    anim->loadingTxt = caption;

    auto* screen = back->AddComponent<LoadingScreen>();
    screen->front = front;
    screen->progressFill = fill;
    back->SetActive(false);
    front->SetActive(false);
    return screen;
}

}  // namespace pellavine
