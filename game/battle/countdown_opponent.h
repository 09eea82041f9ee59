#pragma once
// The badge that counts down before the verdict: "00:03", "00:02", "00:01" a second apart, then
// "00:00", the completion and the badge hidden.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {
class Text;
}

namespace pellavine {

class CountdownOpponent : public eng::Component {
  public:
    using Action = std::function<void()>;
    static constexpr const char* kSound = "Waiting";
    static constexpr float kGrowSeconds = 0.3f;

    eng::Ref<eng::Text> timeTxt;

    // Shows the badge (it grows in) and counts `time` seconds of game time down.
    void Countdown(int time, Action completedAct);
    eng::Routine CountdownCorou(int time, Action completedAct);
};

}  // namespace pellavine
