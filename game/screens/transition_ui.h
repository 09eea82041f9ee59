#pragma once
// The curtain that hides full-screen changes: it slides in from the right (out-quad, `timeWait`
// seconds), covers the screen while the old screen is replaced, and slides out to the left
// (out-quad, 1 s) once the new screen says it is ready.
//
//   ui->ShowTransition([] { spawn the next screen }, [] { hide the old one }, 0.75f);
//   ... the next screen, when shown: ui->HideTransition([] { show my content });
//
// Geometry, in logical UI pixels, for a logical UI of W x H: the curtain is (W + 918 + 1183) x
// 1.5 H, anchored at the left-middle of the screen; it rests at (W, 0) just off the right edge,
// covers at (-918, 0) and leaves to (-width, 0).
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace pellavine {

class TransitionUI : public eng::Component {
  public:
    using Action = std::function<void()>;
    static constexpr float kLead =
        918;  // logical pixels of curtain left of the screen when covering
    static constexpr float kTrail = 1183;         // ... and right of it
    static constexpr float kSlideOutTime = 1.0f;  // seconds

    eng::Ref<eng::SceneObject> contentRect;  // the curtain (default: this object)
    eng::Vec2 mySize, startPos, midPos, finishPos;
    bool isLoading = false;
    bool isGoingMid = false;

    void Awake() override;
    void OnDisable() override;  // hidden: both flags cleared

    void MultiScreen(float totalWid, float totalHei);
    void ShowTransition(Action act1, Action act2, float timeWait);
    void HideTransition(Action act);
    bool IsLoading() const { return isLoading; }

    // The curtain's look: generated cloth and a caption, sized to `mySize`.
    void BuildLook();

  private:
    eng::Routine WaitForMiddle(Action act);
    void SlideOut();
    eng::SceneObject* Curtain() const;
};

}  // namespace pellavine
