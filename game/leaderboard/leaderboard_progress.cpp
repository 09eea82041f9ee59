/*
 * Drives one opening of the ladder screen in two stages. Show resets the state and picks the step
 * to reveal, then hands CoveredStep to the UI manager's transition, or runs it at once when there
 * is no manager; that second stage activates the screen, fills and positions the list and starts
 * the delayed reveal. The two stages share leaderboardId, where -1 means no reveal is pending, and
 * isEffect, which is true while the opening ripple runs. Leaving goes through a transition to the
 * home screen, and claimed coins are stored before their flight is animated.
 */
#include "game/leaderboard/leaderboard_progress.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/recycling_list.h"
#include "game/core/guarded.h"
#include "game/data/data_base_manager.h"
#include "game/leaderboard/leaderboard_enhanced_scroller.h"
#include "game/leaderboard/leaderboard_rules.h"
#include "game/leaderboard/move_in_an_arc_effect.h"
#include "game/leaderboard/unlock_character_effect.h"
#include "game/progression/money_ui_controller.h"
#include "game/screens/ui_kind.h"
#include "game/screens/ui_manager.h"
#include "game/services/ad_banner.h"
#include "game/sound/sound_manager.h"
#include "game/stage/stage.h"

namespace pellavine {

namespace {

eng::SceneObject* ObjectOf(eng::Component* c) {
    return c ? c->Owner() : nullptr;
}

}  // namespace

// Runs more than once, since Show calls it too; wired_ keeps the click handler from being added
// twice. If backBtn is still empty the flag stays false, so a later call can do the wiring.
void LeaderboardProgress::Awake() {
    if (eng::Button* b = backBtn.Get(); b && !wired_) {
        wired_ = true;
        backToken_ = b->onClick.Add([this] { OnClickBackButton(); });
    }
}

void LeaderboardProgress::OnDestroy() {
    // The handler captures a raw `this`, so it must not outlive the component.
    if (eng::Button* b = backBtn.Get()) b->onClick.Remove(backToken_);
}

void LeaderboardProgress::Show(bool isShowNewCostumes) {
    Awake();  // the fields are filled after the component is made
    if (eng::SceneObject* o = ObjectOf(rewardMoney.Get())) o->SetActive(false);
    if (eng::SceneObject* o = ObjectOf(unlockEffect.Get())) o->SetActive(false);
    // A reveal still waiting from an earlier opening would otherwise fire during this one.
    if (reveal_) StopRoutine(reveal_);
    reveal_ = {};
    leaderboardId = -1;
    isShowUnlockEffectCompleted = true;
    DataBaseManager* db = DataBaseManager::Instance();
    UIManager* ui = UIManager::Instance();
    if (isShowNewCostumes) {
        isShowUnlockEffectCompleted = false;
        // -1 stands for no reached step, also when there is no database; the range check below
        // turns it into a plain opening.
        const int r = db ? db->GetLeaderboardUserIndex() : -1;
        if (db && r >= 0 && r < static_cast<int>(db->lstLeaderboard.size())) {
            const LeaderboardData& step = db->lstLeaderboard[static_cast<size_t>(r)];
            // The step's own id is kept, not its index r in the list.
            leaderboardId = step.id;
            if (ui) ui->leaderboardTargetBg = step.targetBg;
        } else {
            isShowUnlockEffectCompleted = true;  // nothing reached: no reveal
        }
    }
    isEffect = true;
    if (eng::Text* t = heartTxt.Get(); t && db) t->SetText(std::to_string(db->GetUserHeart()));
    if (MoneyUIController* m = moneyUI.Get()) m->Show();

    eng::Ref<LeaderboardProgress> self = this;
    // Each opening takes a new number, and a callback holding an older one does nothing. If Show
    // runs twice before the first transition calls back, the tokens are 1 and 2 and only the
    // second sets up the list.
    const int token = ++showToken_;
    auto covered = [self, token] {
        LeaderboardProgress* s = self.Get();
        if (s && s->showToken_ == token) s->CoveredStep();
    };
    if (ui)
        ui->HideTransition(covered);
    else
        covered();
    Guarded("Leaderboard: the banner reload", [] {
        if (auto* banner = QuenfoldSDK::AdBanner::Instance()) banner->ReloadBanner();
    });
}

// An exception in here is logged and both effect flags are put in their finished state, so nothing
// keeps waiting for a ripple or reveal; the list then falls back to its last row, if it has cells.
void LeaderboardProgress::CoveredStep() {
    const bool newCostumes = leaderboardId >= 0;
    try {
        if (Stage* stage = Stage::Instance()) {
            stage->SetLeaderboardBg();
            stage->HidePlayer();
        }
        if (SoundManager* sound = SoundManager::Instance()) {
            sound->StopSound("BattleBGM");
            // Music that is already playing carries on instead of restarting.
            if (!sound->CheckPlayingSound("BGM")) sound->CheckAndPlayBackgroundMusic();
        }
        if (Owner()) Owner()->SetActive(true);
        TransitionEffectUI();
        if (LeaderboardEnhancedScroller* list = scroller.Get()) list->Init();
        SnapToCurrent();
        if (newCostumes) {
            // Stays up for the kRevealAfter wait; DelayShowUnlockEffect takes it down.
            ActiveCover();
            reveal_ = StartRoutine(DelayShowUnlockEffect());
        } else {
            InactiveCover();
        }
        eng::Ref<LeaderboardProgress> self = this;
        auto rippleOver = [self] {
            if (LeaderboardProgress* s = self.Get()) s->isEffect = false;
        };
        if (UIManager* ui = UIManager::Instance())
            ui->StartDelayAction(kRippleFrames, rippleOver);
        else
            rippleOver();
    } catch (const std::exception& e) {
        eng::log::Error(std::string("Leaderboard: the list could not be set up: ") + e.what());
        isEffect = false;
        isShowUnlockEffectCompleted = true;
        LeaderboardEnhancedScroller* list = scroller.Get();
        if (list && list->scroller && list->GetNumberOfCells() > 0)
            list->scroller->ScrollToRow(list->GetNumberOfCells() - 1);
    }
}

void LeaderboardProgress::TransitionEffectUI() {
    auto& tw = eng::Tweens();
    // Old tweens are killed first, or one left from a previous opening would keep pulling the
    // object away from its new start. The heart box, for example, is put at y 73 and slides to
    // -105 while x stays at -53.
    auto move = [&](eng::SceneObject* o, eng::Vec2 from, eng::Vec2 to) {
        if (!o) return;
        tw.KillTweensOf(o);
        o->transform.anchoredPosition = from;
        tw.AnchorPos(o, to, kEntrySeconds);
    };
    move(ObjectOf(backBtn.Get()), {-120, -130}, {73, -130});
    move(heartRect.Get(), {-53, 73}, {-53, -105});
    move(ObjectOf(moneyUI.Get()), {263, 73}, {263, -105});
}

void LeaderboardProgress::SnapToCurrent() {
    DataBaseManager* db = DataBaseManager::Instance();
    LeaderboardEnhancedScroller* list = scroller.Get();
    if (!db || !list || !list->scroller) return;
    // The row follows from the stored hearts, so it can be worked out again at any time.
    list->scroller->ScrollToRow(SnapDataIndex(db->lstLeaderboard, db->GetUserHeart()));
}

void LeaderboardProgress::ActiveCover() {
    if (eng::SceneObject* c = cover.Get()) {
        c->SetActive(true);
        // Last among its siblings, so it lies over the rest of the screen.
        c->SetAsLastSibling();
    }
}

void LeaderboardProgress::InactiveCover() {
    if (eng::SceneObject* c = cover.Get()) c->SetActive(false);
}

eng::Routine LeaderboardProgress::DelayShowUnlockEffect() {
    co_await eng::WaitSeconds{kRevealAfter};
    // The wait is over, so the handle is dropped and a new Show has nothing to stop.
    reveal_ = {};
    InactiveCover();
    if (UnlockCharacterEffect* e = unlockEffect.Get()) {
        if (e->Owner()) e->Owner()->SetAsLastSibling();
        e->Show(leaderboardId);
    } else {
        isShowUnlockEffectCompleted = true;  // no reveal to wait for
    }
    // Cleared only after Show has received the id.
    leaderboardId = -1;
}

void LeaderboardProgress::OnClickBackButton() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    eng::Ref<LeaderboardProgress> self = this;
    // Both callbacks look the manager up again, and the second holds a Ref because the screen may
    // be gone by then. The screen is deactivated, not destroyed, so its wiring stays for the next
    // opening.
    ui->ShowTransition(
        [] {
            if (UIManager* m = UIManager::Instance()) m->SpawnHomeScreen();
        },
        [self] {
            if (UIManager* m = UIManager::Instance()) m->ShuffleItemAtHome();
            if (LeaderboardProgress* s = self.Get(); s && s->Owner()) s->Owner()->SetActive(false);
        },
        kCoverSeconds);
}

