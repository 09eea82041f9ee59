#include "game/dress_up/body_tab_item.h"

#include <string>

#include "game/dress_up/game_screen.h"
#include "game/stage/stage.h"

namespace pellavine {

void BodyTabItem::Awake() {
    if (wired_ || !myBtn) return;
    wired_ = true;
    token_ = myBtn->onClick.Add([this] { OnClickMyButton(); });
}

void BodyTabItem::OnDestroy() {
    if (eng::Button* b = myBtn.Get(); b && wired_) b->onClick.Remove(token_);
    wired_ = false;
}

void BodyTabItem::Init(int index, const CategoryData& data) {
    Awake();  // the builder fills the fields after the component is added
    myIndex = index;
    myData = data;
    SetNormalUI();
    eng::SceneObject* self = Owner();
    if (!self) return;
    Stage* stage = Stage::Instance();
    eng::Image* img = icon.Get();
    if (!stage || !img) {
        self->SetActive(true);  // nothing to wait for
        return;
    }
    // Hidden until its icon is there: a tab without a picture would be a blank button.
    self->SetActive(false);
    eng::Ref<eng::SceneObject> ref = self;
    stage->LoadImageStreamingAssets(img, "TabIcons/" + data.categoryName + ".png", [ref] {
        if (eng::SceneObject* o = ref.Get()) o->SetActive(true);
    });
}

void BodyTabItem::SetNormalUI() {
    if (eng::SceneObject* bg = choosedBG.Get()) bg->SetActive(false);
}

void BodyTabItem::SetChoosedUI() {
    if (eng::SceneObject* bg = choosedBG.Get()) bg->SetActive(true);
}

bool BodyTabItem::IsChoosed() const {
    const eng::SceneObject* bg = choosedBG.Get();
    return bg && bg->ActiveSelf();
}

void BodyTabItem::OnClickMyButton() {
    if (GameScreen* s = screen.Get()) s->ShowFullBodyPartType(myIndex, myData);
}

}  // namespace pellavine
