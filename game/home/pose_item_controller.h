#pragma once
// One pose button of the pose list. Pose 1 is free; poses 2 and up carry an ad badge until a
// rewarded ad unlocks them for good. Tapping plays the pose on the player's doll and selects it.
//
//   item->tab = tab;  item->myBtn = btn;  item->adsGO = badge;  item->selectedGO = mark;
//   item->Init(2);
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"

namespace pellavine {

class PoseTab;

class PoseItemController : public eng::Component {
  public:
    int32_t id = 1;          // pose number, from 1
    bool backToIdle = true;  // the pose returns to idle when it ends
    eng::Ref<PoseTab> tab;
    eng::Ref<eng::Button> myBtn;
    eng::Ref<eng::SceneObject> adsGO;       // ad badge
    eng::Ref<eng::SceneObject> selectedGO;  // selection mark

    void Awake() override;  // wires myBtn
    void OnDestroy() override;

    void Init(int32_t _id);
    void ShowSelected();
    void HideSelected();
    void OnClickMyBtn();

  private:
    void Wire();
    void Play();  // the doll plays this pose once
    void Unlock();
    eng::EventToken clickToken_ = 0;
};

}  // namespace pellavine
