// The recycling list keeps live views only for visible rows, reuses them while scrolling, and
// binds each live view to the row at its place.
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/image.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

using eng::SceneObject;

class Rows : public eng::RecyclingListDataSource {
  public:
    int count = 1000;
    float size = 100;
    std::map<SceneObject*, int> bound;  // view -> row it shows
    int hidden = 0;
    int RowCount() override { return count; }
    float RowSize(int) override { return size; }
    SceneObject* ViewForRow(eng::RecyclingList& list, int index) override {
        SceneObject* v = list.DequeueView();
        if (!v) {
            v = list.Content()->CreateChild("Row");
            v->AddComponent<eng::Image>();
            v->CreateChild("Label")->AddComponent<eng::Text>();
        }
        v->Find("Label")->GetComponent<eng::Text>()->SetText(std::to_string(index));
        bound[v] = index;
        return v;
    }
    void RowHidden(SceneObject* v, int) override {
        ++hidden;
        bound.erase(v);
    }
};

class RecyclingListTest : public pvtest::UiTest {
  protected:
    void SetUp() override {
        pvtest::UiTest::SetUp();
        SceneObject* root = Root();
        sv = eng::ScrollView::Create(root, "List", true);
        sv->Owner()->transform.sizeDelta = {600, 500};
        list = sv->Owner()->AddComponent<eng::RecyclingList>();
        list->overscan = 0;
        list->SetDataSource(&rows);
        Frame();
    }
    // Every live view sits where its row belongs and shows that row.
    void ExpectViewsMatchRows() {
        for (auto& [view, index] : rows.bound) {
            ASSERT_TRUE(view->ActiveSelf());
            EXPECT_EQ(view->Find("Label")->GetComponent<eng::Text>()->GetText(),
                      std::to_string(index));
            EXPECT_NEAR(view->transform.anchoredPosition.y, -(index * rows.size + rows.size / 2),
                        0.01f);
            EXPECT_EQ(list->ViewAt(index), view);
        }
    }
    Rows rows;
    eng::ScrollView* sv = nullptr;
    eng::RecyclingList* list = nullptr;
};

TEST_F(RecyclingListTest, OnlyVisibleRowsHaveViewsAndScrollingReusesThem) {
    // 500 px of view over 100 px rows: rows 0..4 at the start.
    EXPECT_EQ(list->ActiveViewCount(), 5);
    EXPECT_EQ(list->CreatedViewCount(), 5);
    EXPECT_NEAR(list->Content()->RectSize().y, 100000, 0.5f);
    ExpectViewsMatchRows();

    // Scroll down in uneven steps through the whole list.
    int maxCreated = 0;
    for (float off = 0; off <= 99500; off += 137) {
        sv->SetScrollOffset(off);
        Frame();
        EXPECT_LE(list->ActiveViewCount(), 6);  // a half-row at each edge makes 6
        maxCreated = std::max(maxCreated, list->CreatedViewCount());
    }
    EXPECT_LE(maxCreated, 7);  // a handful of views served 1,000 rows
    EXPECT_GT(rows.hidden, 900);
    ExpectViewsMatchRows();
    EXPECT_NE(list->ViewAt(999), nullptr);
    EXPECT_EQ(list->ViewAt(0), nullptr);
    // Pooled views are inactive children of the content, not destroyed.
    EXPECT_EQ(static_cast<int>(list->Content()->ChildCount()), list->CreatedViewCount());
}

TEST_F(RecyclingListTest, ScrollToRowAndReloadWithFewerRows) {
    list->ScrollToRow(500);
    Frame();
    EXPECT_NE(list->ViewAt(500), nullptr);
    EXPECT_NE(list->ViewAt(504), nullptr);
    EXPECT_EQ(list->ViewAt(499), nullptr);
    ExpectViewsMatchRows();

    rows.count = 3;
    list->ReloadData();
    sv->ScrollToStart();
    Frame();
    EXPECT_EQ(list->ActiveViewCount(), 3);
    ExpectViewsMatchRows();

    rows.count = 0;
    list->ReloadData();
    Frame();
    EXPECT_EQ(list->ActiveViewCount(), 0);
    EXPECT_LE(list->CreatedViewCount(), 7);  // no new views were needed
}

TEST_F(RecyclingListTest, PaddingKeepsSpaceBeforeTheFirstRowAndAfterTheLast) {
    rows.count = 3;
    list->spacing = 10;
    list->paddingStart = 40;
    list->paddingEnd = 60;
    list->ReloadData();
    Frame();
    EXPECT_FLOAT_EQ(list->RowStart(0), 40);
    EXPECT_FLOAT_EQ(list->RowStart(2), 40 + 2 * (100 + 10));
    EXPECT_FLOAT_EQ(list->ContentLength(), 40 + 3 * 100 + 2 * 10 + 60);
    ASSERT_NE(list->ViewAt(0), nullptr);
    EXPECT_NEAR(list->ViewAt(0)->transform.anchoredPosition.y, -(40 + 50), 0.01f);
}

TEST_F(RecyclingListTest, AShortListDoesNotScrollPastItsTop) {
    rows.count = 2;
    list->ReloadData();
    Frame();
    sv->SetScrollOffset(300);  // pulled past the end: the elastic edge brings it back
    Frames(60);
    EXPECT_NEAR(sv->ScrollOffset(), 0, 0.5f);
    EXPECT_EQ(list->ActiveViewCount(), 2);
}

}  // namespace

namespace {

TEST_F(RecyclingListTest, HorizontalListLaysRowsOutLeftToRight) {
    eng::ScrollView* h = eng::ScrollView::Create(Root("Strip"), "Strip", false);
    h->Owner()->transform.sizeDelta = {450, 100};
    auto* strip = h->Owner()->AddComponent<eng::RecyclingList>();
    strip->overscan = 0;
    Rows cols;
    cols.count = 50;
    cols.size = 150;
    strip->SetDataSource(&cols);
    Frame();
    EXPECT_EQ(strip->ActiveViewCount(), 3);
    EXPECT_NEAR(strip->Content()->RectSize().x, 50 * 150, 0.5f);
    SceneObject* second = strip->ViewAt(1);
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(pvtest::WorldBounds(*second).x, -225 + 150, 0.01f);
    h->SetScrollOffset(1500);  // rows 10..12 in view
    Frame();
    EXPECT_NE(strip->ViewAt(10), nullptr);
    EXPECT_NE(strip->ViewAt(12), nullptr);
    EXPECT_EQ(strip->ViewAt(9), nullptr);
    EXPECT_NEAR(pvtest::WorldBounds(*strip->ViewAt(10)).x, -225, 0.01f);
    EXPECT_LE(strip->CreatedViewCount(), 4);
}

}  // namespace
