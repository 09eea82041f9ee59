/*
 * Runs the home screen: it refreshes the counters and badges, slides the buttons in, pulses the
 * two main ones and opens other screens and popups. Show prepares everything and passes
 * CoveredStep to the transition, which activates the screen and starts the entry moves; a move's
 * completion may start the guide hand. Bigger screens are opened through a transition with one
 * callback that spawns the new screen and one that hides this one. Since the screen may be
 * released in between, those callbacks hold a reference or nothing at all. Tutorial progress lives
 * in the database manager and decides which button is guided.
 */
#include "game/home/home_screen.h"

#include <exception>
#include <functional>
#include <random>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "game/core/guarded.h"
#include "game/data/data_base_manager.h"
#include "game/effects/ui_guide_controller.h"
#include "game/home/pose_tab.h"
#include "game/progression/money_ui_controller.h"
#include "game/screens/addressables_manager.h"
#include "game/screens/ui_kind.h"
#include "game/screens/ui_manager.h"
#include "game/services/ad_banner.h"
#include "game/services/sdk_manager.h"
#include "game/sound/sound_manager.h"
#include "game/stage/stage.h"

namespace pellavine {

namespace {

// Lets callers pass a button the screen lacks: null goes in and null comes out.
eng::SceneObject* ObjectOf(eng::Component* c) {
    return c ? c->Owner() : nullptr;
}

// start_doll_0 .. start_doll_10, each once. Free of the screen: the spawn that counts it may
// already have released the screen.
void CountStartDoll() {
    DataBaseManager* db = DataBaseManager::Instance();
    if (!db) return;
    const int n = db->GetAmountStartCreateDoll();
    // The stored number is both the event's suffix and the count so far: at 3 it sends
    // start_doll_3 and stores 4. Past the last number nothing is sent or stored.
    if (n > HomeScreen::kStartDollLast) return;
    QuenfoldSDK::SDKManager::AddTrackingEvent("start_doll_" + std::to_string(n));
    db->SetAmountStartCreateDoll(n + 1);
}

// Click handlers ask this before they touch tutorial or theme state, so a screen that does not
// exist leaves progress unchanged.
bool Available(UIKind kind) {
    UIManager* ui = UIManager::Instance();
    return ui && ui->HasScreen(kind, "Home");
}

}  // namespace

void HomeScreen::Wire(eng::Button* b, void (HomeScreen::*handler)()) {
    if (!b) return;  // a button the screen does not have
    // The callback holds a raw `this`; the token is kept so that OnDestroy can remove it before
    // the pointer goes stale.
    const eng::EventToken t = b->onClick.Add([this, handler] { (this->*handler)(); });
    wired_.push_back({b, t});
}

void HomeScreen::Awake() {
    WireButtons();
}

void HomeScreen::WireButtons() {
    // Fields are filled after the component is added: wire once they are there.
    if (wiredOnce_ || !battleBtn) return;
    wiredOnce_ = true;
    Wire(leaderboardBtn.Get(), &HomeScreen::OnClickLeaderboardBtn);
    Wire(characterBtn.Get(), &HomeScreen::OnClickCharacterBtn);
    Wire(battleBtn.Get(), &HomeScreen::OnClickBattleBtn);
    Wire(avatarBtn.Get(), &HomeScreen::OnClickAvatarBtn);
    Wire(furnitureBtn.Get(), &HomeScreen::OnClickFurnitureBtn);
    Wire(dailyBtn.Get(), &HomeScreen::OnClickDailyBonusBtn);
    Wire(changeAvatarBtn.Get(), &HomeScreen::OnClickChangeAvatarBtn);
    Wire(poseBtn.Get(), &HomeScreen::OnClickPoseBtn);
    Wire(characterAreaBtn.Get(), &HomeScreen::OnClickCharacterAreaBtn);
    Wire(bgBtn.Get(), &HomeScreen::OnClosePoseTab);
}

void HomeScreen::OnDisable() {
    // The pulses are endless and must be ended by hand; the next Show starts them again.
    StopPulse();
}

void HomeScreen::OnDestroy() {
    for (Wiring& w : wired_)
        if (eng::Button* b = w.button.Get()) b->onClick.Remove(w.token);
    wired_.clear();
}

// --- show ---

bool HomeScreen::CanShowFurnitureNoti() const {
    DataBaseManager* db = DataBaseManager::Instance();
    if (!db || db->GetFurnitureKeys() <= 0) return false;
    const int rooms = static_cast<int>(db->furnitureItems.size());
    if (rooms <= 0) return false;
    // With 3 rooms, an unlocked id of 1 or 2 means a further room is waiting. From 3 on, only
    // missing items in the last room, compared with furnitureItems[2], keep the badge on.
    if (db->GetUnlockedFurnitureRoomId() < rooms) return true;
    return db->GetAmountItemsFurnitureRoom(rooms) <
           db->furnitureItems[static_cast<size_t>(rooms - 1)];
}

bool HomeScreen::CanShowProgressNoti() const {
    DataBaseManager* db = DataBaseManager::Instance();
    if (!db) return false;
    const int h = db->GetUserHeart();
    // Relies on the steps being sorted by rising heart. With steps at 10, 20 and 30 and 20 hearts,
    // the first is checked and passed, the second decides, and the third is not looked at.
    for (const LeaderboardData& step : db->lstLeaderboard) {
        if (step.heart < h) {
            if (!db->GetUnlockedLeaderboard(step.id)) return true;
            continue;
        }
        return step.heart == h && !db->GetUnlockedLeaderboard(step.id);
    }
    return false;
}

void HomeScreen::UpdateAvatar() {
    UIManager* ui = UIManager::Instance();
    DataBaseManager* db = DataBaseManager::Instance();
    if (!ui || !db || !avatarImg) return;
    ui->LoadCharacterAvatarVer2(avatarImg.Get(), db->GetAvatarId(), nullptr);
}

void HomeScreen::Show() {
    // Catches the case where the fields were still empty during Awake.
    WireButtons();
    DataBaseManager* db = DataBaseManager::Instance();
    if (eng::SceneObject* n = progressNoti.Get()) n->SetActive(CanShowProgressNoti());
    if (UIGuideController* g = guide.Get(); g && g->Owner()) {
        // A guided entry was moved under the guide; hiding the guide would hide it too. Put it
        // back on the screen (both fill the screen, so its anchored place is unchanged).
        for (eng::Button* b : {avatarBtn.Get(), battleBtn.Get(), furnitureBtn.Get()}) {
            eng::SceneObject* o = ObjectOf(b);
            if (o && Owner() && o->Parent() == g->Owner()) o->SetParent(Owner());
        }
        // Put on top but hidden; the entry moves decide whether it is needed this time.
        g->Owner()->SetAsLastSibling();
        g->Owner()->SetActive(false);
        if (eng::SceneObject* hand = g->handRect.Get()) hand->SetActive(false);
    }
    if (db) {
        if (eng::Text* t = heartTxt.Get()) t->SetText(std::to_string(db->GetUserHeart()));
        if (eng::Text* t = keyTxt.Get()) t->SetText(std::to_string(db->GetFurnitureKeys()));
    }
    if (eng::SceneObject* n = furnitureNoti.Get()) n->SetActive(CanShowFurnitureNoti());
    UpdateAvatar();
    if (MoneyUIController* m = moneyUI.Get()) m->Show();
    if (PoseTab* p = poseTab.Get()) {
        // Each visit begins with the list closed and pose 1 chosen.
        p->Hide();
        p->currentPoseId = 1;
    }
    UIManager* ui = UIManager::Instance();
    // The transition may call back after this screen is gone.
    eng::Ref<HomeScreen> self = this;
    auto covered = [self] {
        if (HomeScreen* s = self.Get()) s->CoveredStep();
    };
    // Without a manager there is no transition to wait for, so the step runs at once and the
    // screen still appears.
    if (ui)
        ui->HideTransition(covered);
    else
        covered();
}

void HomeScreen::CoveredStep() {
    if (Stage* stage = Stage::Instance()) {
        stage->SetHomeBG();
        stage->ShowCharacterDark();
        stage->SetPlayerPosInHome();
    }
    // The screen becomes active before its entry moves and pulse routine are started on it.
    if (Owner()) Owner()->SetActive(true);
    RunEntryAnimation();
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopSound("BattleBGM");
        // Music that is already playing is left alone, so returning home does not restart the
        // track.
        if (!sound->CheckPlayingSound("BGM")) sound->CheckAndPlayBackgroundMusic();
    }
    // The daily-bonus offer belongs to its popup; nothing to check until that lands.
    if (UIManager* ui = UIManager::Instance()) {
        // The delayed call captures nothing of the screen, so it may run after the player has
        // left.
        ui->StartDelayAction(5, [] {
            Guarded("Home: the banner reload", [] {
                if (auto* banner = QuenfoldSDK::AdBanner::Instance()) banner->ReloadBanner();
            });
        });
    }
}

