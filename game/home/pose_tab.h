#pragma once
// The pose list: a small vertical panel that grows open and shrinks closed by its height. The
// selected pose (currentPoseId, from 1) is what the doll plays; items[i] is pose i + 1.
//
//   tab->ScaleUp();           // open over `duration` seconds
//   tab->ScaleDown();         // close; a half-open list closes in half the time
//   tab->UpdateSelected(3);
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"

namespace pellavine {

class PoseItemController;

class PoseTab : public eng::Component {
  public:
    int32_t currentPoseId = 1;
    eng::Ref<eng::SceneObject> myRect;  // the panel (clips its items)
    std::vector<eng::Ref<PoseItemController>> items;
    float maxHei = 450;      // open height, logical px
    float duration = 0.35f;  // seconds to open fully (scaled game time)
    float wid = 160;         // panel width, logical px

    void ScaleUp();
    void ScaleDown();
    void UpdateSelected(int32_t id);

    bool IsOpen() const;  // the panel shows
    float Height() const;
    PoseItemController* Item(int32_t id) const;  // pose id's button, or null
    void Hide();                                 // closed at once

  private:
    void SetHeight(float h);
    eng::TweenHandle anim_;
};

// The pose list: a panel above the pose button whose bottom edge is `bottomY` logical px up from
// the bottom of `parent`, one slot a pose, hidden until opened. Home and background selection use
// it.
PoseTab* BuildPoseTab(eng::SceneObject* parent, float bottomY);

}  // namespace pellavine
