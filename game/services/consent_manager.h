#pragma once
// The privacy-consent step before any ad network starts. The ad gate hands it the action to run
// when ads may be requested and the actions that freeze and unfreeze the game while the form is
// on screen. A consent error lets the game go on to the ad gate without a form.
//
//   ConsentManager::Instance->InitUMP(decide, [] { pause(); }, [] { resume(); });
#include <functional>

#include "engine/core/component.h"

namespace QuenfoldSDK {

class ConsentManager : public eng::Component {
  public:
    using Action = std::function<void()>;
    static inline ConsentManager* Instance = nullptr;

    bool _isDebug = false;  // ask as if the device were in the EEA
    void Awake() override;
    void OnDestroy() override;

    void InitUMP(Action callback, Action pauseFunc, Action resumeFunc);
    void PauseGame();
    void ResumeGame();

  private:
    void RunCallback();
    Action _callback, _pauseFunc, _resumeFunc;
};

}  // namespace QuenfoldSDK
