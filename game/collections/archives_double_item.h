#pragma once
// One row of the archive list: two entries side by side (the right one hidden when the row is
// the odd one out).
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace pellavine {

class ArchivesItem;

class ArchivesDoubleItem : public eng::Component {
  public:
    eng::Ref<ArchivesItem> leftItem, rightItem;

    // Row `index` of the live ids (newest first): ids 2 x index and 2 x index + 1.
    void SetData(int index);
    void SetCellSize(float size);
};

}  // namespace pellavine
