#pragma once
// The archive list's data source: one row a pair of live entries, each row `cellSize` high,
// views reused by the recycling list.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/recycling_list.h"

namespace eng {
class SceneObject;
}

namespace pellavine {

struct ArchivesItemData {
    int id = 0;  // the row number, not an entry id
};

class ArchivesEnhancedScroller : public eng::Component, public eng::RecyclingListDataSource {
  public:
    std::vector<ArchivesItemData> _data;
    eng::Ref<eng::RecyclingList> scroller;
    // Makes a row view (with an ArchivesDoubleItem) under the list's content.
    std::function<eng::SceneObject*(eng::SceneObject& content)> doubleArchivesTemplate;
    float cellSize = 366;

    void Init();  // the live entries, newest first, scrolled to the start
    void LoadLargeData();
    void LoadSmallData();  // four rows, 0 to 3
    void LoadLargeDataButton_OnClick() { LoadLargeData(); }
    void LoadSmallDataButton_OnClick() { LoadSmallData(); }

    int GetNumberOfCells() { return static_cast<int>(_data.size()); }
    float GetCellViewSize(int) { return cellSize; }
    eng::SceneObject* GetCellView(eng::RecyclingList& list, int dataIndex);

    int RowCount() override { return GetNumberOfCells(); }
    float RowSize(int index) override { return GetCellViewSize(index); }
    eng::SceneObject* ViewForRow(eng::RecyclingList& list, int index) override {
        return GetCellView(list, index);
    }

  private:
    void Reload();
};

}  // namespace pellavine
