/*
 * Feeds the ladder's steps to the recycling list. Init registers this object as the data source
 * before it loads, because the reload makes the list ask for rows. The steps are copied from the
 * database and reversed, and cells are then built or reused on demand.
 */
#include "game/leaderboard/leaderboard_enhanced_scroller.h"

#include <algorithm>
#include <string>

#include "engine/core/scene_object.h"
#include "game/data/data_base_manager.h"
#include "game/leaderboard/leaderboard_item.h"
#include "game/leaderboard/leaderboard_progress.h"

namespace pellavine {

void LeaderboardEnhancedScroller::Init() {
    if (eng::RecyclingList* list = scroller.Get()) list->SetDataSource(this);
    LoadLargeData();
}

void LeaderboardEnhancedScroller::LoadLargeData() {
    data.clear();
    if (DataBaseManager* db = DataBaseManager::Instance()) data = db->lstLeaderboard;
    // With five steps, data index 0 is step index 4. The database's own list keeps its order,
    // which LeaderboardItem relies on.
    std::reverse(data.begin(), data.end());
    if (eng::RecyclingList* list = scroller.Get()) list->ReloadData();
}

void LeaderboardEnhancedScroller::LoadSmallData() {
    data.clear();
    if (eng::RecyclingList* list = scroller.Get()) list->ReloadData();
}

eng::SceneObject* LeaderboardEnhancedScroller::GetCellView(eng::RecyclingList& list,
                                                           int dataIndex) {
    // A recycled cell is preferred and a new one is built only when none is free, so Init must
    // overwrite whatever the last step left behind.
    eng::SceneObject* view = list.DequeueView();
    if (!view && cellViewPrefab && list.Content()) view = cellViewPrefab(*list.Content());
    if (!view) return nullptr;
    view->SetName("Cell " + std::to_string(dataIndex));
    if (auto* item = view->GetComponent<LeaderboardItem>()) {
        item->screen = screen;
        if (dataIndex >= 0 && dataIndex < static_cast<int>(data.size()))
            item->Init(data[static_cast<size_t>(dataIndex)]);
    }
    return view;
}

void LeaderboardEnhancedScroller::OnDestroy() {
    // The list keeps a plain pointer to its source.
    if (eng::RecyclingList* list = scroller.Get()) list->SetDataSource(nullptr);
}

}  // namespace pellavine