// Places each piece at its start position, mostly past a screen edge, and slides it to rest. The
// guides hang on the completion of a button's move, because the hand is placed for the button's
// resting position. If two guides are due, the first to start wins through GuideShowing.
void HomeScreen::RunEntryAnimation() {
    DataBaseManager* db = DataBaseManager::Instance();
    const int tut = db ? db->GetTutId() : 0;
    const int guideFurniture = db ? db->GetGuideFurniture() : 0;
    auto& tw = eng::Tweens();
    eng::Ref<HomeScreen> self = this;
    auto move = [&](eng::SceneObject* o, eng::Vec2 start, eng::Vec2 end,
                    std::function<void()> done) {
        if (!o) return;
        // A second Show during a move would otherwise leave two tweens pulling at one object. This
        // also ends a pulse running on that object.
        tw.KillTweensOf(o);
        o->transform.anchoredPosition = start;
        eng::Tween& t = tw.AnchorPos(o, end, kEntrySeconds);
        if (done) t.OnComplete(std::move(done));
    };
    // Wraps a member function so that it does nothing once the screen is gone.
    auto when = [self](void (HomeScreen::*op)()) {
        return std::function<void()>([self, op] {
            if (HomeScreen* s = self.Get()) (s->*op)();
        });
    };
    // A pulse cut off midway leaves a scale between 1 and 1.2, which the next pulse would take as
    // its starting size.
    if (eng::SceneObject* b = ObjectOf(battleBtn.Get())) b->transform.localScale = {1, 1, 1};
    if (eng::SceneObject* b = ObjectOf(avatarBtn.Get())) b->transform.localScale = {1, 1, 1};

    move(avatarRect.Get(), {-116, 116}, {122, -145}, nullptr);
    move(heartRect.Get(), {-120, 65}, {-120, -105}, nullptr);
    move(keyRect.Get(), {435, 65}, {435, -105}, nullptr);
    move(ObjectOf(moneyUI.Get()), {194, 65}, {194, -105}, nullptr);
    move(ObjectOf(leaderboardBtn.Get()), {-153, 555}, {107, 555}, nullptr);
    move(ObjectOf(dailyBtn.Get()), {-153, 755}, {107, 755}, nullptr);
    move(ObjectOf(furnitureBtn.Get()), {-153, 955}, {107, 955},
         guideFurniture == 1 ? when(&HomeScreen::StartGuidingFurnitureBtn)
                             : std::function<void()>{});
    move(ObjectOf(characterBtn.Get()), {153, 555}, {-107, 555}, nullptr);
    move(ObjectOf(poseBtn.Get()), {153, 755}, {-107, 755}, nullptr);
    // Tutorial step 1 points at this button and step 0 at the avatar button below; the click
    // handlers move the step on.
    move(ObjectOf(battleBtn.Get()), {-787, -117}, {-268, 310},
         tut == 1 ? when(&HomeScreen::StartGuidingPKBtn) : std::function<void()>{});
    move(ObjectOf(avatarBtn.Get()), {787, -117}, {268, 310},
         tut == 0 ? when(&HomeScreen::StartGuidingAvatarBtn) : std::function<void()>{});

    // The old routine has to end first, or two would each start a pair of pulses.
    StopPulse();
    pulse_ = StartRoutine(Pulse());
}

