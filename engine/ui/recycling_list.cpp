/*
 * Keeps live views only for the rows inside the scroll window, taking them from a pool as rows
 * enter and returning them as rows leave. ReloadData pools the live views and marks the row table
 * stale; Refresh then rebuilds the running sums in offsets_, finds the visible range by binary
 * search and touches only the rows that entered or left. Refresh does nothing until the content,
 * the ScrollView and the data source are all present. active_ must stay sorted by index, because
 * the merge in Refresh depends on it.
 */
#include "engine/ui/recycling_list.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/scroll_view.h"

namespace eng {

ScrollView* RecyclingList::Scroll() const {
    return Owner() ? Owner()->GetComponent<ScrollView>() : nullptr;
}

SceneObject* RecyclingList::Content() const {
    ScrollView* sv = Scroll();
    return sv ? sv->content.Get() : nullptr;
}

void RecyclingList::SetDataSource(RecyclingListDataSource* source) {
    source_ = source;
    ReloadData();
}

void RecyclingList::Start() {
    Refresh();
}

void RecyclingList::ReloadData() {
    reloadPending_ = true;
    // Every live view goes back to the pool; Refresh binds the visible rows again.
    for (auto& l : active_) {
        if (SceneObject* v = l.view.Get()) {
            if (source_) source_->RowHidden(v, l.index);
            v->SetActive(false);
            pool_.push_back(v);
        }
    }
    active_.clear();
    Refresh();
}

float RecyclingList::RowStart(int index) const {
    if (offsets_.empty()) return 0;
    index = std::clamp(index, 0, static_cast<int>(offsets_.size()) - 1);
    return offsets_[static_cast<size_t>(index)];
}

SceneObject* RecyclingList::ViewAt(int index) const {
    for (auto& l : active_) {
        if (l.index == index) return l.view.Get();
    }
    return nullptr;
}

void RecyclingList::ScrollToRow(int index) {
    if (ScrollView* sv = Scroll()) {
        // Without the stop, leftover inertia would carry the content on from the row.
        // SetScrollOffset does not bound the offset, so a row near the end can overshoot until
        // ScrollView::LateUpdate pulls the content back.
        sv->StopMovement();
        sv->SetScrollOffset(RowStart(index));
    }
    Refresh();
}

// dequeued_ remembers the view handed out, so that Refresh can tell whether the data source used
// it. Entries that are gone or about to be destroyed are dropped on the way.
SceneObject* RecyclingList::DequeueView() {
    while (!pool_.empty()) {
        SceneObject* v = pool_.back().Get();
        pool_.pop_back();
        if (v && !v->IsDestroyRequested()) {
            dequeued_ = v;
            return v;
        }
    }
    return nullptr;
}

void RecyclingList::ApplyContentSize() {
    SceneObject* c = Content();
    ScrollView* sv = Scroll();
    if (!c || !sv) return;
    const float total = ContentLength();
    // A rect's size is its anchor span times the parent's size, plus sizeDelta, so the stretched
    // part is taken off: a total of 1000 in a parent 600 high gives 400 with anchors 0 to 1, and
    // 1000 when both anchors are equal.
    if (sv->vertical) {
        c->transform.sizeDelta.y =
            total - c->ParentSize().y * (c->transform.anchorMax.y - c->transform.anchorMin.y);
    } else {
        c->transform.sizeDelta.x =
            total - c->ParentSize().x * (c->transform.anchorMax.x - c->transform.anchorMin.x);
    }
}

void RecyclingList::Place(SceneObject* v, int index) {
    ScrollView* sv = Scroll();
    RectTransform& t = v->transform;
    const float start = offsets_[static_cast<size_t>(index)];
    const float size = source_->RowSize(index);
    // y points up, and the pivot term puts the row's top edge at `start`: start 120, size 100 and
    // pivot 0.5 give -170, with the top edge 50 above that at -120.
    if (sv->vertical) {
        t.anchorMin = {0, 1};
        t.anchorMax = {1, 1};
        t.sizeDelta = {0, size};
        t.anchoredPosition = {0, -start - size * (1 - t.pivot.y)};
    } else {
        t.anchorMin = {0, 0};
        t.anchorMax = {0, 1};
        t.sizeDelta = {size, 0};
        t.anchoredPosition = {start + size * t.pivot.x, 0};
    }
}

void RecyclingList::Refresh() {
    SceneObject* content = Content();
    ScrollView* sv = Scroll();
    // Returning here leaves reloadPending_ set, so a source given too early is read by the first
    // Refresh that finds everything.
    if (!content || !sv || !source_) return;
    if (reloadPending_) {
        reloadPending_ = false;
        const int n = std::max(0, source_->RowCount());
        offsets_.resize(static_cast<size_t>(n) + 1);
        float at = std::max(0.0f, paddingStart);
        for (int i = 0; i < n; ++i) {
            // Padding of 10 at both ends, two rows of 100 and spacing 5 give 10, 115 and the total
            // 225.
            offsets_[static_cast<size_t>(i)] = at;
            at += std::max(0.0f, source_->RowSize(i)) + (i + 1 < n ? spacing : 0);
        }
        offsets_[static_cast<size_t>(n)] = at + std::max(0.0f, paddingEnd);
        ApplyContentSize();
    }
    const int n = static_cast<int>(offsets_.size()) - 1;

    // Visible window along the axis, from the content's start.
    const float viewLen = sv->vertical ? sv->Owner()->LocalRect().h : sv->Owner()->LocalRect().w;
    const float from = sv->ScrollOffset() - overscan;
    const float to = sv->ScrollOffset() + viewLen + overscan;
    // With rows of 100 and no spacing, from 150 and to 300 give rows 1 to 2; a row starting
    // exactly at `to` is left out. Without rows the range stays empty and every live view is
    // pooled.
    int first = 0, last = -1;
    if (n > 0) {
        // First row whose end is past `from`; last row whose start is before `to`.
        first = static_cast<int>(std::upper_bound(offsets_.begin(), offsets_.end() - 1, from) -
                                 offsets_.begin()) -
                1;
        first = std::clamp(first, 0, n - 1);
        last = static_cast<int>(std::lower_bound(offsets_.begin(), offsets_.end() - 1, to) -
                                offsets_.begin()) -
               1;
        last = std::clamp(last, first - 1, n - 1);
    }

    // Pool the views that left the window.
    scratch_.clear();
    for (auto& l : active_) {
        SceneObject* v = l.view.Get();
        if (!v) continue;
        if (l.index < first || l.index > last || l.index >= n) {
            source_->RowHidden(v, l.index);
            v->SetActive(false);
            pool_.push_back(v);
        } else {
            scratch_.push_back(l);
        }
    }
    std::swap(active_, scratch_);

    // Bind the rows that entered it (active_ stays sorted by index).
    size_t k = 0;
    scratch_.clear();
    // Walks the range and the kept views together, so ViewForRow is not called for a row that
    // still has its view.
    for (int i = first; i <= last; ++i) {
        while (k < active_.size() && active_[k].index < i) scratch_.push_back(active_[k++]);
        if (k < active_.size() && active_[k].index == i) {
            scratch_.push_back(active_[k++]);
            continue;
        }
        dequeued_ = nullptr;
        SceneObject* v = source_->ViewForRow(*this, i);
        if (!v) {
            log::Warn("RecyclingList: the data source gave no view for row " + std::to_string(i));
            continue;
        }
        if (v != dequeued_) {
            ++created_;
            if (dequeued_) pool_.push_back(dequeued_);  // taken but not used: keep it
        }
        if (v->Parent() != content) v->SetParent(content);
        Place(v, i);
        if (!v->ActiveSelf()) v->SetActive(true);
        scratch_.push_back({i, v});
    }
    while (k < active_.size()) scratch_.push_back(active_[k++]);
    std::swap(active_, scratch_);
}

}  // namespace eng
