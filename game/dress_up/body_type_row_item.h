#pragma once
// One row of the item grid (a reusable view of the recycling list): up to n cells side by side
// in a moving container. After a tab change the rows slide in from the side of the new tab, one
// after another.
//
//   row->SetData(BodyTypeItemData{2, &tab, items});   // row 2 arrives 0.30 s after row 0
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/layout_group.h"
#include "game/doll/category_data.h"
#include "game/doll/item_data.h"

namespace pellavine {

class BodyTypeItem;
class GameScreen;

// One grid row's data: its number from 0, the tab, and a copy of its items.
struct BodyTypeItemData {
    int index = 0;
    const CategoryData* type = nullptr;  // the grid's copy of the tab
    std::vector<ItemData> data;
};

class BodyTypeRowItem : public eng::Component {
  public:
    static constexpr float DELAY_TIME = 0.15f;     // per row, seconds of game time
    static constexpr float kSlideSeconds = 0.75f;  // out-back
    static constexpr float kRowHeight = 137;

    std::vector<eng::Ref<BodyTypeItem>> items;
    BodyTypeItemData myData;
    eng::Ref<eng::SceneObject> content;
    eng::Ref<eng::HorizontalLayoutGroup> myLayout;
    eng::Vec2 DEFAULT_POS{0, 0};
    eng::Ref<GameScreen> screen;

    void OnDisable() override;  // a row that leaves mid-slide comes back at rest

    void SetData(const BodyTypeItemData& data);
    void SetContentSize();
    void RefreshCellView();
    eng::Routine TransitionCorou(float time);

    int CellCount() const { return static_cast<int>(items.size()); }
    bool Sliding() const;

  private:
    eng::RoutineHandle slide_;
    eng::TweenHandle move_;
    bool waiting_ = false;  // the slide waits for its row's turn
};

}  // namespace pellavine
