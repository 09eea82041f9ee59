#pragma once
// The ladder's list: the steps in reverse order (data index 0 is the last step, so the highest
// step is at the top), one 450-px cell each, recycled by the engine's list.
//
//   scroller->Init();                    // become the list's data source and load the steps
//   scroller->scroller->ScrollToRow(i);  // data index i at the top edge
#include <vector>

#include "engine/assets/prefab_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/recycling_list.h"
#include "game/data/leaderboard_data.h"

namespace pellavine {

class LeaderboardProgress;

class LeaderboardEnhancedScroller : public eng::Component, public eng::RecyclingListDataSource {
  public:
    static constexpr float kCellSize = 450;

    std::vector<LeaderboardData> data;
    eng::Ref<eng::RecyclingList> scroller;
    eng::PrefabBuilder cellViewPrefab;     // builds one cell under the list's content
    eng::Ref<LeaderboardProgress> screen;  // handed to every cell

    void Init();
    void LoadLargeData();
    void LoadSmallData();

    int GetNumberOfCells() { return static_cast<int>(data.size()); }
    float GetCellViewSize(int) { return kCellSize; }
    eng::SceneObject* GetCellView(eng::RecyclingList& list, int dataIndex);

    // The list's data source.
    int RowCount() override { return GetNumberOfCells(); }
    float RowSize(int index) override { return GetCellViewSize(index); }
    eng::SceneObject* ViewForRow(eng::RecyclingList& list, int index) override {
        return GetCellView(list, index);
    }

    void OnDestroy() override;
};

}  // namespace pellavine