void HomeScreen::StopPulse() {
    // The routine goes first, so it cannot create new pulses after the old ones are killed.
    StopRoutine(pulse_);
    eng::Tweens().Kill(battlePulse_);
    eng::Tweens().Kill(avatarPulse_);
}

// One endless tween a button, made once: up to 1.2, back to 1, then still until its turn comes
// again (every 2 x kPulseEvery; the dressing button kPulseEvery after the battle one). While
// still it leaves the scale alone (a press scales the button too).
eng::TweenHandle HomeScreen::StartPulse(eng::SceneObject* b, float delay) {
    if (!b) return {};
    constexpr float kUpTo = 1.2f, kPeriod = 2 * kPulseEvery;
    // Read once, when the tween is made; each later rise starts from this same scale.
    const float from = b->transform.localScale.x;
    // `landed` lets the first call after the way down write a scale of exactly 1, even if frames
    // skipped the end of that stroke. Later calls return early until the next rise clears it.
    auto apply = [b, from, landed = false](float t) mutable {
        float s = 1;
        if (t < kPulseUp) {
            s = from + (kUpTo - from) * eng::EaseValue(eng::kDefaultEase, t / kPulseUp);
            landed = false;
        } else if (t < kPulseUp + kPulseDown) {
            s = kUpTo +
                (1 - kUpTo) * eng::EaseValue(eng::kDefaultEase, (t - kPulseUp) / kPulseDown);
        } else if (landed) {
            return;
        } else {
            landed = true;
        }
        b->transform.localScale = {s, s, s};
    };
    // Range and duration are both kPeriod, so t is simply the seconds into the loop. It has to
    // stay linear, as each stroke is eased in apply. If kPulseEvery were 2, one button would rise
    // at 0, 4 and 8 s and the other, delayed by 2, at 2, 6 and 10 s.
    return eng::Tweens()
        .Virtual(b, 0, kPeriod, kPeriod, std::move(apply))
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1)
        .SetDelay(delay);
}

