#pragma once
// The shell's small popups: settings (sound and music switches, a top MREC), the rating popup
// (five stars; five sends the player to the store page) and the no-connection dialog (its
// button opens the system's network settings).
//
//   UIManager::Instance()->SpawnSettingsPopup();
//   UIManager::Instance()->SpawnRateView();
#include <vector>

#include "engine/core/object.h"
#include "game/screens/base_popup_controller.h"

namespace eng {
class Engine;
}

namespace pellavine {

class OnOffSwitch;

class SettingsPopupController : public BasePopupController {
  public:
    eng::Ref<OnOffSwitch> soundSwitch;
    eng::Ref<OnOffSwitch> musicSwitch;

    void Show() override;
    void OnDisable() override;
    void OnDestroy() override;
};

class RateView : public BasePopupController {
  public:
    static constexpr const char* kStoreUrl =
        "https://play.google.com/store/apps/details?id=com.pellavine.dressup";
    std::vector<eng::Ref<eng::SceneObject>> _stars;  // the lit star of each button, in order
    eng::Ref<eng::SceneObject> _androidLayout;
    eng::Ref<eng::SceneObject> _iosLayout;
    bool _isAndroid = true;

    // A completed play (a battle paid out, a look saved with its background): counted, and the
    // popup offered when it has not been shown yet, the count has reached "rating_location" and
    // "rating_popup" is on. True when it was offered.
    static bool OfferAfterCompletedPlay();

    void Show() override;
    void OnClickStars(int star);
    void OnClickClose();
    void UpdateStars(int curStarIndex);
    void DirectStore();
    int StarsLit() const;
};

class NoInternetPopupController : public eng::Component {
  public:
    eng::Ref<eng::Button> connectBtn;
    void OnEnable() override;
    void OnClickConnect();
};

// The dialog on the top layer (hidden); SystemCheck shows and hides it.
NoInternetPopupController* BuildNoInternetDialog(eng::SceneObject& top);

void RegisterSettingsPopup(eng::Engine& engine);
void RegisterRateView(eng::Engine& engine);

}  // namespace pellavine
