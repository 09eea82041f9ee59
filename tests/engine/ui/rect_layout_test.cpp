// Rect-transform layout maths: where anchors, pivots, sizes and nested scales put a rect.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "ui_fixture.h"

namespace {

using eng::Rect;
using eng::Vec2;

// Checks the rect-transform maths by setting transform fields directly and reading the resulting
// bounds or matrices straight away, with no Frame() between. The first test runs a table of single
// children under the canvas root, the second composes a scaled or turned parent with its children,
// and the third compares the matrix handed to drawing with the object's own. Expected values are
// worked out by hand in root space.
struct LayoutCase {
    const char* name;
    // size is added to the span between the anchors, so a negative value insets a stretched rect:
    // -40 on a 1080 span gives 1040. pos moves the pivot away from the anchor point.
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Rect expected;  // in the 1080 x 1920 canvas, origin at the centre, y up
};

class RectLayoutTest : public pvtest::UiTest {};

// Top-left row, traced: the anchor is at (-540, 960), pos moves the pivot to (-520, 930), and
// pivot y 1 puts the bottom edge 100 lower, at 830.
TEST_F(RectLayoutTest, AnchorsPivotsAndSizesPlaceTheRectAsTheTableSays) {
    const LayoutCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {-50, -50, 100, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}, {-520, 830, 200, 100}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 60}, {480, -950, 50, 60}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {-520, -940, 1040, 1880}},
        {"stretched across the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -100},
         {0, 200},
         {-540, 660, 1080, 200}},
        {"pivot off centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 200},
         {80, 40},
         {100, 200, 80, 40}},
        {"half anchors",
         {0.25f, 0.5f},
         {0.75f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 10},
         {-270, -5, 540, 10}},
    };
    eng::SceneObject* root = Root();
    for (const auto& c : cases) {
        // Names the failing row, since all rows share the same expectations.
        SCOPED_TRACE(c.name);
        eng::SceneObject* o = root->CreateChild(c.name);
        o->transform.anchorMin = c.anchorMin;
        o->transform.anchorMax = c.anchorMax;
        o->transform.pivot = c.pivot;
        o->transform.anchoredPosition = c.pos;
        o->transform.sizeDelta = c.size;
        Rect r = pvtest::WorldBounds(*o);
        EXPECT_NEAR(r.x, c.expected.x, 0.01f);
        EXPECT_NEAR(r.y, c.expected.y, 0.01f);
        EXPECT_NEAR(r.w, c.expected.w, 0.01f);
        EXPECT_NEAR(r.h, c.expected.h, 0.01f);
    }
}

TEST_F(RectLayoutTest, NestedScaleAndRotationCarryIntoChildren) {
    eng::SceneObject* root = Root();
    eng::SceneObject* parent = Box(root, "Parent", {100, 0}, {200, 200});
    parent->transform.localScale = {2, 2, 1};
    eng::SceneObject* child = parent->CreateChild("Child");
    child->transform.anchorMin = child->transform.anchorMax = {1, 1};  // parent's top-right corner
    child->transform.sizeDelta = {20, 20};
    Rect r = pvtest::WorldBounds(*child);
    // The corner is 100 from the parent's pivot, doubled to 200; the last 20 is half the child's
    // doubled width.
    EXPECT_NEAR(r.x, 100 + 2 * 100 - 20, 0.01f);
    EXPECT_NEAR(r.y, 2 * 100 - 20, 0.01f);
    EXPECT_NEAR(r.w, 40, 0.01f);

    // A quarter turn of the parent takes its top-right corner to the top-left.
    parent->transform.localScale = {1, 1, 1};
    parent->transform.localEulerAngles.z = 90;
    Rect t = pvtest::WorldBounds(*child);
    // The turn takes the corner offset (100, 100) to (-100, 100), and the parent's x of 100 brings
    // it to 0.
    EXPECT_NEAR(t.Center().x, 100 - 100, 0.01f);
    EXPECT_NEAR(t.Center().y, 100, 0.01f);

    // A child stretched to a scaled parent keeps the parent's own (unscaled) size in its space.
    parent->transform.localEulerAngles.z = 0;
    parent->transform.localScale = {0.5f, 0.5f, 1};
    eng::SceneObject* fill = parent->CreateChild("Fill");
    fill->transform.anchorMin = {0, 0};
    fill->transform.anchorMax = {1, 1};
    fill->transform.sizeDelta = {0, 0};
    // RectSize ignores scale, while the world bounds below show it halved.
    EXPECT_EQ(fill->RectSize(), Vec2(200, 200));
    EXPECT_NEAR(pvtest::WorldBounds(*fill).w, 100, 0.01f);
}

TEST_F(RectLayoutTest, DrawnMatrixIsTheObjectsWorldMatrixOnAnOverlayCanvas) {
    eng::SceneObject* root = Root();
    eng::SceneObject* a = Box(root, "A", {120, -40}, {300, 100});
    a->transform.localEulerAngles.z = 30;
    eng::SceneObject* b = Box(a, "B", {10, 5}, {50, 50});
    b->AddComponent<eng::Image>();
    const auto& items = draw().BuildList();
    // Only B has an Image, so the single item must be B's.
    ASSERT_EQ(items.size(), 1u);
    eng::Mat2D want = b->WorldMatrix();
    EXPECT_NEAR(items[0].matrix.a, want.a, 1e-5f);
    EXPECT_NEAR(items[0].matrix.c, want.c, 1e-5f);
    // Translations are in logical pixels, about a hundred here, so they get a wider tolerance than
    // the unit-sized coefficients.
    EXPECT_NEAR(items[0].matrix.tx, want.tx, 1e-3f);
    EXPECT_NEAR(items[0].matrix.ty, want.ty, 1e-3f);
}

}  // namespace
