/*
 * Moves one wide curtain through three resting points, startPos, midPos and finishPos, and runs
 * the callers' actions while it hides the screen. MultiScreen() must come first, since the slides
 * and BuildLook() read the sizes it sets. ShowTransition() and HideTransition() may overlap:
 * isGoingMid tells whether the curtain has reached the middle, and a hide that comes early waits
 * for it.
 */
#include "game/screens/transition_ui.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"
#include "game/screens/ui_shapes.h"

namespace pellavine {

void TransitionUI::Awake() {
    if (!contentRect) contentRect = Owner();
}

void TransitionUI::OnDisable() {
    isLoading = false;
    isGoingMid = false;
}

eng::SceneObject* TransitionUI::Curtain() const {
    eng::SceneObject* c = contentRect.Get();
    return c ? c : Owner();
}

void TransitionUI::MultiScreen(float totalWid, float totalHei) {
    // For a 1080 x 1920 screen the curtain is 3181 x 2880. It starts at x 1080, covers from -918
    // to 2263, and ends at -3181 with its right edge on the screen's left edge.
    mySize = {totalWid + kLead + kTrail, totalHei * 1.5f};
    startPos = {totalWid, 0};
    midPos = {-kLead, 0};
    finishPos = {-mySize.x, 0};
    isLoading = false;
    if (eng::SceneObject* c = Curtain()) {
        c->transform.anchorMin = c->transform.anchorMax = {0, 0.5f};
        c->transform.pivot = {0, 0.5f};
        c->transform.sizeDelta = mySize;
        c->transform.anchoredPosition = startPos;
        c->SetActive(false);
    }
}

void TransitionUI::ShowTransition(Action act1, Action act2, float timeWait) {
    eng::SceneObject* c = Curtain();
    if (!c) return;
    auto& tw = eng::Tweens();
    tw.KillTweensOf(c);
    isLoading = true;
    // Cleared before act1 runs, so a HideTransition() called from inside act1 waits for the middle
    // instead of sliding out at once.
    isGoingMid = false;
    c->SetActive(true);
    eng::log::Info("===> 1111");
    if (act1) act1();
    eng::log::Info("===> 2222");
    c->transform.anchoredPosition = startPos;
    tw.AnchorPos(c, midPos, timeWait).SetEase(eng::Ease::OutQuad).OnComplete([this, act2] {
        // Set before act2, so act2 may itself call HideTransition() and have it take effect
        // directly.
        isGoingMid = true;
        if (act2) act2();
    });
}

void TransitionUI::HideTransition(Action act) {
    if (!isGoingMid) {
        StartRoutine(WaitForMiddle(std::move(act)));
        return;
    }
    if (act) act();
    SlideOut();
}

eng::Routine TransitionUI::WaitForMiddle(Action act) {
    co_await eng::WaitUntil{[this] { return isGoingMid; }};
    co_await eng::WaitForEndOfFrame{};
    if (act) act();
    SlideOut();
}

void TransitionUI::SlideOut() {
    eng::SceneObject* c = Curtain();
    if (!c) return;
    auto& tw = eng::Tweens();
    // ShowTransition() kills this slide in the same way, so its completion cannot hide a curtain
    // that is coming in again.
    tw.KillTweensOf(c);
    tw.AnchorPos(c, finishPos, kSlideOutTime).SetEase(eng::Ease::OutQuad).OnComplete([this] {
        isLoading = false;
        isGoingMid = false;
        if (eng::SceneObject* cur = Curtain()) cur->SetActive(false);
    });
}

void TransitionUI::BuildLook() {
    eng::SceneObject* c = Curtain();
    if (!c) return;
    auto* g = c->GetComponent<GeneratedGraphic>();
    // Parts are looked up before they are added, so a repeated call restyles the same curtain
    // without doubling its caption.
    if (!g) g = c->AddComponent<GeneratedGraphic>();
    g->resolution = 0.4f;  // soft cloth: a smaller picture is plenty, and quick to make
    g->generator = [](int w, int h, float s) {
        return shell_art::CurtainPixels(w, h, s, kLead, kTrail);
    };
    // The game's name in the middle of the covering part.
    eng::SceneObject* caption = c->Find("Caption");
    if (!caption) caption = c->CreateChild("Caption");
    caption->transform.anchorMin = caption->transform.anchorMax = {0, 0.5f};
    caption->transform.pivot = {0.5f, 0.5f};
    // For a 1080 wide screen this is 918 + 540 = 1458, which lands at 540, the screen's middle,
    // once the curtain rests at -918.
    caption->transform.anchoredPosition = {kLead + (mySize.x - kLead - kTrail) * 0.5f, 0};
    caption->transform.sizeDelta = {900, 220};
    auto* t = caption->GetComponent<eng::Text>();
    if (!t) t = caption->AddComponent<eng::Text>();
    t->SetText("Pellavine");
    t->fontSize = 150;
    t->color = shell_art::kCream;
    t->raycastTarget = false;
    eng::SceneObject* sub = c->Find("Tagline");
    if (!sub) sub = c->CreateChild("Tagline");
    sub->transform.anchorMin = sub->transform.anchorMax = {0, 0.5f};
    sub->transform.anchoredPosition = caption->transform.anchoredPosition + eng::Vec2{0, -150};
    sub->transform.sizeDelta = {900, 90};
    auto* st = sub->GetComponent<eng::Text>();
    if (!st) st = sub->AddComponent<eng::Text>();
    st->SetText("dress up, shine on");
    st->fontSize = 54;
    st->color = shell_art::kPlum;
    st->raycastTarget = false;
}

}  // namespace pellavine
