/*
 * Cuts the current tab's shown items into rows and serves them to a recycling list. Init registers
 * this object as the data source and loads. LoadLargeData copies the screen's tab, rebuilds _data
 * and makes the list ask for its rows again, which leads to GetCellView. The rows point at tab_,
 * so tab_ and _data have to change together.
 */
#include "game/dress_up/body_type_enhanced_scroller.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/scroll_view.h"
#include "game/dress_up/game_screen.h"

namespace pellavine {

// A width below 1 is raised to 1. Seven shown items with n = 3 give rows of 3, 3 and 1; six give
// two rows, because a new row opens only when another item needs it. Each row keeps a pointer to
// tab, which must outlive the rows.
std::vector<BodyTypeItemData> BodyTypeEnhancedScroller::MakeRows(const CategoryData& tab, int n) {
    std::vector<BodyTypeItemData> rows(1);
    rows[0].type = &tab;
    if (n < 1) n = 1;
    for (const ItemData& item : tab.listItem) {
        if (!item.isShow) continue;
        if (static_cast<int>(rows.back().data.size()) >= n) {
            rows.push_back({});
            rows.back().index = static_cast<int>(rows.size()) - 1;
            rows.back().type = &tab;
        }
        rows.back().data.push_back(item);
    }
    return rows;
}

int BodyTypeEnhancedScroller::RowWidth() const {
    const BodyTypeRowItem* t = rowTemplate.Get();
    return t ? t->CellCount() : 1;
}

void BodyTypeEnhancedScroller::Init() {
    if (eng::RecyclingList* list = scroller.Get()) list->SetDataSource(this);
    LoadLargeData();
}

void BodyTypeEnhancedScroller::LoadLargeData() {
    GameScreen* s = screen.Get();
    // Without a screen the previous tab is kept and cut again.
    if (s) tab_ = s->currentTab;
    _data = MakeRows(tab_, RowWidth());
    if (eng::RecyclingList* list = scroller.Get()) {
        if (eng::ScrollView* sv = list->Scroll()) {
            // Stopped first, or leftover scroll speed could carry the list away from its start.
            sv->StopMovement();
            sv->ScrollToStart();
        }
        list->ReloadData();
        list->Refresh();  // bind now: the rows' slides start from this frame
    }
}

void BodyTypeEnhancedScroller::LoadSmallData() {
    _data.clear();
    if (eng::RecyclingList* list = scroller.Get()) list->ReloadData();
}

void BodyTypeEnhancedScroller::RefreshVisibleRows() {
    eng::RecyclingList* list = scroller.Get();
    if (!list) return;
    for (int i = 0; i < GetNumberOfCells(); ++i) {
        if (eng::SceneObject* v = list->ViewAt(i))
            if (auto* row = v->GetComponent<BodyTypeRowItem>()) row->RefreshCellView();
    }
}

float BodyTypeEnhancedScroller::GetCellViewSize(int) const {
    const GameScreen* s = screen.Get();
    return s ? s->cellSize : BodyTypeRowItem::kRowHeight;
}

eng::SceneObject* BodyTypeEnhancedScroller::GetCellView(eng::RecyclingList& list, int dataIndex) {
    eng::SceneObject* v = list.DequeueView();
    BodyTypeRowItem* row = v ? v->GetComponent<BodyTypeRowItem>() : nullptr;
    // A recycled view is used first; makeRow runs only when there is none or it carries no row
    // component.
    if (!row && makeRow && list.Content()) row = makeRow(*list.Content());
    if (!row || !row->Owner()) {
        eng::log::Warn("Dress-up: no row view for the item grid");
        return v;
    }
    v = row->Owner();
    static const std::string kPrefix = "Cell ";
    v->SetName(kPrefix + std::to_string(dataIndex));
    // Active before its data: the row's slide is a routine, which an inactive row cannot run.
    if (!v->ActiveSelf()) v->SetActive(true);
    // For an index outside _data the row keeps what it last showed.
    if (dataIndex >= 0 && dataIndex < GetNumberOfCells())
        row->SetData(_data[static_cast<size_t>(dataIndex)]);
    return v;
}

}  // namespace pellavine
