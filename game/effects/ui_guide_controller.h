#pragma once
// The guide hand: points at a button with strokes back and forth, over an optional dark layer
// that dims everything but that button (the target is moved under the guide, above the layer).
//
// Usage:
//   guide->StartGuiding(profileBtn, {115, 120}, {220, 220}, 45, 0.3f, true);
//   guide->cancelEvent.Raise();   // or Cancel(): fade out, hide
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/signal.h"
#include "engine/ui/image.h"

namespace pellavine {

class UIGuideController : public eng::Component {
  public:
    static constexpr float kDarkAlpha = 0.75f;
    static constexpr float kFadeSeconds = 0.25f;

    eng::Event<> cancelEvent;             // raised by the scene's sources: cancels the guide
    eng::Ref<eng::SceneObject> handRect;  // the hand picture
    eng::Ref<eng::Image> darkImg;         // full-screen dark layer
    eng::Vec2 startPos{0, 0};             // anchored positions of the hand, logical px
    eng::Vec2 endPos{0, 0};
    float duration = 0.3f;  // seconds per stroke (scaled game time)

    void Awake() override;
    void OnDestroy() override;

    // angle: degrees about z; isShowDark: draw the dark layer.
    void StartGuiding(eng::SceneObject* target, eng::Vec2 start, eng::Vec2 end, float angle,
                      float duration, bool isShowDark);
    void MoveFromStartPos();  // hand at startPos, slides to endPos and back, until stopped
    void MoveFromEndPos();    // the same strokes from endPos
    void Cancel();
    // Showing: started and not yet hidden by a cancel.
    bool IsShowing() const;

  private:
    void StopTweens();
    void Stroke(bool fromStart);
    eng::EventToken cancelToken_ = 0;
    bool cancelled_ = false;
};

}  // namespace pellavine