eng::Routine HomeScreen::Pulse() {
    // Counted in real time, so a stopped time scale does not hold it up.
    co_await eng::WaitRealSeconds{kPulseDelay};
    // Only the buttons' own pulses are stopped: an entry move may still be running (a long
    // first frame, or the time scale at 0), and it must always arrive.
    eng::Tweens().Kill(battlePulse_);
    eng::Tweens().Kill(avatarPulse_);
    battlePulse_ = StartPulse(ObjectOf(battleBtn.Get()), 0);
    avatarPulse_ = StartPulse(ObjectOf(avatarBtn.Get()), kPulseEvery);
}

// --- guide ---

bool HomeScreen::GuideShowing() const {
    const UIGuideController* g = guide.Get();
    return g && g->IsShowing();
}

void HomeScreen::StartGuidingAvatarBtn() {
    if (GuideShowing() || !guide) return;
    // The points share the button's anchors: the button rests at (268, 310), and the hand strokes
    // from below left up towards it.
    guide->StartGuiding(ObjectOf(avatarBtn.Get()), {115, 120}, {220, 220}, 45, 0.3f, true);
}

void HomeScreen::StartGuidingPKBtn() {
    if (GuideShowing() || !guide) return;
    // Mirrored for the button resting at (-268, 310), and without the dark layer, so the rest of
    // the screen stays bright.
    guide->StartGuiding(ObjectOf(battleBtn.Get()), {-75, 103}, {-192, 220}, 135, 0.3f, false);
}

void HomeScreen::StartGuidingFurnitureBtn() {
    if (GuideShowing() || !guide) return;
    guide->StartGuiding(ObjectOf(furnitureBtn.Get()), {267, 817}, {230, 854}, 135, 0.3f, true);
}

// --- entries ---

void HomeScreen::SendEventStartCreateDollToAnalytics() {
    CountStartDoll();
}

void HomeScreen::OnClosePoseTab() {
    PoseTab* p = poseTab.Get();
    // Does nothing on a closed list, so the other handlers can call it first without checking.
    if (p && p->IsOpen()) p->ScaleDown();
}

void HomeScreen::OnClickBattleBtn() {
    OnClosePoseTab();
    if (!Available(UIKind::RandomThemeScreen)) return;
    DataBaseManager* db = DataBaseManager::Instance();
    // Moves on only from step 1; a player at another step keeps it.
    if (db && db->GetTutId() == 1) db->SetTutId(2);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    eng::Ref<HomeScreen> self = this;
    ui->ShowTransition(
        [] {
            if (UIManager* m = UIManager::Instance()) m->SpawnRandomThemeScreen();
            CountStartDoll();
        },
        [self] {
            UIManager* m = UIManager::Instance();
            if (!m) return;
            // Reached even if the screen has been released: the item reset and the snow do not
            // depend on it, only the hiding does.
            m->ResetItem();
            if (Stage* stage = Stage::Instance()) stage->HideSnow();
            if (HomeScreen* s = self.Get(); s && s->Owner()) s->Owner()->SetActive(false);
        },
        kCoverSeconds);
}

void HomeScreen::OnClickAvatarBtn() {
    OnClosePoseTab();
    if (!Available(UIKind::GameScreen)) return;
    UIManager* ui = UIManager::Instance();
    DataBaseManager* db = DataBaseManager::Instance();
    if (ui) {
        // Set before the transition so that the values are in place when the game screen is
        // spawned; -1 is also what SpawnGameScreen gets.
        ui->selectedThemeId = 0;
        ui->themeId = -1;
    }
    // With step 1 stored, the next visit home guides to the battle button.
    if (db && db->GetTutId() == 0) db->SetTutId(1);
    if (!ui) return;
    eng::Ref<HomeScreen> self = this;
    ui->ShowTransition(
        [] {
            UIManager* m = UIManager::Instance();
            if (!m) return;
            // Must come before the spawn, or the new screen could be released along with the old
            // ones. It may release this screen too, so nothing here captures it.
            if (AddressablesManager* a = AddressablesManager::Instance()) a->ReleaseAllScreen();
            m->SetDefaultDropGift();  // the gift-drop counters start over
            m->SpawnGameScreen(-1);
            CountStartDoll();
        },
        [self] {
            UIManager* m = UIManager::Instance();
            if (!m) return;
            if (Stage* stage = Stage::Instance()) stage->HideSnow();
            m->ResetItem();
            if (HomeScreen* s = self.Get(); s && s->Owner()) s->Owner()->SetActive(false);
        },
        kCoverSeconds);
}

