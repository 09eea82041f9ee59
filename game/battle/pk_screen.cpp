/*
 * Plays the versus intro as one routine of timed steps. Show puts the pieces back to their start
 * poses, fills the badges from DataBaseManager and UIManager and starts Timeline, which runs Step1
 * to Step4, asks for the game screen and ends in CloseScreen. The steps only start tweens and
 * return at once, so the pacing lies in Timeline's waits. keepInFront_ links the routine to
 * LateUpdate: it is set just before the game screen is requested and cleared after the closing
 * sweep.
 */
#include "game/battle/pk_screen.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/canvas.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"
#include "game/battle/pk_avatar_item.h"
#include "game/core/guarded.h"
#include "game/data/data_base_manager.h"
#include "game/effects/triple_vfx_controller.h"
#include "game/screens/ui_manager.h"
#include "game/services/ad_banner.h"
#include "game/stage/stage.h"

namespace pellavine {

namespace {

eng::SceneObject* ObjectOf(eng::Component* c) {
    return c ? c->Owner() : nullptr;
}

void Place(eng::SceneObject* o, eng::Vec2 p) {
    if (o) o->transform.anchoredPosition = p;
}

void FadeImage(eng::Image* img, float to, float seconds) {
    if (!img) return;
    // The tween callbacks run on later frames, so they hold a Ref and look the image up each time
    // instead of keeping a raw pointer that could outlive it.
    eng::Ref<eng::Image> ref = img;
    // The tween is registered on the owner object, the same object SetDefault hands to
    // KillTweensOf; under another key a fade would run on into the next Show.
    eng::Tweens().Alpha(
        img->Owner(), [ref] { return ref.Get() ? ref->color.a : 0.0f; },
        [ref](float a) {
            if (eng::Image* i = ref.Get()) i->SetAlpha(a);
        },
        to, seconds);
}

void FadeGroup(eng::CanvasGroup* g, float to, float seconds) {
    if (!g) return;
    eng::Ref<eng::CanvasGroup> ref = g;
    eng::Tweens().Alpha(
        g->Owner(), [ref] { return ref.Get() ? ref->alpha : 0.0f; },
        [ref](float a) {
            if (eng::CanvasGroup* c = ref.Get()) c->alpha = a;
        },
        to, seconds);
}

// The badge's collision: in to the middle, a squash, then back to full size on its way out.
void Collide(PKAvatarItem* badge, eng::Vec2 meet, eng::Vec2 out, std::function<void()> onMeet) {
    eng::SceneObject* o = ObjectOf(badge);
    if (!o) return;
    eng::Ref<eng::SceneObject> ref = o;
    // Each stage starts in the previous one's OnComplete: 0.5 s in, 0.25 s squash, 0.5 s out.
    // Step2 starts this at 0.5 s, so the badges come to rest at 1.75 s, which is kStep3At; a
    // longer stage would overlap the name plates' fade.
    eng::Tweens()
        .AnchorPos(o, meet, 0.5f)
        .SetEase(eng::Ease::InQuad)
        .OnComplete([ref, out, onMeet] {
            eng::SceneObject* b = ref.Get();
            if (!b) return;
            // Runs at contact, before the squash. An empty function is allowed, as Step2 passes
            // for the right badge.
            if (onMeet) onMeet();
            eng::Tweens()
                .Scale(b, eng::Vec3{0.65f, 0.85f, 1}, 0.25f)
                .SetEase(eng::Ease::OutQuart)
                .OnComplete([ref, out] {
                    eng::SceneObject* c = ref.Get();
                    if (!c) return;
                    // The last two tweens run side by side; the badge has its full size 0.15 s
                    // before it stops moving.
                    eng::Tweens().Scale(c, 1.0f, 0.35f).SetEase(eng::Ease::OutQuart);
                    eng::Tweens().AnchorPos(c, out, 0.5f).SetEase(eng::Ease::OutQuart);
                });
        });
}

}  // namespace

void PKScreen::Show() {
    // Has to come before the badges are filled, because it calls Init on them and that clears
    // picture and name.
    SetDefault();
    if (eng::CanvasGroup* g = leftName.Get()) g->alpha = 0.01f;
    if (eng::CanvasGroup* g = rightName.Get()) g->alpha = 0.01f;
    UIManager* ui = UIManager::Instance();
    DataBaseManager* db = DataBaseManager::Instance();
    if (PKAvatarItem* left = leftAvatar.Get(); left && db) {
        left->LoadAvatar(db->GetAvatarId());
        left->ShowName(db->GetDisplayName());
    }
    if (PKAvatarItem* right = rightAvatar.Get(); right && ui) {
        right->LoadAvatar(ui->opponentAvatar);
        right->ShowName(ui->opponentName);
    }
    if (eng::SceneObject* fx = ObjectOf(vsVfx.Get())) fx->SetActive(false);
    if (Owner()) Owner()->SetActive(true);
    keepInFront_ = false;
    // Ends a Timeline still running from an earlier Show, so that two of them never drive the same
    // objects.
    StopAllRoutines();
    StartRoutine(Timeline());
    Guarded("Versus: the banner reload", [] {
        if (auto* banner = QuenfoldSDK::AdBanner::Instance()) banner->ReloadBanner();
    });
}

void PKScreen::SetDefault() {
    auto& tw = eng::Tweens();
    // Tweens are killed before anything is placed; a live one would overwrite the start pose on
    // its next update.
    for (eng::SceneObject* o :
         {leftBGRect.Get(), rightBGRect.Get(), ObjectOf(leftAvatar.Get()),
          ObjectOf(rightAvatar.Get()), ObjectOf(lightImg.Get()), ObjectOf(vsBG.Get()), vRect.Get(),
          sRect.Get(), leftFinal.Get(), rightFinal.Get()})
        if (o) tw.KillTweensOf(o);
    for (eng::CanvasGroup* g : {leftName.Get(), rightName.Get()})
        if (g) tw.KillTweensOf(g->Owner());
    Place(leftFinal.Get(), {0, 0});
    Place(rightFinal.Get(), {0, 0});
    // These start places repeat the numbers in BuildPKScreen, so a change belongs in both.
    Place(leftBGRect.Get(), {-1423, -2551});
    Place(rightBGRect.Get(), {1370, 2570});
    for (auto [badge, x] :
         {std::pair{leftAvatar.Get(), -730.0f}, std::pair{rightAvatar.Get(), 730.0f}}) {
        if (!badge) continue;
        badge->Init();
        Place(badge->Owner(), {x, 60});
        // A collision killed in mid squash leaves the badge at 0.65 by 0.85, hence the explicit
        // full scale.
        badge->Owner()->transform.localScale = {1, 1, 1};
    }
    for (eng::Image* img : {lightImg.Get(), vsBG.Get()})
        if (img) img->color = eng::Color(1, 1, 1, 0);
    // CloseScreen switches the light object off, so a second Show needs it on again, at alpha 0
    // until Step3.
    if (eng::SceneObject* light = ObjectOf(lightImg.Get())) light->SetActive(true);
    Place(vRect.Get(), {-830, 110});
    Place(sRect.Get(), {830, 20});
}

void PKScreen::LateUpdate() {
    eng::SceneObject* o = Owner();
    if (!keepInFront_ || !o || !o->Parent()) return;
    // With five siblings the front place is index 4. The intro is moved only when another object
    // has taken that place, not on each frame.
    const int last = static_cast<int>(o->Parent()->Children().size()) - 1;
    if (o->SiblingIndex() != last) o->SetAsLastSibling();
}

eng::Routine PKScreen::Timeline() {
    Step1();
    co_await eng::WaitSeconds{kSweepIn};
    UIManager* ui = UIManager::Instance();
    ShowThemeBackground(ui ? ui->themeId : 0);
    if (ui) {
        if (eng::Component* draw = ui->Slot(UIKind::RandomThemeScreen); draw && draw->Owner())
            draw->Owner()->SetActive(false);
    }
    Step2();
    // The constants count from Show, so each wait is a difference: 1.75 - 0.5 = 1.25 s here, then
    // 0.25 s and 0.4 s.
    co_await eng::WaitSeconds{kStep3At - kSweepIn};
    Step3();
    co_await eng::WaitSeconds{kStep4At - kStep3At};
    Step4();
    co_await eng::WaitSeconds{kDressUpAt - kStep4At};
    ui = UIManager::Instance();
    if (ui) {
        ui->SetDefaultDropGift();  // the gift drops of this battle start from nothing
        // Set before the request, so the next LateUpdate already lifts the intro over the new
        // screen.
        keepInFront_ = true;
        ui->SpawnGameScreen(-1);
    }
    co_await CloseScreen();
}

void PKScreen::ShowThemeBackground(int themeId) {
    if (UIManager* ui = UIManager::Instance()) ui->SetChoosedBG(themeId);
}

void PKScreen::Step1() {
    auto& tw = eng::Tweens();
    if (eng::SceneObject* o = leftBGRect.Get())
        tw.AnchorPos(o, {-560, 0}, kSweepIn).SetEase(eng::Ease::OutQuart);
    if (eng::SceneObject* o = rightBGRect.Get())
        tw.AnchorPos(o, {500, 0}, kSweepIn).SetEase(eng::Ease::OutQuart);
}

void PKScreen::Step2() {
    // One burst is enough for the collision, so only the left badge carries the callback.
    eng::Ref<TripleVFXController> fx = vsVfx;
    Collide(leftAvatar.Get(), {-3, 60}, {-103, 599}, [fx] {
        if (TripleVFXController* v = fx.Get()) v->Play(nullptr, false, false, false);
    });
    Collide(rightAvatar.Get(), {-12, 0}, {129, -379}, nullptr);
}

void PKScreen::Step3() {
    FadeImage(lightImg.Get(), 1, 0.25f);
    FadeGroup(leftName.Get(), 1, 0.25f);
    FadeGroup(rightName.Get(), 1, 0.25f);
}

void PKScreen::Step4() {
    auto& tw = eng::Tweens();
    // Both letters keep the height they start at and move sideways only. They arrive at 2.35 s,
    // just before kDressUpAt.
    if (eng::SceneObject* v = vRect.Get())
        tw.AnchorPos(v, {-77, 110}, 0.35f).SetEase(eng::Ease::OutQuart);
    if (eng::SceneObject* s = sRect.Get())
        tw.AnchorPos(s, {57, 20}, 0.35f).SetEase(eng::Ease::OutQuart);
    FadeImage(vsBG.Get(), 1, 0.35f);
}

eng::Routine PKScreen::CloseScreen() {
    co_await eng::WaitSeconds{kCloseWait};
    // No time limit: the intro stays up until the game screen reports that it is showing, and also
    // while there is no UIManager.
    co_await eng::WaitUntil{[] {
        UIManager* ui = UIManager::Instance();
        return ui && ui->IsShowing(UIKind::GameScreen);
    }};
    if (eng::SceneObject* light = ObjectOf(lightImg.Get())) light->SetActive(false);
    FadeImage(vsBG.Get(), 0, 0.25f);
    UIManager* ui = UIManager::Instance();
    const float w = ui ? ui->UI_Width : 1080;
    auto& tw = eng::Tweens();
    // The containers move by one screen width and take the badges along, wherever the collision
    // left them; the background halves have targets of their own.
    if (eng::SceneObject* o = leftFinal.Get()) tw.AnchorPos(o, {-w, 0}, kSweepOut);
    if (eng::SceneObject* o = rightFinal.Get()) tw.AnchorPos(o, {w, 0}, kSweepOut);
    if (eng::SceneObject* o = leftBGRect.Get())
        tw.AnchorPos(o, {-1580, 0}, kSweepOut).SetEase(eng::Ease::Linear);
    if (eng::SceneObject* o = rightBGRect.Get())
        tw.AnchorPos(o, {1580, 0}, kSweepOut).SetEase(eng::Ease::Linear);
    co_await eng::WaitSeconds{kSweepOut};
    keepInFront_ = false;
    if (Owner()) Owner()->SetActive(false);
}

}  // namespace pellavine
