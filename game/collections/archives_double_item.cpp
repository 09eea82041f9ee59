/*
 * Maps a row number to two neighbouring positions in the live id list, fills or hides a cell for
 * each, and places the cells symmetrically about the row's centre.
 */
#include "game/collections/archives_double_item.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "game/collections/archives_item.h"
#include "game/screens/ui_manager.h"

namespace pellavine {

void ArchivesDoubleItem::SetData(int index) {
    UIManager* ui = UIManager::Instance();
    const std::vector<int> ids = ui ? ui->LiveArchiveIds() : std::vector<int>{};
    bool shown = false;
    // Row 3 covers positions 6 and 7. With seven ids, position 7 is past the end, so the right
    // cell is hidden and the left one still shows.
    const int at[2] = {2 * index, 2 * index + 1};
    ArchivesItem* cells[2] = {leftItem.Get(), rightItem.Get()};
    for (int i = 0; i < 2; ++i) {
        ArchivesItem* cell = cells[i];
        if (!cell) continue;
        if (at[i] >= 0 && at[i] < static_cast<int>(ids.size())) {
            cell->Init(ids[static_cast<size_t>(at[i])]);
        } else if (cell->Owner()) {
            cell->Owner()->SetActive(false);
        }
        // Read after Init, because Init hides the cell when its picture doesn't load. The row
        // stays active if either cell shows.
        shown = shown || cell->Showing();
    }
    if (Owner()) Owner()->SetActive(shown);
}

void ArchivesDoubleItem::SetCellSize(float size) {
    // The gap between the two pictures keeps the 1080-wide layout's 90 : 366.
    const float offset = (size + size * 90 / 366) / 2;
    if (ArchivesItem* l = leftItem.Get()) {
        l->SetCellSize(size);
        if (l->Owner()) l->Owner()->transform.anchoredPosition = {-offset, 0};
    }
    if (ArchivesItem* r = rightItem.Get()) {
        r->SetCellSize(size);
        if (r->Owner()) r->Owner()->transform.anchoredPosition = {offset, 0};
    }
    if (Owner()) Owner()->transform.sizeDelta.y = size;
}

}  // namespace pellavine
