#pragma once
// One tab of the dress-up screen's strip: a category's icon, with a highlight when chosen. The
// tab shows once its icon ("TabIcons/<category>.png") has loaded; a tap switches the grid to it.
//
//   tab->Init(3, category);   tab->SetChoosedUI();
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/doll/category_data.h"

namespace pellavine {

class GameScreen;

class BodyTabItem : public eng::Component {
  public:
    eng::Ref<eng::Image> icon;
    eng::Ref<eng::Button> myBtn;
    eng::Ref<eng::SceneObject> choosedBG;
    CategoryData myData;
    int myIndex = 0;
    eng::Ref<GameScreen> screen;  // set by the builder

    void Awake() override;
    void OnDestroy() override;

    void Init(int index, const CategoryData& data);
    void SetNormalUI();
    void SetChoosedUI();
    void OnClickMyButton();
    bool IsChoosed() const;

  private:
    eng::EventToken token_ = 0;
    bool wired_ = false;
};

}  // namespace pellavine
