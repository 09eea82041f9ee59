/*
 * Opens and closes the pose list by tweening the panel's height between 0 and maxHei, and keeps
 * track of the selected pose. The panel's active flag is the open state, so it is set before the
 * opening tween and cleared when the closing one ends. One tween handle is shared, and each change
 * of direction kills the running tween first.
 */
#include "game/home/pose_tab.h"

#include <algorithm>

#include "engine/tween/tween_system.h"
#include "game/home/pose_item_controller.h"

namespace pellavine {

bool PoseTab::IsOpen() const {
    const eng::SceneObject* r = myRect.Get();
    return r && r->ActiveSelf();
}

float PoseTab::Height() const {
    const eng::SceneObject* r = myRect.Get();
    return r ? r->transform.sizeDelta.y : 0;
}

PoseItemController* PoseTab::Item(int32_t id) const {
    // Ids start at 1: with three items, id 3 gives items[2], while 0 and 4 give null.
    if (id < 1 || id > static_cast<int32_t>(items.size())) return nullptr;
    return items[static_cast<size_t>(id - 1)].Get();
}

void PoseTab::SetHeight(float h) {
    if (eng::SceneObject* r = myRect.Get()) r->transform.sizeDelta = {wid, h};
}

void PoseTab::Hide() {
    // A tween left running would set the height again after this.
    eng::Tweens().Kill(anim_);
    anim_ = {};
    SetHeight(0);
    if (eng::SceneObject* r = myRect.Get()) r->SetActive(false);
}

void PoseTab::ScaleUp() {
    eng::SceneObject* r = myRect.Get();
    if (!r) return;
    // Refreshes badges and marks on each opening, since unlocks or the selection may have changed
    // while the list was closed.
    for (size_t i = 0; i < items.size(); ++i)
        if (PoseItemController* item = items[i].Get()) item->Init(static_cast<int32_t>(i + 1));
    eng::Tweens().Kill(anim_);
    SetHeight(0);
    r->SetActive(true);
    eng::Ref<PoseTab> self = this;
    anim_ = eng::Tweens().Virtual(this, 0, maxHei, duration, [self](float v) {
        if (PoseTab* t = self.Get()) t->SetHeight(v);
    });
}

void PoseTab::ScaleDown() {
    eng::SceneObject* r = myRect.Get();
    if (!r) return;
    eng::Tweens().Kill(anim_);
    const float h = std::max(0.0f, Height());
    // Keeps the closing speed the same from any height: 225 of 450 px takes 0.35 / 2 = 0.175 s.
    const float time = maxHei > 0 ? h / maxHei * duration : 0;
    eng::Ref<PoseTab> self = this;
    anim_ = eng::Tweens()
                .Virtual(this, h, 0, time,
                         [self](float v) {
                             if (PoseTab* t = self.Get()) t->SetHeight(v);
                         })
                .OnComplete([self] {
                    if (PoseTab* t = self.Get())
                        if (eng::SceneObject* p = t->myRect.Get()) p->SetActive(false);
                });
}

void PoseTab::UpdateSelected(int32_t id) {
    if (id < 1) return;
    if (id == currentPoseId) return;
    if (PoseItemController* old = Item(currentPoseId)) old->HideSelected();
    currentPoseId = id;
    if (PoseItemController* now = Item(id)) now->ShowSelected();
}

}  // namespace pellavine
