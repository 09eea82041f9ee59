#pragma once
// The house ads: the game draws the simulated networks' ads itself, in its own look, each
// advertising one of the game's own features.
//   interstitial, app-open  a full-screen card; its close button appears after a countdown
//   rewarded                 a video-like card with a 5-second countdown; it pays only when
//                            watched to the end (closing early pays nothing)
//   banner, collapsible      a strip at the bottom of the screen
//   MREC                     a 300 x 250 card (900 x 750 logical px) at the top or the centre
// and the consent form. Everything counts real time: ads play while the game's time stands.
//
//   HouseAds* ads = BuildHouseAds(engine);   // installs itself as the networks' presenter
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "platform/sdk/ad_network.h"

namespace eng {
class Engine;
class SceneObject;
class Text;
class Button;
}  // namespace eng

namespace pellavine {

class HouseAds : public eng::Component, public plat::sdk::AdPresenter {
  public:
    static constexpr float kRewardedSeconds = 5.0f;
    static constexpr float kInterstitialCloseAfter = 3.0f;
    static constexpr float kAppOpenCloseAfter = 2.0f;

    eng::Ref<eng::SceneObject> layer;  // full screen, above everything

    void OnDestroy() override;
    void Update() override;

    // --- AdPresenter ---
    void ShowFullScreen(plat::sdk::AdFormat format, plat::sdk::FullScreenListener report) override;
    void SetView(int id, plat::sdk::AdFormat format, plat::sdk::ViewPosition position,
                 bool visible) override;
    void RemoveView(int id) override;

    // --- what a player (or a test) does ---
    bool FullScreenShowing() const { return static_cast<bool>(card_.Get()); }
    plat::sdk::AdFormat FullScreenFormat() const { return format_; }
    float Remaining() const { return remaining_; }  // countdown seconds left
    bool CanClose() const;                          // the close button is there
    void Close();                                   // the close button (rewarded: any time)
    void ClickAd();                                 // a tap on the ad's call to action
    bool ViewShowing(int id) const;
    int VisibleViews() const;

    // The consent form.
    void ShowConsentForm(std::function<void(bool accepted)> answer);
    bool ConsentFormShowing() const { return static_cast<bool>(consent_.Get()); }
    void AnswerConsent(bool accepted);

  private:
    void BuildCard(plat::sdk::AdFormat format);
    void Refresh();
    void Finish();

    eng::Ref<eng::SceneObject> card_;
    eng::Ref<eng::Text> countdown_;
    eng::Ref<eng::SceneObject> closeButton_;
    eng::Ref<eng::SceneObject> progressFill_;
    plat::sdk::AdFormat format_ = plat::sdk::AdFormat::Interstitial;
    plat::sdk::FullScreenListener report_;
    float remaining_ = 0;
    float total_ = 0;
    bool rewarded_ = false;
    bool openedSent_ = false;

    struct DrawnView {
        eng::Ref<eng::SceneObject> object;
        plat::sdk::AdFormat format = plat::sdk::AdFormat::Banner;
        plat::sdk::ViewPosition position = plat::sdk::ViewPosition::Bottom;
    };
    std::map<int, DrawnView> views_;
    // Views the network forgot, hidden and kept (with their map entry) for the next of their kind.
    std::vector<std::map<int, DrawnView>::node_type> spares_;
    eng::Ref<eng::SceneObject> consent_;
    std::function<void(bool)> consentAnswer_;
};

// The house ads' layer (its own canvas above everything) and the presenter, installed.
HouseAds* BuildHouseAds(eng::Engine& engine);

}  // namespace pellavine
