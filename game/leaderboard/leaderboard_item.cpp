/*
 * Drives one ladder cell: its locked, claimable or claimed look, its two halves of the progress
 * bar, and the unlock effect. Init clears what the previous step left, picks a look from the
 * user's hearts and the saved claim, then lets SetProgress fill the bars or start the effect. The
 * effect runs through tweens and routines that wait for the screen's isShowUnlockEffectCompleted
 * flag and end in the claimable look. The coin button then saves the claim and pays out, and the
 * try button leaves for the game screen. BuildLeaderboardCell makes the objects it works on.
 */
#include "game/leaderboard/leaderboard_item.h"

#include <cmath>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "game/core/guarded.h"
#include "game/core/ui_tree.h"
#include "game/data/data_base_manager.h"
#include "game/effects/particle_looks.h"
#include "game/effects/single_vfx_controller.h"
#include "game/leaderboard/leaderboard_progress.h"
#include "game/leaderboard/leaderboard_rules.h"
#include "game/leaderboard/text_outline.h"
#include "game/screens/addressables_manager.h"
#include "game/screens/ui_kind.h"
#include "game/screens/ui_manager.h"
#include "game/stage/stage.h"

namespace pellavine {

namespace {

const eng::Sprite* Art(const std::string& name) {
    return ui::LoadArt(name, "Leaderboard");
}

// Passes null through, so the SetActive helpers can be called for parts a cell does not have.
eng::SceneObject* ObjectOf(eng::Component* c) {
    return c ? c->Owner() : nullptr;
}

void SetActive(eng::Component* c, bool on) {
    if (eng::SceneObject* o = ObjectOf(c)) o->SetActive(on);
}

void SetActive(const eng::Ref<eng::SceneObject>& r, bool on) {
    if (eng::SceneObject* o = r.Get()) o->SetActive(on);
}

// A fill bar's amount through the tween system.
eng::Tween& FillTo(eng::Image* bar, float value, float seconds) {
    // The bar is both the tween's target and a Ref in its callbacks: KillTweensOf(bar) can stop
    // the fill, and a destroyed bar is skipped.
    eng::Ref<eng::Image> ref = bar;
    return eng::Tweens().To(
        bar, [ref] { return ref ? ref->fillAmount : 0.0f; },
        [ref](float v) {
            if (eng::Image* b = ref.Get()) b->fillAmount = v;
        },
        value, seconds);
}

}  // namespace

void LeaderboardItem::Awake() {
    Wire();
}

void LeaderboardItem::Wire() {
    // Waits until both buttons are set and leaves wired_ false until then, so the call from Init
    // can finish what Awake could not.
    if (wired_ || !coinBtn || !tryBtn) return;
    wired_ = true;
    coinToken_ = coinBtn->onClick.Add([this] { OnClickCoinBtn(); });
    tryToken_ = tryBtn->onClick.Add([this] { OnClickTryBtn(); });
}

void LeaderboardItem::OnDestroy() {
    if (eng::Button* b = coinBtn.Get()) b->onClick.Remove(coinToken_);
    if (eng::Button* b = tryBtn.Get()) b->onClick.Remove(tryToken_);
}

void LeaderboardItem::ShowBar(eng::Image* bar, float value) {
    if (!bar) return;
    // A fill still running would overwrite the value set here on its next step.
    eng::Tweens().KillTweensOf(bar);
    bar->fillAmount = value;
    bar->Owner()->SetActive(true);
}

void LeaderboardItem::StopRoutines() {
    // The handles are cleared as well, so a later check does not take a stopped routine for a
    // running one.
    for (eng::RoutineHandle* h : {&slide_, &coinPlay_, &coinStop_, &topSlide_}) {
        if (*h) StopRoutine(*h);
        *h = {};
    }
}

// Called again each time the list reuses the cell, so state that a look or an effect can change
// has to be reset here before the new step is shown.
void LeaderboardItem::Init(const LeaderboardData& data) {
    Wire();
    myData = data;
    // Routines of the looks need a live cell: a recycled one may still be inactive here.
    if (Owner()) Owner()->SetActive(true);
    // Without this, a delay started for the previous step could end later and give this one the
    // claimable look.
    StopRoutines();
    if (SingleVFXController* v = heartVfx.Get()) v->Stop();
    if (SingleVFXController* v = coinVfx.Get()) v->Stop();
    auto& tw = eng::Tweens();
    for (eng::Object* o :
         {static_cast<eng::Object*>(topSlider.Get()), static_cast<eng::Object*>(botSlider.Get()),
          static_cast<eng::Object*>(ObjectOf(heartIcon.Get())),
          static_cast<eng::Object*>(ObjectOf(heartTxt.Get())),
          static_cast<eng::Object*>(content.Get())}) {
        // Also stops an unlock fill on the bars, a heart pop and a slide that belong to the
        // previous step.
        if (o) tw.KillTweensOf(o);
    }
    SetActive(fakeIcon, false);
    // A pop that was killed halfway leaves the heart and its number larger than 1.
    for (eng::SceneObject* o : {content.Get(), ObjectOf(heartIcon.Get()), ObjectOf(heartTxt.Get())})
        if (o) o->transform.localScale = {1, 1, 1};
    // OnClickTryBtn turns the button off, and a reused cell would keep it that way.
    if (eng::Button* b = tryBtn.Get()) b->interactable = true;

    if (eng::Text* t = heartTxt.Get()) t->SetText(std::to_string(data.heart));
    if (eng::Text* t = coinTxt.Get()) t->SetText(std::to_string(data.coin));
    // Both halves start hidden, and SetProgress shows just those this step needs.
    SetActive(topSlider.Get(), false);
    SetActive(botSlider.Get(), false);

    DataBaseManager* db = DataBaseManager::Instance();
    const int h = db ? db->GetUserHeart() : 0;
    // Reaching the threshold exactly is enough. For a step of 50 hearts, 49 is locked, while 50 is
    // claimed or claimable depending on the saved flag. Without a database the count is 0 and
    // nothing can be claimed.
    if (h < data.heart) {
        SetLockedUI();
    } else if (db && db->GetUnlockedLeaderboard(data.id)) {
        SetClaimedUI();
    } else {
        SetCanClaimUI();
    }
    if (Owner()) Owner()->SetActive(true);
    // Runs after the look is chosen, because UnlockEffect puts the locked look back on the step it
    // animates.
    SetProgress();
}

// Kept apart from the three looks because the unlock effect switches the heart alone while the
// rest of the cell is still locked. The number moves and grows with the icon, so size and offset
// belong together.
void LeaderboardItem::SetHeartLook(bool unlocked) {
    if (eng::Image* icon = heartIcon.Get()) {
        icon->SetSprite(unlocked ? unlockedHeart : lockedHeart);
        const float s = unlocked ? 137.0f : 102.0f;
        icon->Owner()->transform.sizeDelta = {s, s};
    }
    if (eng::Text* t = heartTxt.Get()) {
        t->fontSize = unlocked ? 52 : 45;
        t->Owner()->transform.anchoredPosition = unlocked ? eng::Vec2{0, -48} : eng::Vec2{0, -38};
    }
    if (TextOutline* o = heartTxtOutline.Get())
        o->SetColor(unlocked ? kUnlockedOutline : kLockedOutline);
}

void LeaderboardItem::SetLockedUI() {
    look_ = Look::Locked;
    if (eng::Image* s = slot.Get()) s->SetSprite(lockedSlot);
    if (eng::Image* c = charImg.Get())
        c->SetSprite(Art("CharsLocked/" + std::to_string(myData.id)));
    if (eng::Button* b = coinBtn.Get()) {
        b->Owner()->SetActive(true);
        // The coin button stays in view to show the reward but takes no taps.
        b->interactable = false;
        if (auto* img = b->Owner()->GetComponent<eng::Image>()) img->SetSprite(lockedCoin);
    }
    SetActive(lightGO, false);
    SetActive(tryBtn.Get(), false);
    SetHeartLook(false);
    SetActive(claimGO, false);
    SetActive(itemsCurtain.Get(), false);
    SetActive(lockGO, true);
    if (SingleVFXController* v = coinVfx.Get()) v->Stop();
}

void LeaderboardItem::SetCanClaimUI() {
    look_ = Look::CanClaim;
    if (eng::Image* s = slot.Get()) s->SetSprite(unlockedSlot);
    const std::string id = std::to_string(myData.id);
    if (eng::Image* c = charImg.Get()) c->SetSprite(Art("CharsUnlocked/" + id));
    if (eng::Button* b = coinBtn.Get()) {
        b->Owner()->SetActive(true);
        b->interactable = true;
        if (auto* img = b->Owner()->GetComponent<eng::Image>()) img->SetSprite(unlockedCoin);
    }
    SetActive(lightGO, true);
    SetActive(tryBtn.Get(), false);
    SetHeartLook(true);
    SetActive(claimGO, false);
    SetActive(lockGO, false);
    if (eng::Image* c = itemsCurtain.Get()) {
        c->SetSprite(Art("ItemsCurtain/" + id));
        c->Owner()->SetActive(true);
    }
    // Ends a wait that is still pending, so a second call does not leave two routines to start the
    // glitter.
    if (coinPlay_) StopRoutine(coinPlay_);
    coinPlay_ = StartRoutine(DelayPlayCoinVfx());
}

void LeaderboardItem::SetClaimedUI() {
    look_ = Look::Claimed;
    if (eng::Image* s = slot.Get()) s->SetSprite(unlockedSlot);
    const std::string id = std::to_string(myData.id);
    if (eng::Image* c = charImg.Get()) c->SetSprite(Art("CharsUnlocked/" + id));
    // The coin and try buttons share one place in the cell, so one must be hidden whenever the
    // other shows.
    SetActive(coinBtn.Get(), false);
    SetActive(tryBtn.Get(), true);
    SetHeartLook(true);
    SetActive(claimGO, true);
    SetActive(lockGO, false);
    if (eng::Image* c = itemsCurtain.Get()) {
        c->SetSprite(Art("ItemsCurtain/" + id));
        c->Owner()->SetActive(true);
    }
    // A glitter still waiting for the screen's flag would otherwise start on a step that is
    // already claimed.
    if (coinPlay_) StopRoutine(coinPlay_);
    coinPlay_ = {};
    if (SingleVFXController* v = coinVfx.Get()) v->Stop();
}

void LeaderboardItem::SetProgress() {
    SetActive(fakeIcon, false);
    if (eng::SceneObject* c = content.Get()) c->transform.anchoredPosition = {0, 0};
    DataBaseManager* db = DataBaseManager::Instance();
    if (!db) return;
    const std::vector<LeaderboardData>& steps = db->lstLeaderboard;
    const int h = db->GetUserHeart();
    // This index follows the database's order, lowest step first, and not the reversed order of
    // the list. A step that is not in the database gets no bars.
    const int c = StepIndexOf(steps, myData.id);
    if (c < 0) return;
    const LadderPosition p = FindPosition(steps, h);
    const CellBars bars = BarsForCell(steps, c, h);
    LeaderboardProgress* s = screen.Get();
    // The effect plays on the step the user has reached, and only while the screen has a
    // leaderboardId of 0 or more. In the other cases the bars are set at once to the values from
    // BarsForCell.
    if (c == p.reached && s && s->leaderboardId >= 0) {
        UnlockEffect(p.exact, p.reached, h);
        CheckFakeIcon(p.reached);
    } else {
        if (bars.bottom) ShowBar(botSlider.Get(), bars.bottomValue);
        if (bars.top) ShowBar(topSlider.Get(), bars.topValue);
        if (bars.marker) CheckFakeIcon(c);
    }
    if (s && s->isEffect && content) {
        // The content waits at kSlideFrom until its turn. The delay grows with bars.distance, so a
        // cell at distance 2 waits twice DELAY_TIME and the cells arrive one after another.
        content->transform.anchoredPosition = {kSlideFrom, 0};
        slide_ = StartRoutine(TransitionCorou(DELAY_TIME * static_cast<float>(bars.distance)));
    }
}

void LeaderboardItem::CheckFakeIcon(int myIndex) {
    DataBaseManager* db = DataBaseManager::Instance();
    if (!db || !fakeIcon) return;
    const auto& steps = db->lstLeaderboard;
    // The label shows the threshold of the step after this one. With five steps, index 3 shows the
    // hearts of index 4, and index 4 has no next goal, so its marker is hidden.
    if (myIndex >= 0 && myIndex + 1 < static_cast<int>(steps.size())) {
        if (eng::Text* t = fakeValueTxt.Get()) t->SetText(std::to_string(steps[myIndex + 1].heart));
        fakeIcon->SetActive(true);
    } else {
        fakeIcon->SetActive(false);
    }
}

// Replays the moment of unlocking. The cell goes back to the locked look with its lower bar at
// kUnlockStartBar, and the bar fills to 1 after kUnlockDelay. Then the heart changes and pops, the
// upper bar starts if hearts are left over, and after kCanClaimAfter the cell becomes claimable.
void LeaderboardItem::UnlockEffect(bool isTrueValue, int myIndex, int userHeart) {
    ShowBar(botSlider.Get(), kUnlockStartBar);
    SetLockedUI();
    eng::Image* bar = botSlider.Get();
    if (!bar) return;
    // The cell may be destroyed before the delayed fill ends, so the callback looks it up again.
    eng::Ref<LeaderboardItem> self = this;
    FillTo(bar, 1, kBarFill)
        .SetDelay(kUnlockDelay)
        .OnComplete([self, isTrueValue, myIndex, userHeart] {
            LeaderboardItem* item = self.Get();
            if (!item) return;
            item->SetHeartLook(true);
            auto& tw = eng::Tweens();
            for (eng::SceneObject* o :
                 {ObjectOf(item->heartIcon.Get()), ObjectOf(item->heartTxt.Get())}) {
                if (!o) continue;
                eng::Ref<eng::SceneObject> ref = o;
                // The shrink is chained to the end of the growth, so the two do not pull on the
                // scale at the same time. Icon and number each get their own pair and move
                // together.
                tw.Scale(o, kHeartPop, kHeartGrow).OnComplete([ref] {
                    if (eng::SceneObject* x = ref.Get()) eng::Tweens().Scale(x, 1.0f, kHeartShrink);
                });
            }
            // With hearts exactly on the threshold there is no progress toward the next step, so
            // the upper bar stays hidden. Otherwise it is shown empty now and filled by
            // DelayShowTopSlide.
            if (!isTrueValue) {
                DataBaseManager* db = DataBaseManager::Instance();
                const float target = db ? TopBarValue(db->lstLeaderboard, myIndex, userHeart) : 0;
                ShowBar(item->topSlider.Get(), 0);
                item->topSlide_ = item->StartRoutine(item->DelayShowTopSlide(target));
                if (item->coinPlay_) item->StopRoutine(item->coinPlay_);
                item->coinPlay_ = item->StartRoutine(item->DelayPlayCoinVfx());
            }
            if (SingleVFXController* v = item->heartVfx.Get()) v->Play(nullptr, false);
            // The claimable look comes last, so the coin button cannot be tapped before the effect
            // has played.
            item->coinStop_ = item->StartRoutine(item->DelayStopCoinVfx(kCanClaimAfter));
        });
}

eng::Routine LeaderboardItem::TransitionCorou(float time) {
    eng::SceneObject* c = content.Get();
    if (!c) co_return;
    // Stops an earlier slide, which would pull the content away from its starting place during the
    // wait.
    eng::Tweens().KillTweensOf(c);
    c->transform.anchoredPosition = {kSlideFrom, 0};
    co_await eng::WaitSeconds{time};
    // Looked up again after the wait, since the content may be gone by then.
    if (eng::SceneObject* o = content.Get())
        eng::Tweens().AnchorPos(o, {0, 0}, kSlideSeconds).SetEase(eng::Ease::OutBack);
}

eng::Routine LeaderboardItem::DelayPlayCoinVfx() {
    // Holds the glitter back until the screen reports its unlock effect as done. Without a screen
    // there is nothing to wait for and it starts straight away.
    co_await eng::WaitUntil{[this] {
        LeaderboardProgress* s = screen.Get();
        return !s || s->isShowUnlockEffectCompleted;
    }};
    if (SingleVFXController* v = coinVfx.Get()) v->Play(nullptr, true);
    coinPlay_ = {};
}

eng::Routine LeaderboardItem::DelayStopCoinVfx(float time) {
    co_await eng::WaitSeconds{time};
    // Cleared before the look changes, so the handle no longer points to a routine that is about
    // to end.
    coinStop_ = {};
    SetCanClaimUI();
    if (SingleVFXController* v = coinVfx.Get()) v->Stop();
}

eng::Routine LeaderboardItem::DelayShowTopSlide(float targetValue) {
    // Waits for the screen first and then for kTopBarWait more, so the upper bar starts after the
    // lower one has finished.
    co_await eng::WaitUntil{[this] {
        LeaderboardProgress* s = screen.Get();
        return !s || s->isShowUnlockEffectCompleted;
    }};
    co_await eng::WaitSeconds{kTopBarWait};
    if (eng::Image* bar = topSlider.Get()) FillTo(bar, targetValue, kBarFill);
    topSlide_ = {};
}

void LeaderboardItem::OnClickCoinBtn() {
    Guarded("Leaderboard: the coin button", [this] {
        eng::Button* b = coinBtn.Get();
        // The button is checked here too, because it is turned off below as soon as a claim
        // begins; a second tap then ends at this line.
        if (!b || !b->interactable) return;
        DataBaseManager* db = DataBaseManager::Instance();
        // The saved flag is the real guard against paying twice, whatever the cell shows.
        if (!db || db->GetUnlockedLeaderboard(myData.id)) return;
        b->interactable = false;
        db->SetUnlockedLeaderboard(myData.id);  // before the flight: leaving now loses nothing
        eng::Ref<LeaderboardItem> self = this;
        auto claimed = [self] {
            if (LeaderboardItem* item = self.Get()) item->SetClaimedUI();
        };
        // The screen gets the amount, the light as an object of this cell, and the step that
        // switches to the claimed look. Without a screen the coins are added here and the look
        // changes at once.
        if (LeaderboardProgress* s = screen.Get()) {
            s->RewardCoin(myData.coin, lightGO.Get(), claimed);
        } else {
            db->SetMoney(db->GetMoney() + myData.coin);
            claimed();
        }
    });
}

void LeaderboardItem::OnClickTryBtn() {
    Guarded("Leaderboard: the try button", [this] {
        UIManager* ui = UIManager::Instance();
        if (!ui || !ui->HasScreen(UIKind::GameScreen, "Leaderboard")) return;
        // A second tap during the transition would start another one. Init turns the button on
        // again when the cell is reused.
        if (eng::Button* b = tryBtn.Get()) b->interactable = false;
        // Copied out of the cell, because the callback releases the screens and must not depend on
        // this item still being there.
        const std::string costume = myData.fullItems;
        ui->ShowTransition(
            [costume] {
                UIManager* m = UIManager::Instance();
                if (!m) return;
                if (AddressablesManager* a = AddressablesManager::Instance()) a->ReleaseAllScreen();
                m->SetDefaultDropGift();  // the gift-drop counters start over
                m->SpawnGameScreen(costume);
            },
            [] {
                if (UIManager* m = UIManager::Instance()) m->SetHomeBG();
            },
            LeaderboardProgress::kCoverSeconds);
    });
}

// --- the cell template ---

namespace {

// Names carry their folder here, since a cell uses art from both "Leaderboard/" and "Home/". A
// null name passes a null sprite, for pictures that are set per step.
eng::Image* Picture(eng::SceneObject* parent, const char* name, const char* art, eng::Vec2 pos,
                    eng::Vec2 size, eng::Color fallback) {
    return ui::Picture(parent, name, art ? Art(art) : nullptr, pos, size, fallback);
}

eng::Image* Bar(eng::SceneObject* parent, const char* name, eng::Vec2 pos, eng::Vec2 size) {
    eng::Image* img = Picture(parent, name, "Leaderboard/BarFill", pos, size,
                              eng::Color::FromBytes(255, 120, 170));
    // Filled from the bottom up: an amount of 0.25 shows the lowest quarter. The bar stays hidden
    // until ShowBar gives it a value.
    img->type = eng::Image::Type::Filled;
    img->fillOrigin = eng::Image::FillOrigin::Bottom;
    img->fillAmount = 0;
    img->Owner()->SetActive(false);
    return img;
}

eng::ParticleSystem* Particles(eng::SceneObject* parent, const char* name, uint32_t seed) {
    return ui::Particles(parent, name, seed, false);
}

}  // namespace

eng::SceneObject* BuildLeaderboardCell(eng::SceneObject& parent) {
    const eng::Color plum = eng::Color::FromBytes(110, 48, 92);
    eng::SceneObject* cell = parent.CreateChild("Cell");
    // Stays hidden until LeaderboardItem::Init activates it with a step's data.
    cell->SetActive(false);
    // The height has to match LeaderboardEnhancedScroller::kCellSize, or the bar would break or
    // overlap between cells.
    cell->transform.sizeDelta = {1080, 450};
    // The slide moves this child, while the cell itself keeps the place the list gave it.
    eng::SceneObject* content = ui::Child(cell, "Content", {0, 0}, {1080, 450});

    // The bar runs through every cell at the same x: a track, the two fills, the heart.
    constexpr float kBarX = -405;
    // At 452 px the track reaches 1 px past each end of the 450 px cell, so the tracks of
    // neighbouring cells join without a gap.
    Picture(content, "Track", "Leaderboard/BarTrack", {kBarX, 0}, {34, 452},
            eng::Color::FromBytes(255, 230, 240));
    // The halves meet at the heart: this one spans -226 to 0 and the upper one 0 to 226. Each can
    // therefore fill on its own, up to the step and beyond it.
    eng::Image* bot = Bar(content, "BottomBar", {kBarX, -113}, {20, 226});
    eng::Image* top = Bar(content, "TopBar", {kBarX, 113}, {20, 226});

    // The step's frame, picture, items and buttons.
    eng::Image* slot = Picture(content, "Slot", "Leaderboard/SlotLocked", {85, 0}, {820, 410},
                               eng::Color::FromBytes(255, 249, 246));
    slot->type = eng::Image::Type::Sliced;
    eng::SceneObject* s = slot->Owner();
    eng::Image* charImg =
        Picture(s, "Character", nullptr, {-240, 0}, {300, 396}, eng::Color::White());
    charImg->preserveAspect = true;
    eng::Image* curtain = Picture(s, "Items", nullptr, {150, 52}, {460, 230}, eng::Color::White());
    curtain->preserveAspect = true;
    // The locked look keeps the items hidden, and the other two looks load the picture for the
    // step's id.
    curtain->Owner()->SetActive(false);

    eng::Image* lock = Picture(s, "Lock", "Leaderboard/Lock", {150, 62}, {110, 130},
                               eng::Color::FromBytes(190, 180, 210));
    ui::Label(lock->Owner(), "Hint", "Collect hearts to meet her", {0, -104}, {440, 50}, 30,
              eng::Color::FromBytes(120, 104, 150));

    // Made before the coin button at the same position, so the glow lies behind it.
    eng::Image* light = Picture(s, "Light", "Leaderboard/CoinLight", {250, -130}, {300, 150},
                                eng::Color::FromBytes(255, 240, 160, 120));
    light->Owner()->SetActive(false);
    eng::Image* coinFace = Picture(s, "Coin", "Leaderboard/CoinButton", {250, -130}, {230, 92},
                                   eng::Color::FromBytes(255, 200, 80));
    coinFace->raycastTarget = true;
    auto* coinBtn = coinFace->Owner()->AddComponent<eng::Button>();
    Picture(coinFace->Owner(), "Icon", "Home/IconCoin", {-64, 0}, {64, 64},
            eng::Color::FromBytes(255, 210, 60));
    eng::Text* coinTxt = ui::Label(coinFace->Owner(), "Value", "0", {28, 0}, {130, 70}, 44, plum);

    // Takes the same place and size as the coin button, which it replaces once the step is
    // claimed.
    eng::Image* tryFace = Picture(s, "Try", "Leaderboard/TryButton", {250, -130}, {230, 92},
                                  eng::Color::FromBytes(186, 150, 230));
    tryFace->raycastTarget = true;
    auto* tryBtn = tryFace->Owner()->AddComponent<eng::Button>();
    ui::Label(tryFace->Owner(), "Label", "Try on", {0, 2}, {210, 70}, 42, eng::Color::White());
    tryFace->Owner()->SetActive(false);

    eng::Image* claimed = Picture(s, "Claimed", "Leaderboard/Claimed", {30, -130}, {180, 84},
                                  eng::Color::FromBytes(120, 200, 140));
    claimed->Owner()->SetActive(false);

    // The heart on the bar, with its threshold.
    eng::SceneObject* heart = ui::Child(content, "Heart", {kBarX, 0}, {140, 140});
    // Size, font size and offset here are those of the locked heart in SetHeartLook; change both
    // places together.
    eng::Image* heartIcon = Picture(heart, "Icon", "Leaderboard/HeartLocked", {0, 0}, {102, 102},
                                    eng::Color::FromBytes(200, 200, 200));
    eng::Text* heartTxt =
        ui::Label(heart, "Value", "0", {0, -38}, {220, 64}, 45, eng::Color::White());
    auto* outline = heart->AddComponent<TextOutline>();
    // Built from the finished label, so the number must exist first.
    outline->Build(*heartTxt, 3);

    // The next goal, above the reached step's heart.
    eng::Image* fake = Picture(content, "NextGoal", "Leaderboard/NextGoal", {kBarX + 20, 196},
                               {170, 58}, eng::Color::FromBytes(255, 249, 246));
    // The marker around this number is centred at 196 and 58 px high, so its top edge meets the
    // cell's edge at 225.
    eng::Text* fakeTxt = ui::Label(fake->Owner(), "Value", "0", {18, 0}, {120, 50}, 34, plum);
    Picture(fake->Owner(), "Heart", "Home/IconHeart", {-58, 0}, {40, 37},
            eng::Color::FromBytes(240, 90, 130));
    fake->Owner()->SetActive(false);

    // Particle effects: a burst on the heart, a glitter loop around a coin to claim.
    eng::Engine* e = eng::Engine::Current();
    // Without a current engine the sprite is null, and both effects are set up without it.
    const eng::Sprite* sparkle =
        e ? e->GetService<eng::AssetStore>().LoadSprite("UI/sparkle") : nullptr;
    eng::SceneObject* heartFxObj = ui::Child(heart, "HeartVfx", {0, 0}, {0, 0});
    eng::ParticleSystem* heartPs = Particles(heartFxObj, "Burst", 31);
    particles::SparkleBurst(*heartPs, sparkle);
    auto* heartVfx = heartFxObj->AddComponent<SingleVFXController>();
    heartVfx->ps = heartPs;
    // Placed on the coin button, as a child of the slot, so it moves with the cell's content.
    eng::SceneObject* coinFxObj = ui::Child(s, "CoinVfx", {250, -130}, {0, 0});
    eng::ParticleSystem* coinPs = Particles(coinFxObj, "Glitter", 37);
    particles::SparkleBurst(*coinPs, sparkle);
    auto* coinVfx = coinFxObj->AddComponent<SingleVFXController>();
    coinVfx->ps = coinPs;

    // The component comes before its fields, so Awake may find no buttons; Init wires them once
    // they are set.
    auto* item = cell->AddComponent<LeaderboardItem>();
    item->slot = slot;
    item->charImg = charImg;
    // The sprites of both states are kept on the item, so a change of look needs no lookup.
    // Character and item pictures differ by step and are loaded by id when the look is set.
    item->lockedSlot = Art("Leaderboard/SlotLocked");
    item->unlockedSlot = Art("Leaderboard/SlotUnlocked");
    item->lockedCoin = Art("Leaderboard/CoinButtonLocked");
    item->unlockedCoin = Art("Leaderboard/CoinButton");
    item->lockedHeart = Art("Leaderboard/HeartLocked");
    item->unlockedHeart = Art("Leaderboard/HeartUnlocked");
    item->claimGO = claimed->Owner();
    item->lockGO = lock->Owner();
    item->lightGO = light->Owner();
    item->coinBtn = coinBtn;
    item->tryBtn = tryBtn;
    item->itemsCurtain = curtain;
    item->heartTxt = heartTxt;
    item->coinTxt = coinTxt;
    item->heartIcon = heartIcon;
    item->heartTxtOutline = outline;
    item->topSlider = top;
    item->botSlider = bot;
    item->content = content;
    item->fakeIcon = fake->Owner();
    item->fakeValueTxt = fakeTxt;
    item->heartVfx = heartVfx;
    item->coinVfx = coinVfx;
    return cell;
}

}  // namespace pellavine
