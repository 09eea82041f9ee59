#pragma once
// The animated "Loading" caption of the loading screen: LOADING, then every 0.2 s of game time
// the next of LOADING / LOADING. / LOADING.. / LOADING... in a cycle (so the first caption stays
// 0.4 s). The cycle stops while the caption is hidden and starts again from LOADING when shown.
// The word stays still: the dots grow to its right inside a box as wide as "LOADING...".
//
//   auto* caption = obj->AddComponent<LoadingText>();
//   caption->loadingTxt = obj->AddComponent<eng::Text>();
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {
class Text;
}

namespace pellavine {

class LoadingText : public eng::Component {
  public:
    static constexpr float kStep = 0.2f;  // seconds of game time a caption

    eng::Ref<eng::Text> loadingTxt;  // defaults to a Text on this object

    void OnEnable() override;
    void OnDisable() override;

  private:
    eng::Routine Animate();
    void SetCaption(int dots);
    void KeepWordStill();
    eng::RoutineHandle running_;
    bool wordFixed_ = false;
};

}  // namespace pellavine