// The cover stays up from here until `done` has run `act`. With 200 coins and an amount of 50, 250
// is stored at once while the counter is animated from 200 to 250; without a flight effect the
// counter is just shown again and `done` runs directly.
void LeaderboardProgress::RewardCoin(int amount, eng::SceneObject* sourceTrans, Action act) {
    ActiveCover();
    DataBaseManager* db = DataBaseManager::Instance();
    const int current = db ? db->GetMoney() : 0;
    if (db) db->SetMoney(current + amount);  // stored before the flight
    eng::Ref<LeaderboardProgress> self = this;
    auto done = [self, act] {
        if (act) Guarded("Leaderboard: after the coin flight", act);
        if (LeaderboardProgress* s = self.Get()) s->InactiveCover();
    };
    MoveInAnArcEffect* flight = rewardMoney.Get();
    if (!flight) {
        if (MoneyUIController* m = moneyUI.Get()) m->Show();
        done();
        return;
    }
    if (eng::SceneObject* o = flight->Owner()) o->SetAsLastSibling();
    eng::Ref<MoneyUIController> money = moneyUI.Get();
    flight->StartEffect(
        current, current + amount, sourceTrans, moneyTrans.Get(), kCoinsInFlight,
        [money](float time, int from, int to) {
            if (MoneyUIController* m = money.Get()) m->StartChangingMoney(time, from, to);
        },
        done);
}

void RegisterLeaderboardProgress(eng::Engine& engine) {
    // The bool is the argument type of this screen kind and is passed straight to Show.
    UIKindRegistry::Register<LeaderboardProgress, bool>(
        engine, UIKind::LeaderboardScreen, BuildLeaderboardProgress,
        [](LeaderboardProgress& s, const bool& isShowNewCostumes) { s.Show(isShowNewCostumes); });
}

}  // namespace pellavine
