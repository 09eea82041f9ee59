#pragma once
// The ad-loading cover: a full-screen veil that fades in for half a second before an
// interstitial, so an interstitial never comes without warning. It always leads to an
// interstitial request, and the interstitial's events take it down (UIManager::HideSpamAds).
//
//   cover->ShowInter();   // banners hidden, fade in, 0.3 real seconds, ordinary interstitial
//   cover->ShowResume();  // the same for the return-to-app interstitial
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/canvas.h"

namespace pellavine {

class SpamAdsController : public eng::Component {
  public:
    static constexpr float kFade = 0.5f;
    static constexpr float kWait = 0.3f;  // real seconds after the fade

    eng::Ref<eng::CanvasGroup> myGroup;

    void ShowInter();
    void ShowResume();
    void Hide();
    bool IsUp() const;
    int requests = 0;  // interstitial requests made (tests)

  private:
    void ShowFor(bool resume);
    eng::Routine WaitThenAsk(bool resume);
    eng::RoutineHandle wait_;
};

// The cover on `top` (full screen, hidden).
SpamAdsController* BuildSpamAdsCover(eng::SceneObject& top);

}  // namespace pellavine
