#pragma once
// One entry of the archive list: the look's thumbnail and its wear, edit and delete buttons.
//
//   item->Init(7);   // shows screenshot_7 when its file is there, else the cell hides
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/screens/ui_manager.h"

namespace eng {
class Button;
class Image;
class LayoutElement;
}  // namespace eng

namespace pellavine {

class ArchivesItem : public eng::Component {
  public:
    static constexpr float kCoverSeconds = 0.75f;

    eng::Ref<eng::Image> content;  // shows the thumbnail
    eng::Ref<eng::Button> okBtn, editBtn, deleteBtn;
    eng::Ref<eng::LayoutElement> myLayout;  // minimum size
    std::string myPath;                     // thumbnail path
    int myId = -1;                          // entry id

    ~ArchivesItem() override;
    void Init(int id);
    void SetCellSize(float size);
    bool Showing() const;

    void OnClickOkButton();      // wear it at home
    void OnClickEditButton();    // dress it again, saving back into this entry
    void OnClickDeleteButton();  // after a confirmation

  private:
    std::unique_ptr<LoadedPicture> picture_;
};

}  // namespace pellavine
