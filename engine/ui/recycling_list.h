#pragma once
// A recycling list on a ScrollView: only the rows that are visible (plus `overscan` logical pixels
// either side) have a live view; views that scroll out are deactivated and kept for reuse.
// Rows are laid out from the start (top / left) in index order, each `RowSize` long.
//
// Usage:
//   class Rows : public eng::RecyclingListDataSource {
//       int RowCount() override { return 1000; }
//       float RowSize(int) override { return 120; }
//       SceneObject* ViewForRow(eng::RecyclingList& list, int index) override {
//           SceneObject* v = list.DequeueView();          // a reused view, or null
//           if (!v) v = BuildRowView(list.Content());     // make one under the content
//           v->Find("Label")->GetComponent<Text>()->SetText(std::to_string(index));
//           return v;
//       }
//   };
//   auto* list = scrollViewObject->AddComponent<eng::RecyclingList>();
//   list->SetDataSource(&rows);   // borrowed; call ReloadData() when the rows change
//
// Once warm (the pool holds enough views), scrolling allocates nothing.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {

class RecyclingList;
class SceneObject;
class ScrollView;

class RecyclingListDataSource {
  public:
    virtual ~RecyclingListDataSource() = default;
    virtual int RowCount() = 0;
    virtual float RowSize(int index) = 0;  // logical pixels along the scroll axis
    // A view for the row; take a reused one from list.DequeueView() first. The list parents it
    // under the content, activates and places it.
    virtual SceneObject* ViewForRow(RecyclingList& list, int index) = 0;
    // The view left the visible range (it is deactivated and pooled after this).
    virtual void RowHidden(SceneObject* /*view*/, int /*index*/) {}
};

class RecyclingList : public Component {
  public:
    PV_CLONEABLE(RecyclingList)
    RecyclingList() = default;
    RecyclingList(const RecyclingList& o)
        : Component(o),
          spacing(o.spacing),
          overscan(o.overscan),
          paddingStart(o.paddingStart),
          paddingEnd(o.paddingEnd) {}

    float spacing = 0;    // logical pixels between rows
    float overscan = 40;  // logical pixels kept alive beyond each edge of the viewport
    // Free space before the first row and after the last (logical pixels); read at ReloadData.
    float paddingStart = 0, paddingEnd = 0;

    void SetDataSource(RecyclingListDataSource* source);
    // Reads row count and sizes again and rebinds every visible row.
    void ReloadData();
    // Binds views for the rows visible now (LateUpdate does this every frame).
    void Refresh();

    SceneObject* DequeueView();
    SceneObject* Content() const;
    ScrollView* Scroll() const;

    int ActiveViewCount() const { return static_cast<int>(active_.size()); }
    int PooledViewCount() const { return static_cast<int>(pool_.size()); }
    int CreatedViewCount() const { return created_; }  // views the data source made (never reused)
    // Start of a row along the axis from the content's start, logical pixels.
    float RowStart(int index) const;
    float ContentLength() const { return offsets_.empty() ? 0 : offsets_.back(); }
    // View of a row if it is live, else null.
    SceneObject* ViewAt(int index) const;
    // Scrolls so that the row is at the start of the viewport.
    void ScrollToRow(int index);

    void Start() override;
    void LateUpdate() override { Refresh(); }

  private:
    struct Live {
        int index;
        Ref<SceneObject> view;
    };
    void Place(SceneObject* v, int index);
    void ApplyContentSize();

    RecyclingListDataSource* source_ = nullptr;
    std::vector<float> offsets_;  // start of each row, plus the total at the end
    std::vector<Live> active_;    // sorted by index
    std::vector<Live> scratch_;
    std::vector<Ref<SceneObject>> pool_;
    int created_ = 0;
    bool reloadPending_ = true;
    SceneObject* dequeued_ = nullptr;
};

}  // namespace eng
