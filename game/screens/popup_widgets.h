#pragma once
// Small pieces the shell's own popups share: a rounded button with a label, and an on/off switch.
//
//   eng::Button* b = PillButton(panel, "OkButton", "OK", {0, -300}, {420, 140}, kRose);
//   auto* sw = BuildOnOffSwitch(panel, "SoundSwitch", {200, 100});
//   sw->Set(true, [](bool on) { ... });
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace eng {
class Button;
class SceneObject;
class Text;
}  // namespace eng

namespace pellavine {

// A five-pointed star of `fill` with a plum outline, `w` x `h` texture pixels.
eng::Pixels StarPixels(int w, int h, eng::Color fill);

eng::Button* PillButton(eng::SceneObject* parent, const char* name, const std::string& label,
                        eng::Vec2 pos, eng::Vec2 size, eng::Color fill);

// An on/off switch: a pill track and a round knob on the left (off) or right (on). A tap flips
// it and runs the action with the new state.
class OnOffSwitch : public eng::Component {
  public:
    using Action = std::function<void(bool on)>;
    eng::Ref<eng::SceneObject> knob;
    eng::Ref<eng::SceneObject> track;
    bool isOn = false;

    // Shows `on` without running anything; later taps run `act`.
    void Set(bool on, Action act);
    void Toggle();

  private:
    void Paint();
    Action act_;
};

OnOffSwitch* BuildOnOffSwitch(eng::SceneObject* parent, const char* name, eng::Vec2 pos);

}  // namespace pellavine
