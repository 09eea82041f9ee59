/*
 * Plays the reveal as a chain of timed stages. Show cancels the stages of an earlier reveal and
 * starts Run, which loads the pictures by id and alternates white flashes with three camera-like
 * glides. The last glide starts a delayed name stage, whose badge animation ends by showing the
 * close button and starting the auto-close timer. Button and timer both lead to HideCorou, which
 * hides the objects under a white flash, lifts the leaderboard's cover and deactivates the root.
 * Each stage has its own routine handle and clears it when its waiting is over.
 */
#include "game/leaderboard/unlock_character_effect.h"

#include <cmath>
#include <random>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "game/core/guarded.h"
#include "game/core/ui_tree.h"
#include "game/data/data_base_manager.h"
#include "game/effects/list_vfx_controller.h"
#include "game/effects/particle_looks.h"
#include "game/effects/single_vfx_controller.h"
#include "game/leaderboard/leaderboard_progress.h"
#include "game/screens/ui_manager.h"
#include "game/sound/sound_manager.h"

namespace pellavine {

namespace {

// Passes null through, so an unset reference can go straight into Hide.
eng::SceneObject* ObjectOf(eng::Component* c) {
    return c ? c->Owner() : nullptr;
}

void Hide(eng::SceneObject* o) {
    if (o) o->SetActive(false);
}

void Sound(const char* name) {
    Guarded("Reveal: a sound", [name] {
        if (SoundManager* s = SoundManager::Instance()) s->PlaySound(name);
    });
}

// Starts from the alpha the image has at that moment and leaves its colour channels alone. The
// callbacks hold a Ref and check it, because the image may be destroyed while the fade runs.
eng::Tween& FadeTo(eng::Image* img, float alpha, float seconds) {
    eng::Ref<eng::Image> ref = img;
    return eng::Tweens()
        .Alpha(
            img, [ref] { return ref ? ref->color.a : 0.0f; },
            [ref](float a) {
                if (eng::Image* i = ref.Get()) i->color.a = a;
            },
            alpha, seconds)
        .SetEase(eng::Ease::Linear);
}

// Alpha of every image under an object (the banners fade as a whole).
eng::Tween& FadeTree(eng::SceneObject* o, float from, float to, float seconds) {
    eng::Ref<eng::SceneObject> ref = o;
    // The images are gathered anew on each step, and each gets the same alpha in place of its own.
    // This also runs once before the tween is made, so a delayed fade already shows its starting
    // alpha during the delay.
    auto set = [ref](float a) {
        eng::SceneObject* root = ref.Get();
        if (!root) return;
        std::vector<eng::Image*> images;
        root->GetComponentsInChildren(images, true);
        for (eng::Image* img : images) img->color.a = a;
    };
    set(from);
    return eng::Tweens().Virtual(o, from, to, seconds, set);
}

}  // namespace

void UnlockCharacterEffect::Awake() {
    Wire();
}

// Called from both Awake and Show, because the builder assigns closeBtn only after adding the
// component. The first call that finds the button subscribes, and wired_ keeps later calls from
// adding a second handler.
void UnlockCharacterEffect::Wire() {
    if (wired_ || !closeBtn) return;
    wired_ = true;
    closeToken_ = closeBtn->onClick.Add([this] {
        if (eng::SceneObject* o = ObjectOf(closeBtn.Get())) o->SetActive(false);
        // The countdown has to stop here, or it would start a second close after this one.
        if (autoCloseCorou) StopRoutine(autoCloseCorou);
        autoCloseCorou = {};
        if (hide_) StopRoutine(hide_);
        hide_ = StartRoutine(HideCorou());
    });
}

void UnlockCharacterEffect::OnDestroy() {
    // The handler captures a bare this, so it must not outlive the component.
    if (eng::Button* b = closeBtn.Get()) b->onClick.Remove(closeToken_);
}

float UnlockCharacterEffect::Width() const {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->UI_Width : 1080.0f;
}

// The spans equal the starting offsets used in the three ShowChar methods, so change them
// together. At width 1080, shot 0 covers 540 units in 3.24 s, and shots 1 and 2 cover 270 units in
// 1.62 s each.
float UnlockCharacterEffect::GlideSeconds(int shot) const {
    const float w = Width();
    const float span = shot == 0 ? w * 0.5f : w * 0.25f;
    return std::fabs(span) * kGlidePerUnit;
}

void UnlockCharacterEffect::Show(int id) {
    Wire();
    if (Owner()) Owner()->SetActive(true);
    // All four stages are cancelled, since a HideCorou still waiting from the last reveal would
    // deactivate the root in the middle of this one.
    for (eng::RoutineHandle* h : {&run_, &name_, &hide_, &autoCloseCorou}) {
        if (*h) StopRoutine(*h);
        *h = {};
    }
    run_ = StartRoutine(Run(id));
}

void UnlockCharacterEffect::HideWhiteBg() {
    eng::Image* white = whiteBg.Get();
    if (!white) return;
    // Ends a flash still brightening, so that two tweens do not drive the same alpha in opposite
    // directions.
    eng::Tweens().KillTweensOf(white);
    eng::Ref<eng::Image> ref = white;
    FadeTo(white, 0, kFlashOut).OnComplete([ref] {
        if (eng::Image* w = ref.Get()) w->Owner()->SetActive(false);
    });
}

// Brightens from the current alpha and does not reset it. The image stays fully white afterwards
// until HideWhiteBg is called.
void UnlockCharacterEffect::Flash(float seconds) {
    eng::Image* white = whiteBg.Get();
    if (!white) return;
    eng::Tweens().KillTweensOf(white);
    white->Owner()->SetActive(true);
    FadeTo(white, 1, seconds);
}

// Needs a live charRect, which the callers check first, since a tween reference must be returned.
// The figure jumps to its start and only then moves; the caller chooses the easing.
eng::Tween& UnlockCharacterEffect::Glide(eng::Vec2 from, eng::Vec2 to, float scale, float seconds) {
    eng::SceneObject* c = charRect.Get();
    auto& tw = eng::Tweens();
    tw.KillTweensOf(c);
    c->transform.localScale = {scale, scale, 1};
    c->transform.anchoredPosition = from;
    c->SetActive(true);
    return tw.AnchorPos(c, to, seconds);
}

// First shot: at scale 1.8 the 1500 high figure is 2700 high, and raising it by 864 brings its
// lower part into view. It comes in from the right.
void UnlockCharacterEffect::ShowCharBottom() {
    if (eng::Image* b = bg.Get()) {
        b->Owner()->transform.localScale = {1.5f, 1.5f, 1};
        b->Owner()->transform.anchoredPosition = {0, 0};
        b->Owner()->SetActive(true);
    }

    if (charRect)
        Glide({Width() * 0.5f, 864}, {0, 864}, 1.8f, GlideSeconds(0)).SetEase(eng::Ease::InOutSine);
    // The figure and backdrop are already in place behind the full white, so this fade uncovers a
    // finished shot and the jump is not seen.
    HideWhiteBg();
    Sound("Camera_Lower_Half");
    if (SingleVFXController* v = polygonVfx.Get()) v->Play(nullptr, true);
}

// Second shot: the same scale as before, but the figure is lowered by 645 to show its upper part,
// and it enters from the left.
void UnlockCharacterEffect::ShowCharTop() {
    if (eng::Image* b = bg.Get()) {
        b->Owner()->transform.localScale = {2, 2, 1};
        // The backdrop is scaled from its bottom edge. On a 1920 high screen it is 1925 high, so
        // doubled it is 3850, and lowered by 1100 its top edge still stands at 2750.
        b->Owner()->transform.anchoredPosition = {0, -1100};
    }
    if (charRect)
        Glide({Width() * -0.25f, -645}, {0, -645}, 1.8f, GlideSeconds(1))
            .SetEase(eng::Ease::InOutSine);
    HideWhiteBg();
    Sound("Camera_Upper_Half");
}

// Last shot: the figure shrinks to 0.8 to fit as a whole and enters from the right.
void UnlockCharacterEffect::ShowCharFinal() {
    if (eng::Image* b = bg.Get()) {
        b->Owner()->transform.localScale = {1, 1, 1};
        b->Owner()->transform.anchoredPosition = {0, 0};
    }
    const float d = GlideSeconds(2);
    if (charRect) Glide({Width() * 0.25f, 230}, {0, 230}, 0.8f, d).SetEase(eng::Ease::OutQuart);
    HideWhiteBg();
    if (ListVFXController* v = unlockVFX.Get()) v->Play(nullptr, true);
    if (SingleVFXController* v = bigStarVfx.Get()) v->Play(nullptr, false);
    if (name_) StopRoutine(name_);
    // At width 1080 the glide takes 1.62 s, so the name stage begins after about 0.49 s, while the
    // figure is still moving.
    name_ = StartRoutine(DelayShowCharName(d * 0.3f));
}

eng::Routine UnlockCharacterEffect::DelayShowCharName(float time) {
    co_await eng::WaitSeconds{time};
    // The waiting is over, so the handle is dropped before the rest runs and a later Show has
    // nothing to stop here.
    name_ = {};
    RandomVoice();
    ShowCharName();
}

// Starts four separate animations: name banner, top banner, star and badge. Only the badge's chain
// leads on to the close button and the auto-close, so both depend on newRect being set.
void UnlockCharacterEffect::ShowCharName() {
    auto& tw = eng::Tweens();
    if (eng::SceneObject* b = bannerRect.Get()) {
        tw.KillTweensOf(b);
        b->transform.anchoredPosition = {0, -600};
        b->transform.localScale = {0.15f, 0.15f, 1};
        b->SetActive(true);
        if (eng::Image* n = charName.Get()) n->Owner()->SetActive(false);
        FadeTree(b, 0, 1, 0.25f);
        eng::Ref<UnlockCharacterEffect> self = this;
        // The name picture stays hidden until the banner has grown to full size. It then slides in
        // from the left and overshoots slightly before it settles.
        tw.Scale(b, 1.0f, 0.25f).OnComplete([self] {
            UnlockCharacterEffect* e = self.Get();
            eng::Image* n = e ? e->charName.Get() : nullptr;
            if (!n) return;
            n->color.a = 1;
            eng::SceneObject* o = n->Owner();
            o->transform.anchoredPosition = {-1164, -657};
            o->SetActive(true);
            eng::Tweens().AnchorPos(o, {0, -573}, 0.45f).SetEase(eng::Ease::OutBack);
        });
    }
    if (eng::SceneObject* t = topBannerRect.Get()) {
        tw.KillTweensOf(t);
        t->transform.localScale = {1, 1, 1};
        t->transform.anchoredPosition = {0, -545};
        t->SetActive(true);
        FadeTree(t, 0, 0, 0);
        tw.AnchorPos(t, {-338, -462}, 0.6f).SetDelay(0.2f).SetEase(eng::Ease::OutBack);
        FadeTree(t, 0, 1, 0.6f).SetDelay(0.2f);
    }
    if (eng::SceneObject* s = starRect.Get()) {
        tw.KillTweensOf(s);
        // The star starts at zero size, turned by 120 degrees, and comes upright while it grows.
        s->transform.localEulerAngles = {0, 0, -120};
        s->transform.localScale = {0, 0, 1};
        s->SetActive(true);
        tw.Scale(s, 1.0f, 0.6f).SetDelay(0.2f).SetEase(eng::Ease::OutBack);
        tw.RotateZ(s, 0, 0.6f).SetDelay(0.2f).SetEase(eng::Ease::OutBack);
    }
    if (eng::SceneObject* n = newRect.Get()) {
        tw.KillTweensOf(n);
        n->transform.localScale = {0, 0, 1};
        n->SetActive(true);
        eng::Ref<UnlockCharacterEffect> self = this;
        eng::Ref<eng::SceneObject> ref = n;
        // The badge waits 0.5 s, grows to double size by 0.8 s and settles at normal size by 1.1
        // s. Only then can the reveal be closed, so the button does not appear over a
        // half-finished picture.
        tw.Scale(n, 2.0f, 0.3f).SetDelay(0.5f).OnComplete([self, ref] {
            eng::SceneObject* o = ref.Get();
            if (!o) return;
            eng::Tweens().Scale(o, 1.0f, 0.3f).OnComplete([self] {
                UnlockCharacterEffect* e = self.Get();
                if (!e) return;
                if (eng::SceneObject* c = ObjectOf(e->closeBtn.Get())) c->SetActive(true);
                e->StartAutoClose();
            });
        });
    }
}

void UnlockCharacterEffect::RandomVoice() {
    Guarded("Reveal: the voice", [this] {
        DataBaseManager* db = DataBaseManager::Instance();
        // The voice is played only when the stored sound status is exactly 1; otherwise the
        // remembered voice also stays as it was.
        if (!db || db->GetSoundStatus() != 1) return;
        SoundManager* sound = SoundManager::Instance();
        // Stops the line of the previous reveal, so two voices do not overlap.
        if (sound && !currentVoicce.empty()) sound->StopSound(currentVoicce);
        // Both ends are included, so a pick of 11 is possible.
        std::uniform_int_distribution<int> pick(1, kVoiceCount);
        static std::mt19937 rng{std::random_device{}()};
        currentVoicce = "Voice" + std::to_string(pick(rng));
        if (sound) sound->PlaySound(currentVoicce);
    });
}

void UnlockCharacterEffect::StartAutoClose() {
    // Starting again replaces the running countdown, so there is at most one timer.
    if (autoCloseCorou) StopRoutine(autoCloseCorou);
    autoCloseCorou = StartRoutine(AutoClose());
}

eng::Routine UnlockCharacterEffect::AutoClose() {
    co_await eng::WaitSeconds{kAutoClose};
    // Dropped before the close begins, so that nothing later tries to stop this routine through an
    // old handle. From here on the steps match those of the button.
    autoCloseCorou = {};
    if (eng::SceneObject* c = ObjectOf(closeBtn.Get())) c->SetActive(false);
    if (hide_) StopRoutine(hide_);
    hide_ = StartRoutine(HideCorou());
}

// The tween and the wait run side by side. The screen is fully white after 0.25 s, the objects
// vanish behind it, and the white fades out over another 0.35 s. That adds up to the 0.6 s after
// which the cover lifts.
eng::Routine UnlockCharacterEffect::HideCorou() {
    if (eng::Image* white = whiteBg.Get()) {
        eng::Tweens().KillTweensOf(white);
        white->Owner()->SetActive(true);
        eng::Ref<UnlockCharacterEffect> self = this;
        FadeTo(white, 1, kCloseFlash).OnComplete([self] {
            if (UnlockCharacterEffect* e = self.Get()) {
                // The order matters: HideAllUI kills the tweens on the white image, so the
                // fade-out has to be started after it.
                e->HideAllUI();
                e->HideWhiteBg();
            }
        });
    }
    co_await eng::WaitSeconds{kCoverLift};
    hide_ = {};
    LeaderboardProgress* screen = nullptr;
    if (UIManager* ui = UIManager::Instance())
        screen = ui->SlotAs<LeaderboardProgress>(UIKind::LeaderboardScreen);
    // If the manager has no such screen in its slot, the reveal looks for one among its own
    // ancestors.
    if (!screen && Owner()) screen = Owner()->GetComponentInParent<LeaderboardProgress>();
    if (screen) {
        screen->InactiveCover();
        screen->isShowUnlockEffectCompleted = true;
    }
    // This also takes away the root's tap blocker, so the list can be tapped again.
    if (Owner()) Owner()->SetActive(false);
}

// Runs at build time, at the start of a reveal and in the middle of the close, so it has to cope
// with objects that are already hidden.
void UnlockCharacterEffect::HideAllUI() {
    auto& tw = eng::Tweens();
    // Fades are killed by image and the glide by scene object, so the list mixes both kinds
    // through their common base.
    for (eng::Object* o :
         {static_cast<eng::Object*>(blackBg.Get()), static_cast<eng::Object*>(whiteBg.Get()),
          static_cast<eng::Object*>(charRect.Get())}) {
        if (o) tw.KillTweensOf(o);
    }
    if (ListVFXController* v = transitionVfx.Get()) v->Stop();
    if (ListVFXController* v = unlockVFX.Get()) v->Stop();
    if (SingleVFXController* v = polygonVfx.Get()) v->Stop();
    if (SingleVFXController* v = bigStarVfx.Get()) v->Stop();
    // The white image is left out on purpose of the closing flash: it must stay visible to cover
    // this very step. Whoever needs it off has to switch it off separately.
    for (eng::SceneObject* o :
         {ObjectOf(bg.Get()), ObjectOf(charName.Get()), charRect.Get(), bannerRect.Get(),
          topBannerRect.Get(), starRect.Get(), newRect.Get(), ObjectOf(blackBg.Get()),
          mirrorRect.Get(), ObjectOf(closeBtn.Get())})
        Hide(o);
}

// Each wait matches the length of the animation just started, so a stage begins when the one
// before has finished. At width 1080 the final shot starts 1 + 0.5 + 3.24 + 0.5 + 1.62 + 0.5 =
// 7.36 s after the start.
eng::Routine UnlockCharacterEffect::Run(int id) {
    const std::string key = std::to_string(id);
    eng::Engine* engine = eng::Engine::Current();
    auto* assets = engine ? &engine->GetService<eng::AssetStore>() : nullptr;
    if (eng::Image* w = whiteBg.Get()) w->Owner()->SetActive(false);
    UIManager* ui = UIManager::Instance();
    const float h = ui ? ui->UI_Height : 1920.0f;
    if (eng::Image* b = bg.Get()) {
        b->Owner()->transform.sizeDelta = {3000, h + 5};
        b->Owner()->transform.anchoredPosition = {0, 0};
    }
    HideAllUI();
    if (charRect) {
        if (auto* img = charRect->GetComponent<eng::Image>()) {
            const eng::Sprite* s = assets ? assets->LoadSprite("CharsZoom/" + key) : nullptr;
            if (!s) eng::log::Warn("Reveal: no picture CharsZoom/" + key);
            // Set even when the picture was not found, so the character of an earlier reveal does
            // not stay on display.
            img->SetSprite(s);
        }
    }
    if (eng::Image* n = charName.Get()) {
        const eng::Sprite* s = assets ? assets->LoadSprite("CharsName/" + key) : nullptr;
        if (!s) eng::log::Warn("Reveal: no picture CharsName/" + key);
        n->SetSprite(s);
    }
    if (eng::Image* black = blackBg.Get()) {
        // HideAllUI has just switched the veil off, so it is made transparent, switched on and
        // then darkened to 0.4.
        black->color = eng::Color(0, 0, 0, 0);
        black->Owner()->SetActive(true);
        FadeTo(black, kVeilAlpha, kVeilIn);
    }
    if (ListVFXController* v = transitionVfx.Get()) v->Play(nullptr, false);
    Sound("Heart_Progress");
    co_await eng::WaitSeconds{kVeilIn};

    if (eng::Image* w = whiteBg.Get()) {
        // Flash starts from the current alpha, so a value left by an interrupted reveal has to be
        // cleared before the first one.
        w->color = eng::Color(1, 1, 1, 0);
        Flash(kFlash);
    }
    co_await eng::WaitSeconds{kFlash};

    // Taken away while the screen is fully white, so the change from veil to first shot is hidden.
    Hide(ObjectOf(blackBg.Get()));
    ShowCharBottom();
    co_await eng::WaitSeconds{GlideSeconds(0)};

    Flash(kFlash);
    co_await eng::WaitSeconds{kFlash};

    ShowCharTop();
    co_await eng::WaitSeconds{GlideSeconds(1)};

    Flash(kFlash);
    if (eng::SceneObject* m = mirrorRect.Get()) {
        eng::Tweens().KillTweensOf(m);
        m->transform.anchoredPosition = {1700, 0};
        m->SetActive(true);
        // The glint starts 0.3 s into the 0.5 s flash and needs 0.4 s, so it ends about 0.2 s into
        // the final shot, sweeping from right to left.
        eng::Tweens().AnchorPos(m, {-1700, 0}, 0.4f).SetDelay(0.3f).SetEase(eng::Ease::InQuart);
    }
    co_await eng::WaitSeconds{kFlash};

    ShowCharFinal();
    // IsRunning turns false here, although the final glide, the name stage and the close button
    // are still to come.
    run_ = {};
}

// --- the objects ---

namespace {

const eng::Sprite* Art(const std::string& name) {
    return ui::LoadArt(name, "Reveal");
}

// A null art is used for the plain colour layers and for the two pictures whose sprites Run sets
// later.
eng::Image* Picture(eng::SceneObject* parent, const char* name, const char* art, eng::Vec2 pos,
                    eng::Vec2 size, eng::Color fallback) {
    return ui::Picture(parent, name, art ? Art(art) : nullptr, pos, size, fallback);
}

eng::ParticleSystem* Particles(eng::SceneObject* parent, const char* name, uint32_t seed) {
    return ui::Particles(parent, name, seed, false);
}

}  // namespace

// The order of creation is the drawing order. The first particles lie behind the character, the
// banners in front of it, the white layer over all of these so that a flash covers them, and the
// close button above the white.
UnlockCharacterEffect* BuildUnlockCharacterEffect(eng::SceneObject& parent) {
    eng::SceneObject* root = parent.CreateChild("UnlockCharacterEffect");
    ui::Stretch(root);
    // Taps do not reach the list while the reveal runs.
    auto* blocker = root->AddComponent<eng::Image>();
    blocker->color = eng::Color(0, 0, 0, 0);
    const eng::Sprite* sparkle = Art("UI/sparkle");

    eng::Image* black = Picture(root, "BlackBg", nullptr, {0, 0}, {0, 0}, eng::Color(0, 0, 0, 0));
    ui::Stretch(black->Owner());
    // The backdrop stands on the bottom edge: scaled up, it still reaches the top of the screen.
    eng::Image* bg = Picture(root, "Bg", "Leaderboard/RevealBg", {0, 0}, {3000, 1925},
                             eng::Color::FromBytes(255, 214, 232));
    bg->Owner()->transform.anchorMin = bg->Owner()->transform.anchorMax = {0.5f, 0};
    bg->Owner()->transform.pivot = {0.5f, 0};

    eng::SceneObject* vfxBack = ui::Child(root, "TransitionVfx", {0, 0}, {0, 0});
    eng::ParticleSystem* t1 = Particles(vfxBack, "Sparkles", 41);
    particles::SparkleBurst(*t1, sparkle);
    eng::ParticleSystem* t2 = Particles(vfxBack, "Confetti", 43);
    particles::Confetti(*t2, 1080);
    auto* transitionVfx = vfxBack->AddComponent<ListVFXController>();
    transitionVfx->ps = {t1, t2};

    eng::SceneObject* bigStarObj = ui::Child(root, "BigStarVfx", {0, 230}, {0, 0});
    eng::ParticleSystem* bs = Particles(bigStarObj, "Star", 47);
    particles::SparkleBurst(*bs, sparkle);
    auto* bigStar = bigStarObj->AddComponent<SingleVFXController>();
    bigStar->ps = bs;

    eng::Image* ch =
        Picture(root, "Character", nullptr, {0, 230}, {880, 1500}, eng::Color::White());
    // Characters of different proportions fit into the same box without being stretched.
    ch->preserveAspect = true;

    eng::SceneObject* polyObj = ui::Child(root, "PolygonVfx", {0, 0}, {0, 0});
    eng::ParticleSystem* poly = Particles(polyObj, "Sparkles", 53);
    particles::SparkleBurst(*poly, sparkle);
    auto* polygon = polyObj->AddComponent<SingleVFXController>();
    polygon->ps = poly;

    eng::SceneObject* unlockObj = ui::Child(root, "UnlockVfx", {0, 230}, {0, 0});
    eng::ParticleSystem* u1 = Particles(unlockObj, "Ring", 59);
    particles::SparkleBurst(*u1, sparkle);
    eng::ParticleSystem* u2 = Particles(unlockObj, "Dots", 61);
    particles::SparkleBurst(*u2);
    auto* unlock = unlockObj->AddComponent<ListVFXController>();
    unlock->ps = {u1, u2};

    eng::Image* mirror = Picture(root, "Mirror", "Leaderboard/Glint", {1700, 0}, {420, 2400},
                                 eng::Color(1, 1, 1, 0.35f));
    // Tilted like this, its nearest corner at x 1700 is still about 1129 from the centre, well
    // outside a 1080 wide screen.
    mirror->Owner()->transform.localEulerAngles = {0, 0, -18};

    eng::Image* topBanner = Picture(root, "TopBanner", "Leaderboard/TopBanner", {0, -545},
                                    {420, 110}, eng::Color::FromBytes(186, 150, 230));
    ui::Label(topBanner->Owner(), "Label", "Unlocked!", {0, 4}, {380, 90}, 50, eng::Color::White());
    eng::Image* banner = Picture(root, "Banner", "Leaderboard/Banner", {0, -600}, {900, 230},
                                 eng::Color::FromBytes(255, 150, 190));
    eng::Image* name = Picture(root, "Name", nullptr, {0, -573}, {780, 170}, eng::Color::White());
    name->preserveAspect = true;
    eng::Image* star = Picture(root, "Star", "Leaderboard/Star", {360, -470}, {130, 130},
                               eng::Color::FromBytes(255, 220, 90));
    eng::Image* badge = Picture(root, "New", "Leaderboard/NewBadge", {330, 40}, {170, 110},
                                eng::Color::FromBytes(240, 80, 120));

    eng::Image* white = Picture(root, "WhiteBg", nullptr, {0, 0}, {0, 0}, eng::Color(1, 1, 1, 0));
    ui::Stretch(white->Owner());

    eng::SceneObject* close = ui::Anchored(root, "Close", {1, 1}, {-90, -160}, {120, 120});
    auto* closeImg = close->AddComponent<eng::Image>();
    closeImg->SetSprite(Art("Leaderboard/CloseButton"));
    if (!closeImg->HasSprite()) closeImg->color = eng::Color::FromBytes(240, 120, 160);
    auto* closeBtn = close->AddComponent<eng::Button>();

    auto* effect = root->AddComponent<UnlockCharacterEffect>();
    effect->bg = bg;
    effect->charName = name;
    effect->charRect = ch->Owner();
    effect->bannerRect = banner->Owner();
    effect->topBannerRect = topBanner->Owner();
    effect->starRect = star->Owner();
    effect->newRect = badge->Owner();
    effect->mirrorRect = mirror->Owner();
    effect->whiteBg = white;
    effect->blackBg = black;
    effect->transitionVfx = transitionVfx;
    effect->unlockVFX = unlock;
    effect->polygonVfx = polygon;
    effect->bigStarVfx = bigStar;
    effect->closeBtn = closeBtn;
    // Works through the references assigned above, so it has to come after them. It leaves the
    // white layer on, which is why that one is switched off by itself.
    effect->HideAllUI();
    white->Owner()->SetActive(false);
    root->SetActive(false);
    return effect;
}

}  // namespace pellavine
