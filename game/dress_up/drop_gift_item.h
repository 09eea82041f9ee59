#pragma once
// A gift box that falls over the dress-up screen. It falls straight down from above its parent
// area to just above its bottom at a fixed speed; a tap on the way or the landing opens it: the
// lid slides up, the offer popup opens with 50 hearts and the box shrinks away. A box that lands
// while another box's offer is open waits for that popup to close before it opens.
//
//   box->Drop();   // the dress-up screen, on the first and tenth tab change of a visit
//   box->Hide();   // at once (the screen shown, a shot, submit)
//   box->Kill();   // shrinks away (the tick)
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"

namespace eng {
class SceneObject;
}

namespace pellavine {

class DropGiftItem : public eng::Component {
  public:
    static constexpr float kSecondsPerPixel = 6.0f / 1000;
    static constexpr float kStartAbove = 100;  // above the parent's top edge
    static constexpr float kLandAbove = 40;    // above the parent's bottom edge
    static constexpr eng::Vec2 kLidClosed{0, 20};
    static constexpr eng::Vec2 kLidOpen{0, 72};
    static constexpr float kLidSeconds = 0.35f;
    static constexpr float kShrinkDelay = 0.25f;  // after the lid is up
    static constexpr float kShrinkSeconds = 0.25f;
    static constexpr float kKillSeconds = 0.5f;
    static constexpr int kHearts = 50;  // what the offer popup is opened with

    eng::Ref<eng::Button> myBtn;
    eng::Ref<eng::SceneObject> myRect;      // the box
    eng::Ref<eng::SceneObject> topRect;     // the lid
    eng::Ref<eng::SceneObject> heartsRect;  // the hearts inside, seen once the lid is up
    eng::Vec2 beginPos, endPos;
    float duration = 0;

    void Drop();
    void OnClickMyBtn();
    void Hide();
    void Kill();
    // Runs `act` once the offer popup is no longer showing (checked once a frame).
    void WaitDropGiftActive(std::function<void()> act);

    bool IsShowing() const;
    // The fall's length in seconds between two anchored positions.
    static float FallSeconds(eng::Vec2 from, eng::Vec2 to);

  private:
    void Landed();
    void StopMotion();
    void SetUsable(bool usable);
    eng::Routine WaitPopupHidden(std::function<void()> act);
};

// One closed gift box under `parent` (a full-screen area the boxes fall over), hidden.
DropGiftItem* BuildDropGiftItem(eng::SceneObject& parent, int index);

}  // namespace pellavine
