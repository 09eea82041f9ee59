#pragma once
// The versus intro between the theme draw and the dressing: two background halves sweep in,
// the two badges collide in the middle and fly apart, the letters of the versus mark slam in;
// then the dress-up screen is opened behind it in theme mode and the intro sweeps away once that
// screen is up (it waits as long as it takes).
//
//   UIManager::Instance()->SpawnPKScreen();   // shows it with Show()
//
// Timeline from Show (game time): halves in 0 - 0.5 s; the theme's background and the badges
// 0.5 s; name plates and light 1.75 s; letters 2.0 s; the dress-up screen 2.4 s.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {
class CanvasGroup;
class Engine;
class Image;
class SceneObject;
}  // namespace eng

namespace pellavine {

class PKAvatarItem;
class TripleVFXController;

class PKScreen : public eng::Component {
  public:
    static constexpr float kSweepIn = 0.5f;
    static constexpr float kStep3At = 1.75f;
    static constexpr float kStep4At = 2.0f;
    static constexpr float kDressUpAt = 2.4f;
    static constexpr float kCloseWait = 0.25f;
    static constexpr float kSweepOut = 0.5f;

    eng::Ref<eng::SceneObject> leftBGRect, rightBGRect;
    eng::Ref<PKAvatarItem> leftAvatar, rightAvatar;
    eng::Ref<eng::Image> vsBG;
    eng::Ref<eng::Image> lightImg;
    eng::Ref<eng::SceneObject> vRect, sRect;
    eng::Ref<eng::SceneObject> leftFinal, rightFinal;
    eng::Ref<eng::CanvasGroup> leftName, rightName;
    eng::Ref<TripleVFXController> vsVfx;

    void Show();
    void SetDefault();
    void Step1();
    void Step2();
    void Step3();
    void Step4();
    eng::Routine CloseScreen();

    // Between the dress-up request and the sweep: the intro stays in front of that screen.
    void LateUpdate() override;

    // The theme's background behind the doll (the stage's chosen background; the intro calls
    // it at 0.5 s).
    static void ShowThemeBackground(int themeId);

  private:
    eng::Routine Timeline();
    bool keepInFront_ = false;
};

eng::SceneObject* BuildPKScreen(eng::SceneObject& parent);
void RegisterPKScreen(eng::Engine& engine);

}  // namespace pellavine
