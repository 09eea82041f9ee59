/*
 * Shows a hand that strokes between two points to lead the player to a button. StartGuiding moves
 * the target under the guide, fades the dark layer in and, when that is done, shows the hand and
 * starts an endless stroke tween. Cancel, called directly or through cancelEvent, reverses this
 * with a fade and then hides the guide. The target is not handed back to its old parent, so the
 * owner of the button must do that.
 */
#include "game/effects/ui_guide_controller.h"

#include "engine/tween/tween_system.h"

namespace pellavine {

void UIGuideController::Awake() {
    cancelToken_ = cancelEvent.Add([this] { Cancel(); });
}

void UIGuideController::OnDestroy() {
    cancelEvent.Remove(cancelToken_);
    StopTweens();
}

bool UIGuideController::IsShowing() const {
    // False as soon as Cancel is called, although the object stays active until the fade ends.
    return Owner() && Owner()->ActiveSelf() && !cancelled_;
}

void UIGuideController::StopTweens() {
    auto& tw = eng::Tweens();
    if (Owner()) tw.KillTweensOf(Owner());  // the delayed show or hide without a dark layer
    if (auto* h = handRect.Get()) tw.KillTweensOf(h);
    if (auto* d = darkImg.Get()) tw.KillTweensOf(d);
}

void UIGuideController::StartGuiding(eng::SceneObject* target, eng::Vec2 start, eng::Vec2 end,
                                     float angle, float strokeSeconds, bool isShowDark) {
    eng::SceneObject* guide = Owner();
    if (!guide) return;
    cancelled_ = false;
    // Sibling order is drawing order: the guide goes above the screen, and inside it the target
    // and then the hand go to the end.
    guide->SetAsLastSibling();
    eng::SceneObject* hand = handRect.Get();
    if (target && target != guide) {
        // Above the dark layer from now on; it stays under the guide, where it was on screen.
        eng::Vec2 where = target->WorldPosition();
        target->SetParent(guide);
        target->SetWorldPosition(where);
    }
    if (hand) hand->SetAsLastSibling();

    // A hide still pending from an earlier Cancel would otherwise switch off the guide that is
    // starting now.
    StopTweens();
    // With the target's anchors and pivot, `start` and `end` are measured from the same origin as
    // the target's own anchored position.
    if (hand && target) {
        hand->transform.anchorMin = target->transform.anchorMin;
        hand->transform.anchorMax = target->transform.anchorMax;
        hand->transform.pivot = target->transform.pivot;
    }
    startPos = start;
    endPos = end;
    duration = strokeSeconds;
    if (hand) {
        hand->transform.localEulerAngles = {0, 0, angle};
        hand->SetActive(false);
    }

    eng::Image* dark = darkImg.Get();
    if (dark) {
        dark->color = eng::Color(0, 0, 0, 0);
        if (dark->Owner()) dark->Owner()->SetActive(isShowDark);
    }
    guide->SetActive(true);

    auto showHand = [this] {
        if (auto* h = handRect.Get()) h->SetActive(true);
        MoveFromStartPos();
    };
    // The fade also serves as the timer for the hand, so it is started even when isShowDark is
    // false and the layer's object is inactive.
    if (dark) {
        eng::Tweens()
            .To(
                dark, [dark] { return dark->color.a; }, [dark](float a) { dark->SetAlpha(a); },
                kDarkAlpha, kFadeSeconds)
            .OnComplete(showHand);
    } else {
        eng::Tweens().DelayedCall(guide, kFadeSeconds, showHand);
    }
}

void UIGuideController::MoveFromStartPos() {
    Stroke(true);
}

void UIGuideController::MoveFromEndPos() {
    Stroke(false);
}

void UIGuideController::Stroke(bool fromStart) {
    eng::SceneObject* hand = handRect.Get();
    if (!hand) return;
    eng::Tweens().KillTweensOf(hand);
    hand->transform.anchoredPosition = fromStart ? startPos : endPos;
    // Both strokes in one endless tween, made once: a stroke a loop would make a tween (and its
    // callbacks) on every stroke, for as long as the guide shows. Each stroke eases out.
    const eng::Vec2 a = fromStart ? startPos : endPos, b = fromStart ? endPos : startPos;
    // t runs from 0 to 2 per loop: below 1 is the way out, from 1 on the way back, so 1.5 is
    // halfway through the return's time. At 0.3 s a stroke the loop takes 0.6 s. The outer ease is
    // linear because each stroke is eased inside.
    eng::Tweens()
        .Virtual(hand, 0, 2, 2 * duration,
                 [hand, a, b](float t) {
                     const bool back = t >= 1;
                     const float e = eng::EaseValue(eng::kDefaultEase, back ? t - 1 : t);
                     hand->transform.anchoredPosition =
                         back ? eng::Lerp(b, a, e) : eng::Lerp(a, b, e);
                 })
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1);
}

void UIGuideController::Cancel() {
    eng::SceneObject* guide = Owner();
    if (!guide) return;
    cancelled_ = true;
    // Also drops a fade-in that has not finished, whose completion would show the hand again.
    StopTweens();
    if (auto* h = handRect.Get()) h->SetActive(false);
    // The guide may be destroyed before the fade ends, so the callback looks it up through a
    // reference.
    eng::Ref<eng::SceneObject> guideRef(guide);
    auto hide = [guideRef] {
        if (auto* g = guideRef.Get()) g->SetActive(false);
    };
    if (eng::Image* dark = darkImg.Get()) {
        eng::Tweens()
            .To(
                dark, [dark] { return dark->color.a; }, [dark](float a) { dark->SetAlpha(a); },
                0.0f, kFadeSeconds)
            .OnComplete(hide);
    } else {
        eng::Tweens().DelayedCall(guide, kFadeSeconds, hide);
    }
}

}  // namespace pellavine