void HomeScreen::OnClickCharacterBtn() {
    OnClosePoseTab();
    if (!Available(UIKind::ArchivesScreen)) return;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (DataBaseManager* db = DataBaseManager::Instance())
        ui->lastLeaderboardUserIndex = db->GetLeaderboardUserIndex();
    eng::Ref<HomeScreen> self = this;
    ui->ShowTransition(
        [] {
            if (UIManager* m = UIManager::Instance()) m->SpawnArchivesScreen();
        },
        [self] {
            if (Stage* stage = Stage::Instance()) stage->HideSnow();
            if (HomeScreen* s = self.Get(); s && s->Owner()) s->Owner()->SetActive(false);
        },
        kCoverSeconds);
}

void HomeScreen::OnClickFurnitureBtn() {
    OnClosePoseTab();
    if (!Available(UIKind::FurnitureScreen)) return;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // Read before the spawn: it may release this screen.
    const bool guiding = GuideShowing();
    eng::Ref<HomeScreen> self = this;
    ui->ShowTransition(
        [] {
            if (UIManager* m = UIManager::Instance()) m->SpawnFurnitureScreen();
        },
        [self] {
            if (Stage* stage = Stage::Instance()) stage->HideSnow();
            if (HomeScreen* s = self.Get(); s && s->Owner()) s->Owner()->SetActive(false);
        },
        kCoverSeconds);
    DataBaseManager* db = DataBaseManager::Instance();
    // Only a tap made while the hand was showing completes this guide. Otherwise the value stays 1
    // and the hand is offered again on the next visit.
    if (guiding && db && db->GetGuideFurniture() == 1) db->SetGuideFurniture(2);
}

void HomeScreen::OnClickLeaderboardBtn() {
    OnClosePoseTab();
    if (!Available(UIKind::LeaderboardPopup)) return;
    // Popups open without a transition, and the home screen stays active beneath them.
    if (UIManager* ui = UIManager::Instance()) ui->SpawnLeaderBoardPopup();
}

void HomeScreen::OnClickDailyBonusBtn() {
    OnClosePoseTab();
    if (!Available(UIKind::DailyBonusPopup)) return;
    if (UIManager* ui = UIManager::Instance()) ui->SpawnDailyBonusPopup();
}

void HomeScreen::OnClickChangeAvatarBtn() {
    OnClosePoseTab();
    if (!Available(UIKind::AvatarsPopup)) return;
    if (UIManager* ui = UIManager::Instance()) ui->SpawnAvatarsPopup();
}

void HomeScreen::OnClickPoseBtn() {
    // Does not close the list first as the other handlers do: an open list would then be closed
    // before the toggle looks at it.
    PoseTab* p = poseTab.Get();
    if (!p) return;
    if (p->IsOpen())
        p->ScaleDown();
    else
        p->ScaleUp();
}

void HomeScreen::OnClickCharacterAreaBtn() {
    OnClosePoseTab();  // the doll covers most of the screen: a tap beside the list lands here
    UIManager* ui = UIManager::Instance();
    const int pose = poseTab ? poseTab->currentPoseId : 1;
    if (ui) ui->ChangeAnimation(pose, true, false);
    DataBaseManager* db = DataBaseManager::Instance();
    SoundManager* sound = SoundManager::Instance();
    // The sound setting is checked after the animation has been requested, so the doll still moves
    // when sound is off.
    if (!db || db->GetSoundStatus() != 1 || !sound) return;
    // Quick taps would otherwise let voices overlap.
    if (!currentVoicce.empty()) sound->StopSound(currentVoicce);
    static std::mt19937 rng{std::random_device{}()};
    // Both ends are included, so the names run from Voice1 up to the one numbered kVoiceCount.
    std::uniform_int_distribution<int> pick(1, kVoiceCount);
    Stage* stage = Stage::Instance();
    // The stage's generator is preferred; the local one, seeded once, serves when there is no
    // stage. The same voice may come up twice in a row.
    currentVoicce = "Voice" + std::to_string(pick(stage ? stage->StageRandom() : rng));
    sound->PlaySound(currentVoicce);
}

}  // namespace pellavine
