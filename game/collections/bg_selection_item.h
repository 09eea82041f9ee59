#pragma once
// One background of the selection list (its id is also its index). Backgrounds from 2 on carry
// an ad badge until a rewarded ad unlocks them for good.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {
class Button;
class Image;
class SceneObject;
}  // namespace eng

namespace pellavine {

class BGSelectionScreen;

class BGSelectionItem : public eng::Component {
  public:
    int id = 0;
    eng::Ref<eng::Image> myImg;
    eng::Ref<eng::Button> myBtn;
    eng::Ref<eng::Image> border;
    eng::Ref<eng::SceneObject> selectedGO;
    eng::Ref<eng::SceneObject> adsGO;
    eng::Color greenCol = eng::Color::FromBytes(120, 214, 160);
    eng::Color purpleCol = eng::Color::FromBytes(178, 140, 226);
    eng::Ref<BGSelectionScreen> screen;

    void Init(int _id);
    void UpdateContent();  // the replacement thumbnail, when this id is replaced
    void SetNormalUI();
    void SetChoosedUI();
    void OnClickMyButtonVer2();
    bool IsLocked() const;  // the ad badge shows
};

}  // namespace pellavine
