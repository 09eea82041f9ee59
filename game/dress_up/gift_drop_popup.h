#pragma once
// The offer of an opened gift box: claim its hearts, or watch a rewarded video for three times
// as many. The hearts go into this visit's pot (UIManager::dropHeartValue), which the look's
// saving or the battle's reward pays out. A video that brings nothing leaves the offer open. The
// top MREC shows while the offer is open and goes whenever the popup hides.
//
//   UIManager::Instance()->SpawnDropGiftPopup(50);
#include <cstdint>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/screens/base_popup_controller.h"

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

namespace pellavine {

class GiftDropPopup : public BasePopupController {
  public:
    static constexpr int kAdMultiplier = 3;

    eng::Ref<eng::Text> valueTxt;
    eng::Ref<eng::Button> claimBtn, adsBtn;
    int myValue = 0;

    using BasePopupController::Show;  // the plain show stays reachable
    void Show(int value);
    void OnClickClaimBtn();
    void OnClickAdsBtn();

    void OnDisable() override;
    void OnDestroy() override;

  private:
    void SetUsable(bool usable);
    void OnAdResult(bool earned);
    // Each offer and each video request gets its own number, so an answer that comes after the
    // offer was taken another way pays nothing.
    uint64_t adRequest_ = 0;
    bool adAnswered_ = false;
};

// The popup's objects under `parent` (the popup layer), hidden.
eng::SceneObject* BuildGiftDropPopup(eng::SceneObject& parent);
// Registers the offer as the gift-drop kind, shown with the hearts offered.
void RegisterGiftDropPopup(eng::Engine& engine);

}  // namespace pellavine
