/*
 * Runs the judging of a battle from first layout to verdict. Show resets the screen and hooks its
 * callbacks into the battle display, which calls CalculatePoint. That fixes both scores at once
 * and starts the Judge routine, which only plays towards them: marks fly, counters run, the
 * judge's card explains the player's total, and the higher score picks the result screen. Marks
 * run their own delayed routines and tweens, and only the left ones trigger bursts. The effects
 * layer is lifted to the stage meanwhile, so Verdict or OnDestroy has to deal with it.
 */
#include "game/battle_result/scoring_screen.h"

#include <numeric>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "game/battle/battle_comments_controller.h"
#include "game/battle/battle_info_ui_controller.h"
#include "game/battle/battle_point_ui_controller.h"
#include "game/battle_result/battle_rules.h"
#include "game/core/guarded.h"
#include "game/effects/double_vfx_controller.h"
#include "game/effects/single_vfx_controller.h"
#include "game/screens/ui_manager.h"
#include "game/services/ad_banner.h"
#include "game/sound/sound_manager.h"
#include "game/stage/stage.h"

namespace pellavine {

namespace {

// Passes null through, so callers can test the component and its object in a single check.
eng::SceneObject* ObjectOf(eng::Component* c) {
    return c ? c->Owner() : nullptr;
}

}  // namespace

// --- one grading mark ---

void GradingVFXMovement::Init(eng::Vec2 _start, eng::Vec2 _end, float duration, float angle,
                              float bonusDelay, Action act) {
    // Restarts the mark from any state: the old tweens and both routines go first, or an earlier
    // flight would keep moving the rectangle or fire its action in the new one.
    eng::SceneObject* r = myRect.Get();
    if (!r || !Owner()) return;
    eng::Tweens().KillTweensOf(r);
    if (fly_) StopRoutine(fly_);
    if (act_) StopRoutine(act_);
    fly_ = act_ = {};
    r->transform.anchoredPosition = {_start.x, _start.y - kLift};
    r->transform.localEulerAngles = {0, 0, 0};
    r->SetActive(true);
    Owner()->SetActive(true);
    if (SingleVFXController* v = myVfx.Get()) v->Play(nullptr, true);
    // Flight and action count from the same delay. With bonusDelay 1 and duration 1, the mark
    // leaves at 2.5 s, the action comes at 3.35 s and the mark lands at 3.5 s.
    const float d = bonusDelay + kWaitBase;
    fly_ = StartRoutine(Fly({_end.x, _end.y + kLift}, duration, angle, d));
    if (act) act_ = StartRoutine(Call(d + duration - kActEarly, std::move(act)));
}

eng::Routine GradingVFXMovement::Fly(eng::Vec2 end, float duration, float angle, float delay) {
    co_await eng::WaitSeconds{delay};
    eng::SceneObject* r = myRect.Get();
    if (!r) co_return;
    // The tween outlives this routine, so its completion holds a Ref and checks it instead of
    // using a bare this.
    eng::Ref<GradingVFXMovement> self = this;
    eng::Tweens().RotateZ(r, angle, duration);
    eng::Tweens().AnchorPos(r, end, duration).OnComplete([self] {
        if (GradingVFXMovement* m = self.Get()) m->DelayToHide();
    });
    // The routine ends here; with the handle cleared, DelayToHide and Init find nothing to stop
    // and can store a new one.
    fly_ = {};
}

eng::Routine GradingVFXMovement::Call(float delay, Action act) {
    co_await eng::WaitSeconds{delay};
    // Cleared before the action runs, so an action that calls Init again would not stop the
    // routine it is running in.
    act_ = {};
    Guarded("Grading: a mark's action", act);
}

void GradingVFXMovement::DelayToHide() {
    if (!Owner() || !Owner()->ActiveInHierarchy()) return;
    if (fly_) StopRoutine(fly_);
    // The mark is passed as a parameter, which the coroutine keeps in its frame. A capture would
    // live in the temporary lambda, which is gone before the wait ends.
    fly_ = StartRoutine([](GradingVFXMovement* m) -> eng::Routine {
        co_await eng::WaitSeconds{kHideAfter};
        m->fly_ = {};
        m->Hide();
    }(this));
}

void GradingVFXMovement::Hide() {
    if (SingleVFXController* v = myVfx.Get()) v->Stop();
    // Only the moving rectangle is switched off. The owner stays active because the routines run
    // on it.
    if (eng::SceneObject* r = myRect.Get()) r->SetActive(false);
}

// --- the judge's card ---

void JudgeCard::Fill(int userPoint, int bonus) {
    // Lists the look's items only when their points add up to the bonus exactly; otherwise a
    // single line carries the whole bonus. A zero bonus with no items leaves just the base line.
    UIManager* ui = UIManager::Instance();
    // The card's lines are put together where the last card's were.
    thread_local std::vector<std::string> texts;
    texts.clear();
    static const std::vector<BonusLine> kNone;
    const std::vector<BonusLine>& items = ui ? ui->bonusBreakdown : kNone;
    const int named = std::accumulate(items.begin(), items.end(), 0,
                                      [](int s, const BonusLine& l) { return s + l.points; });
    if (named == bonus) {
        for (const BonusLine& l : items)
            texts.push_back("+" + std::to_string(l.points) + " " + l.itemName);
    } else {
        // The card explains the score; it never invents items the bonus does not cover.
        if (!items.empty())
            eng::log::Warn("Scoring: the look's item list adds up to " + std::to_string(named) +
                           ", not its bonus " + std::to_string(bonus));
        if (bonus != 0) texts.push_back("+" + std::to_string(bonus) + " Look bonus");
    }
    // The base is what remains without the look: a score of 87 with a bonus of 20 reads "Base 67".
    if (eng::Text* t = baseTxt.Get()) t->SetText("Base " + std::to_string(userPoint - bonus));
    const size_t shown = std::min(texts.size(), lines.size());
    if (texts.size() > lines.size()) {
        // Too many items for the card: the last line sums the rest.
        int rest = 0;
        // Starts at the item whose row is given up for the sum. With four rows and items worth 10,
        // 5, 5, 3, 2 and 1, the first three keep their rows and the fourth reads "+6 more".
        for (size_t i = lines.size() - 1; i < items.size(); ++i) rest += items[i].points;
        texts[lines.size() - 1] = "+" + std::to_string(rest) + " more";
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        eng::Text* t = lines[i].Get();
        if (!t) continue;
        // Rows beyond the texts are switched off, or a shorter card would still show rows of the
        // one before.
        t->Owner()->SetActive(i < shown);
        if (i < shown) t->SetText(texts[i]);
    }
    if (eng::SceneObject* p = panel.Get()) {
        p->SetActive(true);
        p->transform.localScale = {0.2f, 0.2f, 1};
        eng::Tweens().KillTweensOf(p);
        eng::Tweens().Scale(p, 1.0f, 0.3f).SetEase(eng::Ease::OutBack);
    }
    if (Owner()) Owner()->SetActive(true);
}

void JudgeCard::Hide() {
    if (eng::SceneObject* p = panel.Get()) p->SetActive(false);
}

std::vector<std::string> JudgeCard::Lines() const {
    std::vector<std::string> out;
    if (const eng::Text* t = baseTxt.Get()) out.push_back(t->GetText());
    // Reads each row's own switch, not the panel's, so the texts can still be read after Hide.
    for (const eng::Ref<eng::Text>& r : lines)
        if (const eng::Text* t = r.Get(); t && t->Owner()->ActiveSelf())
            out.push_back(t->GetText());
    return out;
}

// --- the screen ---

void ScoringScreen::Show(int bonusPoint) {
    bonusPlayerPoint = bonusPoint;
    playerPoint = opponentPoint = 0;
    gradingBursts = 0;
    // A verdict still pending from an earlier showing must not end this one.
    if (judge_) StopRoutine(judge_);
    judge_ = {};
    UIManager* ui = UIManager::Instance();
    if (Owner()) Owner()->SetActive(true);  // routines need a live screen
    if (BattleInfoUIController* hud = battleInfo.Get()) {
        eng::Ref<ScoringScreen> self = this;
        // The callbacks are set before the display's Init, so they are in place for whatever it
        // starts.
        hud->calculatePoint = [self] {
            if (ScoringScreen* s = self.Get()) s->CalculatePoint();
        };
        // Each step of a count lands in this screen's field of its side and moves the bar.
        auto step = [self](bool isPlayer, int value) {
            ScoringScreen* s = self.Get();
            if (!s) return;
            (isPlayer ? s->playerPoint : s->opponentPoint) = value;
            s->UpdatePlayerPointRect();
        };
        if (BattlePointUIController* p = hud->playerPoint.Get()) p->onStep = step;
        if (BattlePointUIController* p = hud->opponentPoint.Get()) p->onStep = step;
        hud->Init();
    }
    const float w = ui ? ui->UI_Width : 1080, h = ui ? ui->UI_Height : 1920;
    // On a 1920-high layout this gives 341.76 + 170 = 511.76. The panel hangs from its bottom
    // edge, so y = -561.76 leaves its top 50 below the screen until CalculatePoint slides it to 0.
    commectsHei = h * 0.178f + 170;
    if (eng::SceneObject* c = commentsRect.Get()) {
        eng::Tweens().KillTweensOf(c);
        c->transform.sizeDelta = {w, commectsHei};
        c->transform.anchoredPosition = {0, -50 - commectsHei};
        c->SetActive(true);
    }
    if (eng::SceneObject* bar = playerPointRect.Get())
        bar->transform.sizeDelta = {maxBarWid * 0.5f, kBarHeight};
    if (eng::SceneObject* e = ObjectOf(emojiVfx.Get())) e->SetActive(false);
    for (auto* side : {&leftGrading, &rightGrading})
        for (eng::Ref<GradingVFXMovement>& m : *side)
            if (GradingVFXMovement* g = m.Get()) g->Hide();
    if (JudgeCard* card = judgeCard.Get()) card->Hide();
    if (Stage* stage = Stage::Instance()) {
        stage->SetPlayerPosInScoring();
        // The dolls are drawn in front of the screens: the marks and bursts fly above them.
        stage->SetHighestParent(effectsRect.Get());
    }
    if (ui && !ui->IsAlive(UIKind::Opponent)) ui->SpawnOpponent();
    if (eng::SceneObject* v = ObjectOf(leftGradingVFX.Get())) v->SetActive(false);
    if (eng::SceneObject* v = ObjectOf(rightGradingVFX.Get())) v->SetActive(false);
    Guarded("Scoring: the banner reload", [] {
        if (auto* banner = QuenfoldSDK::AdBanner::Instance()) banner->ReloadBanner();
    });
}

int ScoringScreen::RandomOpponentPoint() {
    // The qualifier is needed: a plain RandomOpponentPoint would find this member and not the free
    // function.
    return pellavine::RandomOpponentPoint(rng);
}

void ScoringScreen::CalculatePoint() {
    const BattleScores s = JudgeBattle(rng, bonusPlayerPoint);
    if (BattleCommentsController* c = comments.Get()) c->Show();
    if (SingleVFXController* e = emojiVfx.Get()) e->Play(nullptr, true);
    if (eng::SceneObject* c = commentsRect.Get()) {
        eng::Tweens().KillTweensOf(c);
        eng::Tweens().AnchorPos(c, {0, 0}, kPanelSlide);
    }
    // Only one Judge may be pending; a second call replaces the first, so there is one verdict.
    if (judge_) StopRoutine(judge_);
    judge_ = StartRoutine(Judge(s.user, s.opponent));
}

eng::Routine ScoringScreen::Judge(int userPoint, int opPoint) {
    co_await eng::WaitSeconds{kGradingAt};
    GradingEffect(1);
    // The constants are times from the routine's start, so each wait is a difference: 2.49 s here.
    // The first mark's action comes at 0.51 + 1.5 + 1 - 0.15 = 2.86 s, just before the count.
    co_await eng::WaitSeconds{kCountAt - kGradingAt};
    if (BattleInfoUIController* hud = battleInfo.Get()) {
        hud->StartChangingPlayerPoint(kCountSeconds, 0, userPoint);
        hud->StartChangingOpponentPoint(kCountSeconds, 0, opPoint);
    }
    if (JudgeCard* card = judgeCard.Get()) card->Fill(userPoint, bonusPlayerPoint);
    // The counts run from 3.0 to 6.25 s, which leaves 2.75 s to read the result and the card.
    co_await eng::WaitSeconds{kVerdictAt - kCountAt};
    judge_ = {};
    // Equal scores go to the opponent.
    if (userPoint > opPoint)
        PlayerWin();
    else
        OpponentWin();
}

// Converts through world space because the effects layer may sit under another parent than the
// spot. The scratch rectangle is centred on the spot, then carried back into the layer, where its
// anchored position is the answer. A missing object gives the layer's origin.
eng::Vec2 ScoringScreen::InEffects(eng::SceneObject* spot) {
    eng::SceneObject* temp = tempRect.Get();
    eng::SceneObject* effects = effectsRect.Get();
    if (!spot || !temp || !effects) return {};
    temp->SetParent(spot);
    temp->transform.anchorMin = temp->transform.anchorMax = {0.5f, 0.5f};
    temp->transform.anchoredPosition = {0, 0};
    const eng::Vec2 world = temp->WorldPosition();
    temp->SetParent(effects);
    temp->SetWorldPosition(world);
    return temp->transform.anchoredPosition;
}

void ScoringScreen::GradingEffect(float duration) {
    eng::Ref<ScoringScreen> self = this;
    const eng::Vec2 leftEnd = InEffects(leftPointRect.Get());
    for (size_t j = 0; j < leftGrading.size() && j < leftGradingParent.size(); ++j) {
        GradingVFXMovement* m = leftGrading[j].Get();
        if (!m) continue;
        const eng::Vec2 start = InEffects(leftGradingParent[j].Get());
        // The index is the extra delay in seconds, so marks leave one by one. The turn alternates,
        // and the right side mirrors the left.
        m->Init(start, leftEnd, duration, j % 2 == 0 ? -180.0f : 180.0f, static_cast<float>(j),
                [self] {
                    if (ScoringScreen* s = self.Get()) s->PlayGradingVFX();
                });
    }
    const eng::Vec2 rightEnd = InEffects(rightPointRect.Get());
    for (size_t j = 0; j < rightGrading.size() && j < rightGradingParent.size(); ++j) {
        GradingVFXMovement* m = rightGrading[j].Get();
        if (!m) continue;
        const eng::Vec2 start = InEffects(rightGradingParent[j].Get());
        m->Init(start, rightEnd, duration, j % 2 == 0 ? 180.0f : -180.0f, static_cast<float>(j),
                nullptr);
    }
}

void ScoringScreen::PlayGradingVFX() {
    // Runs once per left mark but plays both sides' bursts, since the marks land in pairs.
    ++gradingBursts;
    Guarded("Scoring: a sound", [] {
        if (SoundManager* s = SoundManager::Instance()) s->PlaySound("Grading");
    });
    for (DoubleVFXController* v : {leftGradingVFX.Get(), rightGradingVFX.Get()}) {
        if (!v) continue;
        v->Owner()->SetActive(false);
        v->Play(nullptr, false, false);
    }
    if (BattleInfoUIController* hud = battleInfo.Get()) hud->ScaleUpPointText();
}

void ScoringScreen::UpdatePlayerPointRect() {
    // While either count is still at zero the bar keeps its even split. This avoids dividing by
    // zero and a jump to one end. Later, 60 against 40 gives 0.6 * 962 = 577.2.
    if (playerPoint < 1 || opponentPoint < 1) return;
    eng::SceneObject* bar = playerPointRect.Get();
    if (!bar) return;
    const float share =
        static_cast<float>(playerPoint) / static_cast<float>(playerPoint + opponentPoint);
    bar->transform.sizeDelta = {share * maxBarWid, kBarHeight};
}

void ScoringScreen::OnDestroy() {
    eng::SceneObject* effects = effectsRect.Get();
    // A lifted layer is no longer a child of the screen and would outlive it; one already back
    // goes with the screen.
    if (effects && Owner() && effects->Parent() != Owner()) effects->Destroy();
}

void ScoringScreen::Verdict(bool win) {
    if (eng::SceneObject* effects = effectsRect.Get(); effects && Owner()) {
        if (effects->Parent() != Owner()) effects->SetParent(Owner());
    }
    // The display lifted its emblem to the topmost layer; it comes back under the display.
    if (BattleInfoUIController* hud = battleInfo.Get()) {
        eng::SceneObject* vs = hud->vsBG ? hud->vsBG->Owner() : nullptr;
        if (vs && hud->Owner() && vs->Parent() != hud->Owner()) vs->SetParent(hud->Owner());
    }
    if (JudgeCard* card = judgeCard.Get()) card->Hide();
    // Spawned last, after the lifted layer and emblem are back under their owners.
    if (UIManager* ui = UIManager::Instance()) ui->SpawnPKCompletedScreen(win);
}

void ScoringScreen::PlayerWin() {
    Verdict(true);
}

void ScoringScreen::OpponentWin() {
    Verdict(false);
}

}  // namespace pellavine
