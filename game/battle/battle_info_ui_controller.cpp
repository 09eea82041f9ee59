/*
 * Runs the battle display as a chain of callbacks. Init resets the parts and calls MoveUIVer2,
 * whose left slide starts the countdown when it ends; AfterCountdown then plays the effect, asks
 * for the points and brings in the opponent's doll. The emblem, the badge and the effect are lent
 * to the stage's top layer on the way, so they may sit outside the display's own tree. Callbacks
 * hold Refs and check them again, since a part may be gone by the time a tween or the countdown
 * ends.
 */
#include "game/battle/battle_info_ui_controller.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/battle_point_ui_controller.h"
#include "game/battle/countdown_opponent.h"
#include "game/core/guarded.h"
#include "game/data/data_base_manager.h"
#include "game/doll/character_controller.h"
#include "game/effects/double_vfx_controller.h"
#include "game/screens/addressables_manager.h"
#include "game/screens/ui_manager.h"
#include "game/stage/stage.h"

namespace pellavine {

namespace {

eng::SceneObject* ObjectOf(eng::Component* c) {
    return c ? c->Owner() : nullptr;
}

void ToTop(eng::SceneObject* o) {
    if (Stage* s = Stage::Instance()) s->SetHighestParent(o);
}

// The opponent's instance root: the child of the asset layer it was spawned under.
eng::SceneObject* OpponentRoot(CharacterController& doll) {
    AddressablesManager* am = AddressablesManager::Instance();
    eng::SceneObject* layer = am ? am->assetTrans.Get() : nullptr;
    eng::SceneObject* o = doll.Owner();
    // Climbs from the doll until the parent is the asset layer. With no manager, no layer, or a
    // doll that is not under it, the doll's own object is returned instead.
    for (eng::SceneObject* p = o; p; p = p->Parent())
        if (layer && p->Parent() == layer) return p;
    return o;
}

}  // namespace

// Brings the display back to its starting state, so it can run again for another battle. The parts
// are reset before the owner is activated, and the slide starts last.
void BattleInfoUIController::Init() {
    UIManager* ui = UIManager::Instance();
    const eng::Vec2 size = ui ? eng::Vec2{ui->UI_Width, ui->UI_Height} : eng::Vec2{1080, 1920};
    auto& tw = eng::Tweens();
    // Each side waits one screen width out: at a width of 1080 the left starts at x = -1080 and
    // the right at 1080, and both then slide to 0.
    for (auto [o, x] : {std::pair{leftRect.Get(), -size.x}, std::pair{rightRect.Get(), size.x}}) {
        if (!o) continue;
        tw.KillTweensOf(o);
        o->transform.anchorMin = o->transform.anchorMax = {0.5f, 0.5f};
        o->transform.sizeDelta = size;
        o->transform.anchoredPosition = {x, 0};
    }
    if (eng::Image* l = lightImg.Get()) {
        // Made transparent but left active, so the fade in MoveUIVer2 only has to raise the alpha.
        l->color.a = 0;
        if (l->Owner()) l->Owner()->SetActive(true);
    }
    DataBaseManager* db = DataBaseManager::Instance();
    if (eng::Text* t = playerNameTxt.Get(); t && db) t->SetText(db->GetDisplayName());
    if (eng::Text* t = opponentNameTxt.Get()) {
        if (ui) t->SetText(ui->opponentName);
        // The plate is the name text's parent. It stays hidden until the opponent's doll has grown
        // in at the end of AfterCountdown.
        if (eng::SceneObject* plate = t->Owner() ? t->Owner()->Parent() : nullptr)
            plate->SetActive(false);
    }
    if (BattlePointUIController* p = playerPoint.Get()) p->SetPoint(0);
    if (BattlePointUIController* p = opponentPoint.Get()) p->SetPoint(0);
    if (eng::SceneObject* c = ObjectOf(countdown.Get())) c->SetActive(false);
    if (eng::SceneObject* vs = ObjectOf(vsBG.Get())) {
        ToTop(vs);
        tw.KillTweensOf(vs);
        // The emblem is active but has no size until MoveUIVer2 grows it to 1; a tween left from
        // an earlier run is killed first so it cannot undo this.
        vs->transform.localScale = {0, 0, 0};
        vs->SetActive(true);
    }
    if (eng::SceneObject* fx = ObjectOf(emergeVfx.Get())) fx->SetActive(false);
    if (Owner()) Owner()->SetActive(true);
    MoveUIVer2();
}

// Slides both sides in over the same time. Only the left slide has a completion, so the glow, the
// emblem's growth and the countdown all depend on leftRect being there.
void BattleInfoUIController::MoveUIVer2() {
    auto& tw = eng::Tweens();
    eng::Ref<BattleInfoUIController> self = this;
    if (eng::SceneObject* o = leftRect.Get()) {
        tw.AnchorPos(o, {0, 0}, kSlideSeconds).SetEase(eng::Ease::OutQuart).OnComplete([self] {
            BattleInfoUIController* s = self.Get();
            if (!s) return;
            if (eng::Image* l = s->lightImg.Get()) {
                eng::Ref<eng::Image> li = l;
                eng::Tweens().Alpha(
                    l->Owner(), [li] { return li.Get() ? li->color.a : 0.0f; },
                    [li](float a) {
                        if (eng::Image* i = li.Get()) i->color.a = a;
                    },
                    1, kGlowSeconds);
            }
            if (eng::SceneObject* vs = ObjectOf(s->vsBG.Get()))
                eng::Tweens().Scale(vs, 1.0f, kGlowSeconds);
            s->Countdown(kCountdownSeconds, [self] {
                if (BattleInfoUIController* c = self.Get()) c->AfterCountdown();
            });
        });
    }
    if (eng::SceneObject* o = rightRect.Get())
        tw.AnchorPos(o, {0, 0}, kSlideSeconds).SetEase(eng::Ease::OutQuart);
}

void BattleInfoUIController::Countdown(int time, Action completedAct) {
    CountdownOpponent* c = countdown.Get();
    // With no badge to count on, the completion runs at once, so the battle still reaches the
    // point calculation.
    if (!c || !c->Owner()) {
        Guarded("Battle display: the countdown's completion", completedAct);
        return;
    }
    // Read before ToTop, which may give the badge another parent; this is where it returns after
    // the count.
    eng::SceneObject* home = c->Owner()->Parent();
    ToTop(c->Owner());
    eng::Ref<eng::SceneObject> back = home;
    eng::Ref<CountdownOpponent> ref = c;
    // The completion comes first, so AfterCountdown hides the badge before it is moved back under
    // its old parent.
    c->Countdown(time, [completedAct, back, ref] {
        Guarded("Battle display: the countdown's completion", completedAct);
        CountdownOpponent* b = ref.Get();
        eng::SceneObject* parent = back.Get();
        if (b && b->Owner() && parent) b->Owner()->SetParent(parent);
    });
}

// The effect, the points and the badge come first because they do not need the UIManager; without
// one the sequence ends there and no doll poses.
void BattleInfoUIController::AfterCountdown() {
    if (DoubleVFXController* fx = emergeVfx.Get()) {
        ToTop(fx->Owner());
        fx->Play(nullptr, false, false);
    }
    Guarded("Battle display: the point calculation", calculatePoint);
    if (eng::SceneObject* c = ObjectOf(countdown.Get())) c->SetActive(false);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    std::uniform_int_distribution<int> pose(1, kPoseCount);
    const int r = pose(rng_);
    // The pose is drawn now but struck 0.25 s later, so the manager is looked up again inside the
    // callback. The opponent's pose is a separate draw and may be the same one.
    ui->StartDelayAction(kPoseDelay, [r] {
        if (UIManager* m = UIManager::Instance()) m->ChangeAnimation(r, false, true);
        eng::log::Info("player:" + std::to_string(r));
    });
    auto* doll = ui->SlotAs<CharacterController>(UIKind::Opponent);
    if (!doll) return;  // no opponent doll: no pose, and its name plate stays hidden
    eng::SceneObject* root = OpponentRoot(*doll);
    // The stage's factor changes only the sideways position: at 1 the doll stands at x = 2.1, at
    // 0.5 it would stand at 1.05.
    const float m = ui->stage ? ui->stage->GetMulPosInBattle() : 1.0f;
    root->transform.localScale = {0.1f, 0.1f, 0.1f};
    root->SetLocalPosition({m * 2.1f, -2.68f});
    root->transform.z = -5;
    const int r2 = pose(rng_);
    eng::Ref<CharacterController> dref = doll;
    eng::Ref<BattleInfoUIController> self = this;
    // Grows the doll from a tenth to 0.7 of full scale; its pose and its name plate wait until
    // that is done.
    eng::Tweens().Scale(root, 0.7f, kOpponentGrow).OnComplete([dref, self, r2] {
        if (CharacterController* d = dref.Get()) d->ChangeAnimation(r2, false, true);
        eng::log::Info("opponent:" + std::to_string(r2));
        BattleInfoUIController* s = self.Get();
        eng::Text* t = s ? s->opponentNameTxt.Get() : nullptr;
        if (eng::SceneObject* plate = t && t->Owner() ? t->Owner()->Parent() : nullptr)
            plate->SetActive(true);
    });
}

void BattleInfoUIController::StartChangingPlayerPoint(float time, int currentValue, int endValue) {
    if (BattlePointUIController* p = playerPoint.Get())
        p->StartChangingPoint(true, time, currentValue, endValue);
}

// Also puts the effect away: it is switched off and taken back from the top layer to the display
// before the opponent's count starts.
void BattleInfoUIController::StartChangingOpponentPoint(float time, int currentValue,
                                                        int endValue) {
    if (DoubleVFXController* fx = emergeVfx.Get()) {
        if (fx->Owner()) {
            fx->Owner()->SetActive(false);
            if (Owner()) fx->Owner()->SetParent(Owner());
        }
    }
    if (BattlePointUIController* p = opponentPoint.Get())
        p->StartChangingPoint(false, time, currentValue, endValue);
}

void BattleInfoUIController::ScaleUpPointText() {
    if (BattlePointUIController* p = playerPoint.Get()) p->ScaleUpText();
    if (BattlePointUIController* p = opponentPoint.Get()) p->ScaleUpText();
}

void BattleInfoUIController::OnDestroy() {
    // Lent to the top layer, they would outlive the display otherwise.
    for (eng::Component* c :
         {static_cast<eng::Component*>(vsBG.Get()), static_cast<eng::Component*>(emergeVfx.Get()),
          static_cast<eng::Component*>(countdown.Get())}) {
        eng::SceneObject* o = ObjectOf(c);
        if (!o || !Owner()) continue;
        bool under = false;
        // A part with the owner among its ancestors goes down with the display, so only one that
        // is still lent elsewhere is destroyed by hand.
        for (eng::SceneObject* p = o; p; p = p->Parent()) under = under || p == Owner();
        if (!under) o->Destroy();
    }
}

}  // namespace pellavine
