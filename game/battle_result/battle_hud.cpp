/*
 * Runs the scoring display from the slide-in to the counted points. Init() resets every piece and
 * starts the slide; the left panel's arrival shows the emblem and starts the countdown, whose end
 * asks the scoring screen for the points and brings in the opponent's doll. The point counters
 * then write their running value back into that screen. Emblem, countdown badge and effect are
 * lifted out of the display to the topmost layer, so they have to be put back or destroyed from
 * here.
 */
#include "game/battle_result/battle_hud.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/tween/tween_system.h"
#include "game/battle_result/scoring_screen.h"
#include "game/core/extensions.h"
#include "game/core/guarded.h"
#include "game/data/data_base_manager.h"
#include "game/doll/character_controller.h"
#include "game/effects/double_vfx_controller.h"
#include "game/screens/ui_manager.h"
#include "game/sound/sound_manager.h"
#include "game/stage/stage.h"

namespace pellavine {

namespace {

eng::SceneObject* ObjectOf(eng::Component* c) {
    return c ? c->Owner() : nullptr;
}

void Lift(eng::SceneObject* o) {
    if (Stage* stage = Stage::Instance()) stage->SetHighestParent(o);
}

// Both ends are included, so the pose is 1, 2 or 3. Without a generator from the caller, one
// shared fallback serves all calls.
int Pose(std::mt19937* rng) {
    static std::mt19937 fallback{std::random_device{}()};
    return std::uniform_int_distribution<int>(1, 3)(rng ? *rng : fallback);
}

}  // namespace

// --- one side's points ---

void BattlePointUIController::SetPoint(int _point) {
    if (count_) StopRoutine(count_);
    count_ = {};
    // A stopped routine never reaches the line that clears this flag, so it is cleared here.
    isChanging = false;
    point = _point;
    Show();
}

void BattlePointUIController::Show() {
    if (eng::Text* t = pointTxt.Get()) t->SetText(std::to_string(point));
}

void BattlePointUIController::StartChangingPoint(bool _isPlayer, float time, int currentValue,
                                                 int endValue) {
    isPlayer = _isPlayer;
    // Stored before the active check below, so a hidden counter knows its target although no count
    // runs and its text is unchanged.
    point = endValue;
    if (count_) StopRoutine(count_);
    count_ = {};
    if (!Owner() || !Owner()->ActiveInHierarchy()) return;
    count_ = StartRoutine(PointChanging(time, currentValue, endValue));
}

void BattlePointUIController::ScaleUpText() {
    eng::SceneObject* o = ObjectOf(pointTxt.Get());
    if (!o) return;
    auto& tw = eng::Tweens();
    // A pulse already under way is dropped first, so two scales do not pull at the same text.
    tw.KillTweensOf(o);
    eng::Ref<eng::SceneObject> ref = o;
    tw.Scale(o, 2.0f, 0.25f).OnComplete([ref] {
        if (eng::SceneObject* t = ref.Get()) eng::Tweens().Scale(t, 1.0f, 0.2f);
    });
}

eng::Routine BattlePointUIController::PointChanging(float time, int currentValue, int endValue) {
    isChanging = true;
    const int k = std::abs(endValue - currentValue);
    if (k == 0) co_return;  // nothing to count; stays marked as changing
    const int step = endValue > currentValue ? 1 : -1;
    int current = currentValue;
    // Going from 0 to 40 in 2 s gives k = 40 and a wait of 0.05 s. The loop ends at 39, due at
    // 1.95 s, and the text then jumps to 40. The zero case has to leave above, as k divides here.
    const float wait = time / static_cast<float>(k);
    // Steps fall due on a schedule of `wait` each, counted from the start, so the whole count
    // takes `time` however the frames fall (a frame may carry more than one step).
    float elapsed = 0;
    int done = 0;
    // The shown field stops one short of the end: only the text jumps to it.
    while (std::abs(endValue - current) > 1) {
        co_await eng::NextFrame();
        eng::Engine* e = eng::Engine::Current();
        elapsed += e ? e->GetTime().deltaTime : wait;
        // Derived from the total elapsed time, so fractions carry over: with a wait of 0.05 s, a
        // first frame of 0.12 s makes 2 steps due, and the spare 0.02 s counts toward the third.
        const int due = static_cast<int>(elapsed / wait);
        bool moved = false;
        while (done < due && std::abs(endValue - current) > 1) {
            current += step;
            ++done;
            moved = true;
        }
        if (!moved) continue;
        if (eng::Text* t = pointTxt.Get()) t->SetText(std::to_string(current));
        if (ScoringScreen* s = scoring.Get()) {
            (isPlayer ? s->playerPoint : s->opponentPoint) = current;
            s->UpdatePlayerPointRect();
        }
    }
    if (eng::Text* t = pointTxt.Get()) t->SetText(std::to_string(point));
    isChanging = false;
    count_ = {};
    if (eng::SceneObject* o = ObjectOf(pointTxt.Get())) {
        // Replaces any pulse from ScaleUpText() still running, then settles the text at normal
        // size.
        eng::Tweens().KillTweensOf(o);
        eng::Tweens().Scale(o, 1.0f, 0.15f);
    }
}

// --- countdown ---

void CountdownOpponent::Countdown(int time, Action completedAct) {
    // The same value the routine's first tick shows, so the badge never appears with the text of
    // an earlier countdown.
    if (eng::Text* t = timeTxt.Get())
        t->SetText(Extensions::ConvertFloatToTimeString(static_cast<float>(time) - 0.1f));
    eng::SceneObject* o = Owner();
    if (!o) return;
    eng::Tweens().KillTweensOf(o);
    // Shrunk before it is activated, so the badge does not flash at full size ahead of the pop-in.
    o->transform.localScale = {0.1f, 0.1f, 0.1f};
    o->SetActive(true);
    eng::Tweens().Scale(o, 1.0f, 0.3f);
    Guarded("Countdown: a sound", [] {
        if (SoundManager* s = SoundManager::Instance()) s->PlaySound("Waiting");
    });
    if (tick_) StopRoutine(tick_);
    tick_ = StartRoutine(CountdownCorou(time, std::move(completedAct)));
}

eng::Routine CountdownOpponent::CountdownCorou(int time, Action completedAct) {
    // A time of 3 shows the strings for 2.9, 1.9 and 0.9, one second each, then "00:00". Zero or
    // less skips the wait and goes straight to the callback.
    for (int i = time; i > 0; --i) {
        if (eng::Text* t = timeTxt.Get())
            t->SetText(Extensions::ConvertFloatToTimeString(static_cast<float>(i) - 0.1f));
        co_await eng::WaitSeconds{1.0f};
    }
    if (eng::Text* t = timeTxt.Get()) t->SetText("00:00");
    // Cleared before the callback, which runs inside this routine: a new Countdown() from there
    // would otherwise stop the routine it is called from.
    tick_ = {};
    Guarded("Countdown: the end", completedAct);
    if (Owner()) Owner()->SetActive(false);
}

// --- comments ---

void CommentItem::Show(const std::string& value, const std::vector<const eng::Sprite*>& sprites) {
    if (eng::Text* t = commentTxt.Get()) t->SetText(value);
    for (size_t j = 0; j < icons.size(); ++j) {
        eng::Image* img = icons[j].Get();
        if (!img) continue;
        // Icons past the end of the sprite list get null, so a reused row keeps no picture from
        // its last showing.
        img->SetSprite(j < sprites.size() ? sprites[j] : nullptr);
    }
    static std::mt19937 fallback{std::random_device{}()};
    const int react = std::uniform_int_distribution<int>(200, 600)(rng ? *rng : fallback);
    if (eng::Text* t = reactTxt.Get()) t->SetText(std::to_string(react));
    if (Owner()) Owner()->SetActive(true);
}

void BattleCommentsController::RandomComments() {
    // The upper bound is inclusive, hence the minus one: five comments give 0 to 4. Each row draws
    // on its own, so two rows may carry the same text.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(comments.size()) - 1);
    for (eng::Ref<CommentItem>& ref : items) {
        CommentItem* item = ref.Get();
        if (!item) continue;
        const int a = pick(rng);
        // Reorders the controller's own list in place. A row takes sprites from the front, so no
        // list entry appears twice within one row.
        std::shuffle(lstSp.begin(), lstSp.end(), rng);
        item->rng = &rng;
        item->Show(comments[static_cast<size_t>(a)], lstSp);
    }
}

void BattleCommentsController::Show() {
    RandomComments();
    eng::SceneObject* l = layout.Get();
    if (Owner()) Owner()->SetActive(true);
    if (!l) return;
    eng::Tweens().KillTweensOf(l);
    // Back to the start on each showing. The column then covers 5760 units in 30 s, a steady 192
    // per second.
    l->transform.anchoredPosition = kStart;
    eng::Tweens().AnchorPos(l, kEnd, kScrollSeconds).SetEase(eng::Ease::Linear);
}

// --- the display ---

void BattleInfoUIController::Init() {
    home_ = Owner();
    UIManager* ui = UIManager::Instance();
    const float w = ui ? ui->UI_Width : 1080, h = ui ? ui->UI_Height : 1920;
    auto& tw = eng::Tweens();
    if (eng::SceneObject* l = leftRect.Get()) {
        tw.KillTweensOf(l);
        l->transform.sizeDelta = {w, h};
        // Each panel is one screen wide and waits one width outside: at 1080 the left one stands
        // at -1080 and the right one at 1080, and both slide to 0.
        l->transform.anchoredPosition = {-w, 0};
    }
    if (eng::SceneObject* r = rightRect.Get()) {
        tw.KillTweensOf(r);
        r->transform.sizeDelta = {w, h};
        r->transform.anchoredPosition = {w, 0};
    }
    if (eng::Image* light = lightImg.Get()) {
        light->color.a = 0;
        light->Owner()->SetActive(true);
    }
    DataBaseManager* db = DataBaseManager::Instance();
    if (eng::Text* t = playerNameTxt.Get()) t->SetText(db ? db->GetDisplayName() : "");
    if (eng::Text* t = opponentNameTxt.Get()) {
        t->SetText(ui ? ui->opponentName : "");
        // The plate stays hidden until the doll has grown to size in CountdownEnded().
        if (eng::SceneObject* plate = t->Owner()->Parent()) plate->SetActive(false);
    }
    if (BattlePointUIController* p = playerPoint.Get()) p->SetPoint(0);
    if (BattlePointUIController* p = opponentPoint.Get()) p->SetPoint(0);
    if (eng::SceneObject* c = ObjectOf(countdown.Get())) c->SetActive(false);
    if (eng::SceneObject* vs = ObjectOf(vsBG.Get())) {
        tw.KillTweensOf(vs);
        Lift(vs);
        // Active but at zero scale, so nothing shows until MoveUIVer2() grows it after the slide.
        vs->transform.localScale = {0, 0, 0};
        vs->SetActive(true);
    }
    if (eng::SceneObject* e = ObjectOf(emergeVfx.Get())) e->SetActive(false);
    if (Owner()) Owner()->SetActive(true);
    MoveUIVer2();
}

// Only the left panel's tween carries the sequence on. Without a left panel there is no emblem and
// no countdown, and so no CalculatePoint() from here.
void BattleInfoUIController::MoveUIVer2() {
    auto& tw = eng::Tweens();
    // The callbacks run later, when the display may be gone, so they hold a Ref and test it before
    // use.
    eng::Ref<BattleInfoUIController> self = this;
    if (eng::SceneObject* r = rightRect.Get())
        tw.AnchorPos(r, {0, 0}, kSlideSeconds).SetEase(eng::Ease::OutQuart);
    eng::SceneObject* l = leftRect.Get();
    if (!l) return;
    tw.AnchorPos(l, {0, 0}, kSlideSeconds).SetEase(eng::Ease::OutQuart).OnComplete([self] {
        BattleInfoUIController* s = self.Get();
        if (!s) return;
        if (eng::Image* light = s->lightImg.Get()) {
            eng::Ref<eng::Image> ref = light;
            // Alpha has no object property to tween here, so a getter and a setter stand in. With
            // the image gone the getter answers 1, the end value, and the setter does nothing.
            eng::Tweens().Alpha(
                light, [ref] { return ref ? ref->color.a : 1.0f; },
                [ref](float a) {
                    if (eng::Image* i = ref.Get()) i->color.a = a;
                },
                1.0f, kEmblemSeconds);
        }
        if (eng::SceneObject* vs = ObjectOf(s->vsBG.Get()))
            eng::Tweens().Scale(vs, 1.0f, kEmblemSeconds);
        s->Countdown(kCountdownSeconds, [self] {
            if (BattleInfoUIController* d = self.Get()) d->CountdownEnded();
        });
    });
}

void BattleInfoUIController::Countdown(int time, Action completedAct) {
    CountdownOpponent* c = countdown.Get();
    // Without a countdown component completedAct is dropped, not called at once.
    if (!c) return;
    Lift(c->Owner());
    eng::Ref<BattleInfoUIController> self = this;
    eng::Ref<eng::SceneObject> badge = c->Owner();
    // The caller's action runs first and the badge returns under the display after it, provided
    // the display still exists.
    c->Countdown(time, [self, badge, act = std::move(completedAct)] {
        Guarded("Battle display: the countdown's end", act);
        if (BattleInfoUIController* s = self.Get()) s->PutBack(badge.Get());
    });
}

void BattleInfoUIController::CountdownEnded() {
    if (DoubleVFXController* e = emergeVfx.Get()) {
        Lift(e->Owner());
        e->Play(nullptr, false, false);
    }
    if (ScoringScreen* s = scoring.Get()) s->CalculatePoint();
    if (eng::SceneObject* c = ObjectOf(countdown.Get())) c->SetActive(false);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    std::mt19937* r = rng;
    ui->StartDelayAction(0.25f, [r] {
        const int pose = Pose(r);
        if (UIManager* m = UIManager::Instance()) m->ChangeAnimation(pose, false, true);
        eng::log::Info("player:" + std::to_string(pose));
    });
    auto* opponent = ui->SlotAs<CharacterController>(UIKind::Opponent);
    if (!opponent) return;  // no opponent: no pose and the name plate stays hidden
    eng::SceneObject* root = opponent->Owner();
    // Climbs to the ancestor directly below the nearest canvas, so the whole branch is scaled and
    // moved, not just the doll. With no canvas above, it ends at the topmost ancestor.
    while (root && root->Parent() && !root->Parent()->GetComponent<eng::Canvas>())
        root = root->Parent();
    if (!root) return;
    Stage* stage = Stage::Instance();
    const float m = stage ? stage->GetMulPosInBattle() : 1.0f;
    root->transform.localScale = {0.1f, 0.1f, 0.1f};
    // Feet level with the player's (both layers share the stage's origin).
    root->SetLocalPosition({m * 2.1f, kOpponentY});
    // Depth is set separately because the position above carries only x and y.
    root->transform.z = -5;
    eng::Ref<CharacterController> doll = opponent;
    eng::Ref<eng::Text> name = opponentNameTxt;
    eng::Tweens().Scale(root, 0.7f, 0.25f).OnComplete([doll, name, r] {
        const int pose = Pose(r);
        if (CharacterController* d = doll.Get()) d->ChangeAnimation(pose, false, true);
        eng::log::Info("opponent:" + std::to_string(pose));
        if (eng::Text* t = name.Get())
            if (eng::SceneObject* plate = t->Owner()->Parent()) plate->SetActive(true);
    });
}

void BattleInfoUIController::StartChangingPlayerPoint(float time, int currentValue, int endValue) {
    if (BattlePointUIController* p = playerPoint.Get())
        p->StartChangingPoint(true, time, currentValue, endValue);
}

void BattleInfoUIController::StartChangingOpponentPoint(float time, int currentValue,
                                                        int endValue) {
    // The effect played at the countdown's end gives way to the opponent's count: it is hidden and
    // leaves the topmost layer.
    if (DoubleVFXController* e = emergeVfx.Get()) {
        e->Owner()->SetActive(false);
        PutBack(e->Owner());
    }
    if (BattlePointUIController* p = opponentPoint.Get())
        p->StartChangingPoint(false, time, currentValue, endValue);
}

void BattleInfoUIController::ScaleUpPointText() {
    if (BattlePointUIController* p = playerPoint.Get()) p->ScaleUpText();
    if (BattlePointUIController* p = opponentPoint.Get()) p->ScaleUpText();
}

void BattleInfoUIController::PutBack(eng::SceneObject* o) {
    // Before Init() has set home_, the current owner serves instead. A piece already directly
    // under home is left alone.
    eng::SceneObject* home = home_ ? home_.Get() : Owner();
    if (o && home && o->Parent() != home) o->SetParent(home);
}

void BattleInfoUIController::PutBackEmblem() {
    PutBack(ObjectOf(vsBG.Get()));
}

void BattleInfoUIController::OnDestroy() {
    // A piece lifted to the topmost layer is no longer our child: it would outlive the screen.
    eng::SceneObject* home = home_ ? home_.Get() : Owner();
    for (eng::SceneObject* o :
         {ObjectOf(vsBG.Get()), ObjectOf(countdown.Get()), ObjectOf(emergeVfx.Get())}) {
        if (!o || !home) continue;
        // The whole parent chain is searched, since a piece may sit deeper than a direct child.
        // One still under home goes down with the display and needs no Destroy() of its own.
        bool under = false;
        for (eng::SceneObject* p = o->Parent(); p; p = p->Parent())
            if (p == home) under = true;
        if (!under) o->Destroy();
    }
}

}  // namespace pellavine
