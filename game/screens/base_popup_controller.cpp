/*
 * Opens and closes popups by scaling the body and fading the dimmer, and builds a ready-made frame
 * for popups without their own art. Show runs InitUI, which resets everything to the closed look
 * and activates the object, then ZoomInContentRect, which grows the body. ClosePopup runs the
 * reverse and hides the object when the shrink ends. The isScaling flag links the two halves: it
 * is raised when a movement starts and lowered when it completes, and the close button listens
 * only while it is down.
 */
#include "game/screens/base_popup_controller.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"
#include "game/screens/ui_shapes.h"
#include "game/services/mediation_manager.h"

namespace pellavine {

void BasePopupController::Show() {
    InitUI(nullptr);
    ZoomInContentRect(nullptr);
}

void BasePopupController::InitUI(Action initAct) {
    auto& tw = eng::Tweens();
    eng::SceneObject* body = content.Get();
    // A tween left from an earlier open or close would keep writing the scale that is reset below.
    if (body) tw.KillTweensOf(body);
    // Stays raised until ZoomInContentRect finishes, so InitUI must be followed by it or the close
    // button ignores taps.
    isScaling = true;
    if (body) body->transform.localScale = {0, 0, 1};
    if (eng::Image* dim = shadowImg.Get()) {
        tw.KillTweensOf(dim);
        dim->color.a = 0;
        tw.Alpha(
            dim, [dim] { return dim->color.a; }, [dim](float a) { dim->color.a = a; }, MAX_FADE,
            DURATION);
    }
    if (eng::Button* b = closeBtn.Get()) {
        // InitUI runs on each Show; without clearing, the listeners would pile up. It also drops
        // listeners added elsewhere, so those must be added after InitUI.
        b->onClick.Clear();
        b->onClick.Add([this] {
            if (!isScaling) ClosePopup(nullptr);
        });
    }
    if (eng::SceneObject* o = Owner()) o->SetActive(true);
    if (initAct) initAct();
}

void BasePopupController::ZoomInContentRect(Action completedAct) {
    // With no body there is nothing to animate, so the popup counts as open at once.
    eng::SceneObject* body = content.Get();
    if (!body) {
        isScaling = false;
        if (completedAct) completedAct();
        return;
    }
    eng::Tweens()
        .Scale(body, 1.0f, DURATION)
        .SetEase(eng::Ease::OutBack)
        .OnComplete([this, completedAct] {
            isScaling = false;
            if (completedAct) completedAct();
        });
}

// Only the button's listener checks isScaling; a direct call closes the popup even during its
// opening zoom, which is why running tweens are stopped first.
void BasePopupController::ClosePopup(Action act) {
    auto& tw = eng::Tweens();
    if (eng::SceneObject* body = content.Get()) tw.KillTweensOf(body);
    ZoomOutContentRect(act);
    if (eng::Image* dim = shadowImg.Get()) {
        tw.KillTweensOf(dim);
        tw.Alpha(
            dim, [dim] { return dim->color.a; }, [dim](float a) { dim->color.a = a; }, 0.0f,
            DURATION);
    }
    if (auto* mediation = QuenfoldSDK::MediationManager::Instance()) mediation->ShowMrec(false);
}

void BasePopupController::ZoomOutContentRect(Action act) {
    isScaling = true;
    // The flag is lowered and the object hidden before the action runs, so an action that shows
    // this popup again is not undone afterwards. The action is captured by value because it runs
    // after the shrink.
    auto hide = [this, act] {
        isScaling = false;
        if (eng::SceneObject* o = Owner()) o->SetActive(false);
        if (act) act();
    };
    eng::SceneObject* body = content.Get();
    if (!body) {
        hide();
        return;
    }
    eng::Tweens().Scale(body, 0.0f, DURATION).OnComplete(hide);
}

PopupFrame BuildPopupFrame(eng::SceneObject& root, eng::Vec2 panelSize,
                           const std::string& titleText, BasePopupController* popup) {
    using namespace shell_art;
    PopupFrame f;
    f.root = &root;
    f.root->transform.anchorMin = {0, 0};
    f.root->transform.anchorMax = {1, 1};
    f.root->transform.sizeDelta = {0, 0};

    eng::SceneObject* dim = f.root->CreateChild("Dimmer");
    dim->transform.anchorMin = {0, 0};
    dim->transform.anchorMax = {1, 1};
    dim->transform.sizeDelta = {0, 0};
    f.dimmer = dim->AddComponent<eng::Image>();
    f.dimmer->color = kDim;
    f.dimmer->color.a = 0;  // blocks taps below even while clear

    f.content = f.root->CreateChild("Content");
    f.content->transform.sizeDelta = panelSize;
    auto* panel = f.content->AddComponent<GeneratedGraphic>();
    panel->generator = [](int w, int h, float s) { return PanelPixels(w, h, s, PanelStyle{}); };

    // Title ribbon: a small rose pill across the top edge of the panel.
    eng::SceneObject* ribbon = f.content->CreateChild("TitleRibbon");
    ribbon->transform.anchorMin = ribbon->transform.anchorMax = {0.5f, 1};
    ribbon->transform.anchoredPosition = {0, -10};
    // Follows the panel up to a cap: a panel 800 wide gives 576, one 1000 wide would give 720 and
    // is held to 640.
    ribbon->transform.sizeDelta = {std::min(panelSize.x * 0.72f, 640.0f), 124};
    auto* rg = ribbon->AddComponent<GeneratedGraphic>();
    rg->generator = [](int w, int h, float s) {
        PanelStyle st;
        st.top = kRose;
        st.bottom = eng::Color::FromBytes(230, 122, 160);
        st.outline = kPlum;
        st.radius = 52;
        st.outlineWidth = 6;
        st.shadow = 10;
        return PanelPixels(w, h, s, st);
    };
    eng::SceneObject* title = ribbon->CreateChild("Title");
    title->transform.anchorMin = {0, 0};
    title->transform.anchorMax = {1, 1};
    // With stretched anchors a negative size is an inset, here 20 at each side and 10 at top and
    // bottom.
    title->transform.sizeDelta = {-40, -20};
    title->transform.anchoredPosition = {0, 4};
    f.title = title->AddComponent<eng::Text>();
    f.title->SetText(titleText);
    f.title->fontSize = 60;
    f.title->upperCase = true;
    f.title->color = kCream;
    f.title->raycastTarget = false;

    eng::SceneObject* close = f.content->CreateChild("CloseButton");
    // Anchored to the panel's top right corner, so it follows any panel size and zooms with the
    // content.
    close->transform.anchorMin = close->transform.anchorMax = {1, 1};
    close->transform.anchoredPosition = {-30, -36};
    close->transform.sizeDelta = {120, 120};
    auto* cg = close->AddComponent<GeneratedGraphic>();
    cg->generator = [](int w, int h, float s) { return CloseButtonPixels(w, h, s); };
    f.closeButton = close->AddComponent<eng::Button>();

    if (popup) {
        popup->content = f.content;
        popup->closeBtn = f.closeButton;
        popup->shadowImg = f.dimmer;
    }
    // Hidden last; InitUI activates the popup's object when it is shown.
    f.root->SetActive(false);
    return f;
}

}  // namespace pellavine
