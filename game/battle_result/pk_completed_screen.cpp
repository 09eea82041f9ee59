/*
 * Runs the result screen as a chain in which one step's end starts the next. Show resets the scene
 * and stores the rank and key, and a second later ShowReward opens the gift. A claim or an earned
 * video leads to OnRewardHeart, the hearts' landing to OnRewardMoney, and the coins' landing
 * brings up the bottom buttons. The steps run in tween completions and deferrals, so they hold a
 * Ref to the screen and check it again before use. paid_ ties the two reward buttons together:
 * once it is set, neither can pay again until the next Show.
 */
#include "game/battle_result/pk_completed_screen.h"

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "game/battle_result/battle_rules.h"
#include "game/battle_result/reward_effect.h"
#include "game/core/delay_actions.h"
#include "game/core/guarded.h"
#include "game/data/data_base_manager.h"
#include "game/effects/double_vfx_controller.h"
#include "game/progression/heart_ui_controller.h"
#include "game/progression/money_ui_controller.h"
#include "game/screens/addressables_manager.h"
#include "game/screens/ui_kind.h"
#include "game/screens/ui_manager.h"
#include "game/services/ad_banner.h"
#include "game/services/mediation_manager.h"
#include "game/services/qf_data.h"
#include "game/sound/sound_manager.h"
#include "game/stage/stage.h"

