#pragma once

namespace pellavine {

// What the stage asks of the dress-up screen when it places the doll for dressing: whether the
// current tab zooms on the head, and the zoom state the screen last showed. The dress-up screen
// component derives from this next to eng::Component.
class StageZoomScreen {
  public:
    virtual ~StageZoomScreen() = default;
    virtual bool IsScaleUpCharacter() const = 0;  // the current tab works on the head
    bool isScaleUp = false;                       // zoom state the doll was last placed with
};

}  // namespace pellavine
