/*
 * Turns the number of live ids into numbered rows and supplies a recycling list with their views.
 * The load methods refill _data and then go through Reload, which hands this object to the list as
 * its source. The list asks for views through GetCellView, where the row component looks up its
 * own ids from the row number.
 */
#include "game/collections/archives_enhanced_scroller.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/scroll_view.h"
#include "game/collections/archives_double_item.h"
#include "game/screens/ui_manager.h"

namespace pellavine {

void ArchivesEnhancedScroller::Init() {
    UIManager* ui = UIManager::Instance();
    const int k = ui ? static_cast<int>(ui->LiveArchiveIds().size()) : 0;
    // Half the count, rounded up: seven ids give 3 + 1 = 4 rows.
    const int rows = k / 2 + k % 2;
    _data.clear();
    for (int r = 0; r < rows; ++r) _data.push_back({r});
    Reload();
}

void ArchivesEnhancedScroller::LoadLargeData() {
    Init();
}

void ArchivesEnhancedScroller::LoadSmallData() {
    _data.clear();
    for (int r = 0; r < 4; ++r) _data.push_back({r});
    Reload();
}

void ArchivesEnhancedScroller::Reload() {
    eng::RecyclingList* list = scroller.Get();
    if (!list) return;
    list->SetDataSource(this);
    list->ReloadData();
    if (eng::ScrollView* sv = list->Scroll()) sv->ScrollToStart();
}

eng::SceneObject* ArchivesEnhancedScroller::GetCellView(eng::RecyclingList& list, int dataIndex) {
    // A recycled view is preferred; the template builds a new one only when none is waiting.
    eng::SceneObject* view = list.DequeueView();
    if (!view && doubleArchivesTemplate && list.Content())
        view = doubleArchivesTemplate(*list.Content());
    if (!view) return nullptr;
    view->SetName("Cell " + std::to_string(dataIndex));
    // Must come before SetData, which may switch an empty row off again. A reused view can also
    // arrive inactive from its last use.
    view->SetActive(true);
    if (auto* row = view->GetComponent<ArchivesDoubleItem>()) {
        row->SetCellSize(cellSize);
        const int number = dataIndex < static_cast<int>(_data.size())
                               ? _data[static_cast<size_t>(dataIndex)].id
                               : dataIndex;
        row->SetData(number);
    }
    return view;
}

}  // namespace pellavine
