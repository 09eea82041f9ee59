#pragma once
// Asks before an archive entry is deleted. Yes deletes its files, lists it as deleted, rebuilds
// the archive list and, when it was the worn entry, clears the stored main outfit.
//
//   UIManager::Instance()->SpawnConfirmPopup(entryId);
#include "engine/core/object.h"
#include "game/screens/base_popup_controller.h"

namespace pellavine {

class ConfirmPopup : public BasePopupController {
  public:
    eng::Ref<eng::Button> yesBtn, noBtn;
    int deleteId = -1;

    using BasePopupController::Show;  // the plain show stays reachable
    void Show(int id);
    void OnClickYesBtn();
    void OnClickNoBtn();
};

eng::SceneObject* BuildConfirmPopup(eng::SceneObject& parent);

}  // namespace pellavine
