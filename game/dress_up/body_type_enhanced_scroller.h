#pragma once
// The item grid's data source: the current tab's shown items cut into rows of the row
// template's width, on the engine's recycling list (only visible rows have a view).
//
//   scroller->Init();   // after a tab change: rows rebuilt, list back at its start
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/recycling_list.h"
#include "game/doll/category_data.h"
#include "game/dress_up/body_type_row_item.h"

namespace pellavine {

class GameScreen;

class BodyTypeEnhancedScroller : public eng::Component, public eng::RecyclingListDataSource {
  public:
    using RowMaker = std::function<BodyTypeRowItem*(eng::SceneObject& content)>;

    std::vector<BodyTypeItemData> _data;
    eng::Ref<eng::RecyclingList> scroller;
    eng::Ref<BodyTypeRowItem> rowTemplate;  // its cell count is the row width
    RowMaker makeRow;                       // a new row view like the template
    eng::Ref<GameScreen> screen;

    void Init();
    void LoadLargeData();
    void LoadSmallData();
    void LoadLargeDataButton_OnClick() { LoadLargeData(); }
    void LoadSmallDataButton_OnClick() { LoadSmallData(); }
    // Refreshes the rows that have a view (after a change of the outfit or of money).
    void RefreshVisibleRows();

    int GetNumberOfCells() const { return static_cast<int>(_data.size()); }
    float GetCellViewSize(int dataIndex) const;
    eng::SceneObject* GetCellView(eng::RecyclingList& list, int dataIndex);

    // RecyclingListDataSource
    int RowCount() override { return GetNumberOfCells(); }
    float RowSize(int index) override { return GetCellViewSize(index); }
    eng::SceneObject* ViewForRow(eng::RecyclingList& list, int index) override {
        return GetCellView(list, index);
    }

    // The shown items of `tab` in rows of `n` (at least one row, maybe empty).
    static std::vector<BodyTypeItemData> MakeRows(const CategoryData& tab, int n);
    int RowWidth() const;
    const CategoryData& Tab() const { return tab_; }

  private:
    CategoryData tab_;  // the rows' tab
};

}  // namespace pellavine
