#pragma once
// The first loading: shown on the screen manager's first frame with the doll in a random
// ready-made outfit, it stays until the services layer calls UIManager::EndFirstLoading, or by
// itself after 10 s of connected time. It ends in a covered transition in which the stage is
// set for home.
//
//   loading->Show();                      // counters reset, doll dressed one frame later
//   loading->EndFirstLoading(true);       // ends once it has shown MINIMUM_LOAD_TIME
//
// Both counters move only while the device has a network connection and only with scaled game
// time: without a connection (or with the time scale at 0) the screen stands still.
//
// The screen is two roots: the backdrop under the doll (this object) and the front with the
// title, caption and progress bar above it (`front`); both show and hide together.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/screens/first_loading.h"

namespace eng {
class Engine;
class Image;
class SceneObject;
}  // namespace eng

namespace pellavine {

class LoadingScreen : public eng::Component, public FirstLoading {
  public:
    static constexpr float MINIMUM_LOAD_TIME = 2.5f;  // seconds of counting before a waited end
    static constexpr float kFallbackTime = 10.0f;     // seconds of counting until it ends itself
    static constexpr float kCoverTime = 1.0f;         // slide-in of the end transition
    static constexpr const char* kActOneLog = "======> act 1 loading";
    static constexpr const char* kActTwoLog = "======> act 2 loading";

    float countTimeShow = 0;  // seconds the screen has been counting
    float countTimeHide = 0;  // fallback countdown, seconds

    eng::Ref<eng::SceneObject> front;  // title, caption and bar, drawn above the doll
    eng::Ref<eng::Image> progressFill;

    void Show() override;
    void Hide();
    // Frees the textures of the screen's pictures (decoded again if it shows again).
    void ReleasePictures();
    bool IsShowing() const;
    // Ignored when the screen is not showing or its end has begun; a waited end already pending
    // is hurried by a call that does not wait.
    void EndFirstLoading(bool waitMinTime) override;
    void DelayToHide();
    bool IsEnding() const { return hideStarted_; }
    // How full the bar is: up to 0.9 while counting, 1 once the end has begun.
    float Progress() const;

    void Update() override;

  private:
    eng::Routine WaitMinTimeThenHide();
    eng::Routine DressDollNextFrame(std::string outfit);
    void CoveredStep();

    bool hideStarted_ = false;
    eng::RoutineHandle waitMin_;
    float shownProgress_ = 0;
};

// Builds the loading screen's two roots in the main scene (hidden) and returns the screen.
LoadingScreen* BuildLoadingScreen(eng::Engine& engine, eng::Vec2 uiSize);

}  // namespace pellavine
