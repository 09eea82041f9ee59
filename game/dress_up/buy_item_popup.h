#pragma once
// The buy popup of the dress-up screen: a priced item can be paid with money (the coin button,
// usable only when the player has at least the price) or with a rewarded video (the ad button).
// Either way the grid's action runs, which unlocks the item for good and puts it on.
//
//   UIManager::Instance()->SpawnBuyItemPopup(300, [] { /* unlock and wear */ });
#include <functional>

#include "game/screens/base_popup_controller.h"  // also the button, image and text types

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

namespace pellavine {

class BuyItemPopup : public BasePopupController {
  public:
    static constexpr float kCountSeconds = 1.25f;  // the money display's count-down
    // The coin button's picture and the money text when the money does not reach the price.
    static constexpr eng::Color kInactiveTint = eng::Color::FromBytes(97, 87, 87, 155);

    eng::Ref<eng::Text> questionTxt;
    eng::Ref<eng::Text> usercoinTxt;  // the player's money
    eng::Ref<eng::Image> coinImg;     // the coin button's face
    eng::Ref<eng::Button> adsBtn, coinBtn;
    eng::Ref<eng::Text> priceTxt;  // the price on the coin button
    std::function<void()> act;
    int cost = 0;

    using BasePopupController::Show;  // the plain show stays reachable
    void Show(int cost, std::function<void()> act);
    void ActiveCoinBtn();
    void InactiveCoinBtn();
    void OnClickAdsBtn();
    void OnClickCoinBtn();
    void BuyCompleted();

  private:
    void RunAct();
};

eng::SceneObject* BuildBuyItemPopup(eng::SceneObject& parent);
void RegisterBuyItemPopup(eng::Engine& engine);

}  // namespace pellavine
