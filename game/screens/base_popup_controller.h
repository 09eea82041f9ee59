#pragma once
// The base of every popup: the body zooms in (out-back) and out over DURATION while the dimmer
// fades to MAX_FADE and back; taps on the close button are ignored while the body is scaling.
// Closing hides the popup but keeps it loaded (the next popup spawn destroys it).
//
//   class HintPopup : public BasePopupController { ... void Show(int themeId) { ...; Show(); } };
//   popup->content = body;  popup->closeBtn = closeButton;  popup->shadowImg = dimmer;
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace pellavine {

class BasePopupController : public eng::Component {
  public:
    using Action = std::function<void()>;
    static constexpr float MAX_FADE = 0.8f;   // dimmer opacity when open
    static constexpr float DURATION = 0.33f;  // seconds, zoom and fade

    eng::Ref<eng::SceneObject> content;  // the body that zooms
    eng::Ref<eng::Button> closeBtn;      // optional
    eng::Ref<eng::Image> shadowImg;      // optional full-screen dimmer
    bool isScaling = false;

    virtual void InitUI(Action initAct);
    virtual void Show();
    virtual void ClosePopup(Action act);
    virtual bool IsScaling() { return isScaling; }

    void ZoomInContentRect(Action completedAct);
    void ZoomOutContentRect(Action act);
};

// A popup frame in the shell's look, for popups that have no art of their own yet: a full-
// screen dimmer, a rounded pastel panel with a soft outline, a title and a round close button.
struct PopupFrame {
    eng::SceneObject* root = nullptr;     // full screen; hidden until shown
    eng::SceneObject* content = nullptr;  // the panel (zooms)
    eng::Image* dimmer = nullptr;
    eng::Button* closeButton = nullptr;
    eng::Text* title = nullptr;
};
// Builds the frame into `root` (the popup's own object, made full screen and hidden) and wires
// it into `popup` (content, closeBtn, shadowImg) when given.
PopupFrame BuildPopupFrame(eng::SceneObject& root, eng::Vec2 panelSize,
                           const std::string& titleText, BasePopupController* popup);

}  // namespace pellavine