namespace pellavine {

namespace {

// Passes null through, so the result can go straight into Place or Scale, which ignore null.
eng::SceneObject* ObjectOf(eng::Component* c) {
    return c ? c->Owner() : nullptr;
}

void Sound(const char* name) {
    Guarded("Result: a sound", [name] {
        if (SoundManager* s = SoundManager::Instance()) s->PlaySound(name);
    });
}

// Stops the two sounds that the hearts' landing starts; the home and play-again buttons call it
// before leaving.
void StopSounds() {
    Guarded("Result: a sound", [] {
        if (SoundManager* s = SoundManager::Instance()) {
            s->StopSound("Win");
            s->StopSound("Lose");
        }
    });
}

void Mrec(bool show) {
    Guarded("Result: the MREC", [show] {
        auto* m = QuenfoldSDK::MediationManager::Instance();
        if (!m) return;
        if (show)
            m->LoadCenterMrec();
        else
            m->ShowMrec(false);
    });
}

// Besides picking the banner reload, this flag decides when a win's confetti plays: with it off,
// once the backdrop has darkened; with it on, after the coins have landed.
bool MrecFlag() {
    return QuenfoldSDK::QF_Data::GetBoolData("show_mrec_admob");
}

// Running tweens are killed first, because one left over from an earlier showing would go on
// moving the object away from the position set here.
void Place(eng::SceneObject* o, eng::Vec2 p) {
    if (!o) return;
    eng::Tweens().KillTweensOf(o);
    o->transform.anchoredPosition = p;
}

void Scale(eng::SceneObject* o, float s) {
    if (o) o->transform.localScale = {s, s, s};
}

// Animates the alpha and leaves the colour channels alone. Getter and setter hold a Ref, so an
// image destroyed during the fade reads as 0 and is not written. The tween is returned for callers
// that chain a completion.
eng::Tween& FadeTo(eng::Image* img, float alpha, float seconds) {
    eng::Ref<eng::Image> ref = img;
    return eng::Tweens().Alpha(
        img, [ref] { return ref ? ref->color.a : 0.0f; },
        [ref](float a) {
            if (eng::Image* i = ref.Get()) i->color.a = a;
        },
        alpha, seconds);
}

// Lets a button handler back out before it changes anything; without a UIManager the answer is no.
bool Available(UIKind kind) {
    UIManager* ui = UIManager::Instance();
    return ui && ui->HasScreen(kind, "Result");
}

}  // namespace

// Keeps the token beside a Ref to the button so that OnDestroy can take the handler off again. The
// handler captures a bare `this`, so without that removal a button that outlived the screen would
// call into a destroyed object.
void PKCompletedScreen::Wire(eng::Button* b, void (PKCompletedScreen::*handler)()) {
    if (!b) return;
    const eng::EventToken t = b->onClick.Add([this, handler] { (this->*handler)(); });
    wired_.push_back({b, t});
}

// Runs more than once, since Show calls it too. wiredOnce_ prevents a second set of handlers,
// which would run each click twice.
void PKCompletedScreen::Awake() {
    if (wiredOnce_ || !claimBtn) return;  // fields come after the component: wired at Show
    wiredOnce_ = true;
    Wire(claimBtn.Get(), &PKCompletedScreen::OnClickClaimButton);
    Wire(adsBtn.Get(), &PKCompletedScreen::OnClickAdsButton);
    Wire(takeashotBtn.Get(), &PKCompletedScreen::OnClickTakeAShotBtnVer2);
    Wire(homeBtn.Get(), &PKCompletedScreen::OnClickHomeBtn);
    Wire(undoBtn.Get(), &PKCompletedScreen::OnClickUndoBtn);
}

void PKCompletedScreen::OnDestroy() {
    for (Wiring& w : wired_)
        if (eng::Button* b = w.button.Get()) b->onClick.Remove(w.token);
    wired_.clear();
}

// Both buttons change together, so choosing one way to take the hearts blocks the other while it
// is being handled.
void PKCompletedScreen::SetRewardButtons(bool interactable) {
    if (eng::Button* b = claimBtn.Get()) b->interactable = interactable;
    if (eng::Button* b = adsBtn.Get()) b->interactable = interactable;
}

void PKCompletedScreen::PlayConfetti() {
    DoubleVFXController* c = confettiVFX.Get();
    if (!c) return;
    ++confettiPlays;
    c->Play(nullptr, false, false);
}

// --- show ---

void PKCompletedScreen::Show(bool _isWin) {
    // From here on Show undoes what an earlier result may have left behind: moved rows, faded
    // panels, scaled pictures and the paid_ lock.
    Awake();
    isWin = _isWin;
    paid_ = false;
    confettiPlays = 0;
    isShowingMrec = false;
    Mrec(false);
    if (eng::SceneObject* a = ObjectOf(adsBtn.Get())) a->SetActive(true);
    if (eng::Button* b = takeashotBtn.Get()) b->interactable = true;

    UIManager* ui = UIManager::Instance();
    DataBaseManager* db = DataBaseManager::Instance();
    // The verdict alone selects the payout. The click handlers call PayoutFor again with isWin, so
    // the amounts do not depend on the labels set below.
    const BattlePayout pay = PayoutFor(isWin);
    claimHeartValue = pay.claimHeartValue;
    claimMoneyValue = pay.claimMoneyValue;
    if (eng::Image* l = labelImg.Get()) l->SetSprite(isWin ? winLbl : loseLbl);
    if (eng::Image* l = rewardLabel.Get()) l->SetSprite(isWin ? winReward : loseReward);
    if (eng::Text* t = labelTxt.Get()) t->SetText(isWin ? "You Win!" : "So Close!");
    if (eng::Text* t = rewardLabelTxt.Get())
        t->SetText(isWin ? "Winner's Gift" : "Thanks for Playing");
    for (const auto& l : {light1, light2, light3})
        if (eng::SceneObject* o = l.Get()) o->SetActive(isWin);
    // The rank, the key and the guide step are stored before anything animates.
    if (db) db->UpRank(pay.rankMin, pay.rankMax);
    if (isWin) {
        Sound("Winner");
        // Must come before the new keys are stored, because SetDefault reads the count from the
        // database. With 3 keys and pay.keys at 1, the counter shows 3 now and changes to 4 when
        // the flying key lands.
        if (RewardKeyController* k = rewardKey.Get()) k->SetDefault();  // the count before
        if (db) {
            db->SetFurnitureKeys(db->GetFurnitureKeys() + pay.keys);
            // Moves the guide on from step 0 only, so a player who is further along is not set
            // back.
            if (db->GetGuideFurniture() == 0) db->SetGuideFurniture(1);
        }
    } else if (RewardKeyController* k = rewardKey.Get()) {
        k->Hide();
    }

    Scale(ObjectOf(labelImg.Get()), 1);
    // The ribbon starts at zero while the verdict stands at full size; ShowReward swaps the two.
    Scale(ObjectOf(rewardLabel.Get()), 0);
    SetRewardButtons(true);
    // The labels use the same HeartReward call as the click handlers, so the number shown is the
    // number paid as long as dropHeartValue does not change in between.
    const int drop = ui ? ui->dropHeartValue : 0;
    if (eng::Text* t = claimHeartTxt.Get())
        t->SetText(std::to_string(HeartReward(pay, false, drop)));
    if (eng::Text* t = adsHeartTxt.Get()) t->SetText(std::to_string(HeartReward(pay, true, drop)));

    if (HeartUIController* h = heartUI.Get()) {
        h->Show();
        Place(h->Owner(), kCounterOut);
    }
    if (MoneyUIController* m = moneyUI.Get()) {
        m->Show();
        Place(m->Owner(), kCounterOut);
    }
    // Hiding the controllers also ends deferrals still pending from an earlier flight, which would
    // otherwise call back into this new result.
    if (RewardEffectController* e = rewardHeart.Get()) e->Hide();
    if (RewardEffectController* e = rewardMoney.Get()) e->Hide();
    if (eng::Image* bg = rewardBg.Get()) {
        eng::Tweens().KillTweensOf(bg);
        bg->color = eng::Color(0, 0, 0, 0);
    }
    if (eng::SceneObject* r = rewardGO.Get()) r->SetActive(false);
    Scale(giftArea.Get(), 0);
    // The heart payout fades both panel halves to alpha 0, so they are made opaque again here. A
    // fade still running has to be killed or it would carry on.
    for (eng::Image* img : {rewardTopImg.Get(), rewardBotImg.Get()}) {
        if (!img) continue;
        eng::Tweens().KillTweensOf(img);
        img->color = eng::Color::White();
    }
    // This and the two rows below repeat the positions given in the builder; change them together.
    // OnRewardHeart lifts the panel top from 55 to 230.
    Place(ObjectOf(rewardTopImg.Get()), {0, 55});
    Place(rewardBottomRect.Get(), {0, -420});
    Place(bottomRect.Get(), {0, -215});
    Scale(light1.Get(), 1);
    Scale(light2.Get(), 0);
    Scale(light3.Get(), 1);

    if (Stage* stage = Stage::Instance()) {
        stage->SetPKCompletedBG();
        stage->SetPlayerPosInComplete();
    }
    if (eng::SceneObject* c = ObjectOf(confettiVFX.Get())) c->SetActive(false);
    // Switched on before the deferral below is started, because that deferral runs on this
    // component and hiding its object ends it.
    if (Owner()) Owner()->SetActive(true);

    eng::Ref<PKCompletedScreen> self = this;
    DelayActions::Start(*this, 1.0f, [self] {
        if (PKCompletedScreen* s = self.Get()) s->ShowReward();
    });
    if (ui && db) ui->lastLeaderboardUserIndex = db->GetLeaderboardUserIndex();
    if (AddressablesManager* am = AddressablesManager::Instance()) am->ReleaseAllAsset();
    Guarded("Result: the banner", [] {
        auto* banner = QuenfoldSDK::AdBanner::Instance();
        if (!banner) return;
        if (MrecFlag())
            banner->ReloadNormalBanner();
        else
            banner->ReloadBanner();
    });
}

// Swaps the verdict for the gift within half a second: the verdict and its rays shrink while the
// ribbon, the second rays and the gift grow and the reward row rises.
void PKCompletedScreen::ShowReward() {
    Mrec(true);
    isShowingMrec = true;
    if (eng::SceneObject* r = rewardGO.Get()) r->SetActive(true);
    eng::Ref<PKCompletedScreen> self = this;
    if (eng::Image* bg = rewardBg.Get()) {
        // The confetti waits for the backdrop to reach half black. isWin and the flag are read at
        // that moment, not when the fade starts.
        FadeTo(bg, 0.5f, 0.5f).OnComplete([self] {
            PKCompletedScreen* s = self.Get();
            if (s && !MrecFlag() && s->isWin) s->PlayConfetti();
        });
    }
    auto& tw = eng::Tweens();
    for (eng::SceneObject* o : {ObjectOf(labelImg.Get()), light1.Get()})
        if (o) tw.Scale(o, 0.0f, 0.5f);
    for (eng::SceneObject* o : {ObjectOf(rewardLabel.Get()), light2.Get(), giftArea.Get()})
        if (o) tw.Scale(o, 1.0f, 0.5f);
    if (eng::SceneObject* r = rewardBottomRect.Get()) tw.AnchorPos(r, {0, 175}, 0.5f);
    if (eng::SceneObject* h = ObjectOf(heartUI.Get())) {
        // On a win the key's animation begins once the heart counter has arrived, half a second
        // after the gift starts to open.
        tw.AnchorPos(h, kCounterIn, 0.5f).OnComplete([self] {
            PKCompletedScreen* s = self.Get();
            if (!s || !s->isWin) return;
            if (RewardKeyController* k = s->rewardKey.Get()) k->ShowEffect(nullptr);
        });
    }
}

// --- the two ways to take the hearts ---

void PKCompletedScreen::OnClickClaimButton() {
    // The disabled buttons are the first barrier and paid_ the second; OnRewardHeart sets it.
    if (paid_) return;
    SetRewardButtons(false);
    UIManager* ui = UIManager::Instance();
    OnRewardHeart(HeartReward(PayoutFor(isWin), false, ui ? ui->dropHeartValue : 0));
}

void PKCompletedScreen::OnClickAdsButton() {
    if (paid_) return;
    SetRewardButtons(false);
    // Held by shared_ptr because the callback may run after this function has returned, while the
    // check at the end needs to see an answer given during the call itself.
    auto answered = std::make_shared<bool>(false);
    eng::Ref<PKCompletedScreen> self = this;
    auto* ads = QuenfoldSDK::MediationManager::Instance();
    // With no mediation manager the buttons are released again, so the plain claim remains open.
    if (!ads) {
        SetRewardButtons(true);
        if (UIManager* ui = UIManager::Instance()) ui->ShowNoAdsAvailable();
        return;
    }
    ads->ShowRewarded([self, answered](bool earned) {
        *answered = true;
        PKCompletedScreen* s = self.Get();
        // An answer can come late, after the player has already taken the plain claim; paid_ then
        // keeps the hearts from being paid twice.
        if (!s || s->paid_) return;
        UIManager* ui = UIManager::Instance();
        if (earned) {
            // The `true` selects the video amount, the same one shown on the ads button.
            s->OnRewardHeart(HeartReward(PayoutFor(s->isWin), true, ui ? ui->dropHeartValue : 0));
            if (ui) ui->HideNoAds();
        } else {
            s->SetRewardButtons(true);
            if (ui) ui->ShowNoAdsAvailable();
        }
    });
    // Before the ad network is up the request only shows the notice and never answers: the
    // buttons come back at once.
    if (!*answered && !ads->IsShowingAds) SetRewardButtons(true);
}

// --- payouts ---

void PKCompletedScreen::OnRewardHeart(int amount) {
    // Set before anything else, so a second press or a late video answer during the animation is
    // turned away.
    paid_ = true;
    DataBaseManager* db = DataBaseManager::Instance();
    // Read before the new total is stored, since the counter needs the old value to count from.
    // With 250 hearts and a reward of 100, 350 is stored at once and the counter then runs from
    // 250 to 350.
    const int current = db ? db->GetUserHeart() : 0;
    if (db) db->SetUserHeart(current + amount);  // also unlocks the steps it reaches
    auto& tw = eng::Tweens();
    if (eng::SceneObject* r = rewardBottomRect.Get()) tw.AnchorPos(r, {0, -420}, 0.5f);
    eng::SceneObject* top = ObjectOf(rewardTopImg.Get());
    eng::Ref<PKCompletedScreen> self = this;
    // Kept in a variable because it has two ways to run: when the panel top has finished rising,
    // or directly if there is no top image. Either way the payout goes on.
    auto afterTop = [self, current, amount] {
        PKCompletedScreen* s = self.Get();
        if (!s) return;
        for (eng::Image* img : {s->rewardTopImg.Get(), s->rewardBotImg.Get()})
            if (img) FadeTo(img, 0, 1);
        if (eng::SceneObject* l = s->light3.Get()) eng::Tweens().Scale(l, 0.0f, 0.5f);
        eng::Ref<HeartUIController> counter = s->heartUI;
        // Handed to the fly-in, which calls it with the time left between the first and last icon,
        // so the number climbs while hearts are still arriving.
        auto count = [counter](float t, int from, int to) {
            if (HeartUIController* c = counter.Get()) c->StartChangingHeart(t, from, to);
        };
        // Also called directly when there is no heart effect, so the coins follow in that case
        // too.
        auto landed = [self] {
            PKCompletedScreen* p = self.Get();
            if (!p) return;
            Sound(p->isWin ? "Win" : "Lose");
            if (eng::Image* bg = p->rewardBg.Get()) {
                // The MREC goes once the backdrop has cleared, after 0.5 seconds. The coins start
                // at 1 second, so it is taken down about half a second before they fly.
                FadeTo(bg, 0, 0.5f).OnComplete([self] {
                    PKCompletedScreen* q = self.Get();
                    if (!q) return;
                    q->isShowingMrec = false;
                    Mrec(false);
                });
            }
            DelayActions::Start(*p, 1.0f, [self] {
                PKCompletedScreen* q = self.Get();
                if (!q) return;
                // The money counter slides in as the heart counter slides out, because both use
                // the same place in the corner.
                q->OnRewardMoney(q->claimMoneyValue);
                if (eng::SceneObject* h = ObjectOf(q->heartUI.Get()))
                    eng::Tweens().AnchorPos(h, kCounterOut, 0.5f);
            });
        };
        if (RewardEffectController* e = s->rewardHeart.Get())
            e->StartEffect(current, current + amount, s->rewardGO.Get(), s->heartTrans.Get(),
                           kIcons, count, landed);
        else
            landed();
    };
    if (top)
        tw.AnchorPos(top, {0, 230}, 0.5f).OnComplete(afterTop);
    else
        afterTop();
}

// Follows the pattern of the heart payout: read the old total, store the new one, then animate
// between them. The amount is the one Show took from the payout.
void PKCompletedScreen::OnRewardMoney(int amount) {
    DataBaseManager* db = DataBaseManager::Instance();
    const int current = db ? db->GetMoney() : 0;
    if (db) db->SetMoney(current + amount);
    if (eng::SceneObject* m = ObjectOf(moneyUI.Get())) eng::Tweens().AnchorPos(m, kCounterIn, 0.5f);
    eng::Ref<PKCompletedScreen> self = this;
    eng::Ref<MoneyUIController> counter = moneyUI;
    auto count = [counter](float t, int from, int to) {
        if (MoneyUIController* c = counter.Get()) c->StartChangingMoney(t, from, to);
    };
    // The last link of the chain; it clears the panel and brings up the bottom buttons, which stay
    // below the edge until now.
    auto landed = [self] {
        PKCompletedScreen* s = self.Get();
        if (!s) return;
        if (MrecFlag() && s->isWin) s->PlayConfetti();
        // The panel's caption and gift would cover the doll's face in the photo: they go.
        for (eng::SceneObject* o :
             {ObjectOf(s->rewardLabel.Get()), s->giftArea.Get(), s->light2.Get()})
            if (o) eng::Tweens().Scale(o, 0.0f, 0.3f);
        if (eng::SceneObject* b = s->bottomRect.Get()) eng::Tweens().AnchorPos(b, {0, 175}, 0.5f);
        DelayActions::Start(*s, 1.0f, [self] {
            PKCompletedScreen* q = self.Get();
            if (!q) return;
            if (eng::SceneObject* m = ObjectOf(q->moneyUI.Get()))
                eng::Tweens().AnchorPos(m, kCounterOut, 0.5f);
        });
        DataBaseManager* d = DataBaseManager::Instance();
        if (!d) return;
        // The count rises once the coins have landed. With rating_location at 3 and 2 results
        // counted so far, done becomes 3 and the rating view may open. It can open again on later
        // results until GetRateViewStatus is true or the rating_popup flag is off.
        const int done = d->GetCountCompletedProcess() + 1;
        d->SetCountCompletedProcess(done);
        if (!d->GetRateViewStatus() &&
            done >= QuenfoldSDK::QF_Data::GetIntData("rating_location") &&
            QuenfoldSDK::QF_Data::GetBoolData("rating_popup")) {
            if (UIManager* ui = UIManager::Instance()) ui->SpawnRateView();
        }
    };
    if (RewardEffectController* e = rewardMoney.Get())
        e->StartEffect(current, current + amount, rewardGO.Get(), moneyTrans.Get(), kIcons, count,
                       landed);
    else
        landed();
}

// --- the bottom buttons ---

void PKCompletedScreen::OnClickTakeAShotBtnVer2() {
    // Checked before the button is disabled, so an unavailable screen leaves it usable.
    if (!Available(UIKind::BGSelectionScreen)) return;
    eng::Button* b = takeashotBtn.Get();
    if (b) b->interactable = false;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    eng::Ref<eng::Button> ref = b;
    // The photo is taken over the background the player picks there.
    ui->SpawnBGSelectionScreen();
    // The int selects the deferral by frames: the button returns after two frames, enough to
    // swallow a double press. Writing 2.0f would select the deferral by time instead.
    DelayActions::Start(*this, 2, [ref] {
        if (eng::Button* x = ref.Get()) x->interactable = true;
    });
}

void PKCompletedScreen::OnClickHomeBtn() {
    StopSounds();
    UIManager* ui = UIManager::Instance();
    DataBaseManager* db = DataBaseManager::Instance();
    if (!ui) return;
    eng::Ref<PKCompletedScreen> self = this;
    // Passed to the transition instead of being run here, so the result is not hidden at the
    // moment of the press.
    auto hide = [self] {
        if (PKCompletedScreen* s = self.Get(); s && s->Owner()) s->Owner()->SetActive(false);
    };
    const int now = db ? db->GetLeaderboardUserIndex() : -1;
    // A grown index leads to the leaderboard, an equal or lower one to the home screen. With 4
    // noted and 6 now, the leaderboard opens and 6 is noted, so the same index does not open it
    // again.
    if (ui->lastLeaderboardUserIndex < now) {
        ui->ShowTransition(
            [now] {
                UIManager* m = UIManager::Instance();
                if (!m) return;
                m->lastLeaderboardUserIndex = now;
                m->SpawnLeaderboardProgress(true);
                m->ShowSpamAds();
            },
            hide, kCoverSeconds);
        return;
    }
    ui->ShowTransition(
        [] {
            UIManager* m = UIManager::Instance();
            if (!m) return;
            m->SpawnHomeScreen();
            m->ShowSpamAds();
        },
        [hide] {
            if (UIManager* m = UIManager::Instance()) m->ShuffleItemAtHome();
            hide();
        },
        kCoverSeconds);
}

void PKCompletedScreen::OnClickUndoBtn() {
    StopSounds();
    // Tested before the background and the stage are touched, so if the theme screen is
    // unavailable the result stays as it was, with its sounds stopped.
    if (!Available(UIKind::RandomThemeScreen)) return;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->SetHomeBG();
    if (Stage* stage = Stage::Instance()) stage->ShowCharacterDark();
    ui->SpawnRandomThemeScreen();
    ui->ShowSpamAds();
}

}  // namespace pellavine
