// Layout groups, slider, input field and the scroll view's elastic edge.
#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

using eng::SceneObject;
using eng::Vec2;

class WidgetsTest : public pvtest::UiTest {};

TEST_F(WidgetsTest, VerticalGroupStacksChildrenWithPaddingSpacingAndMinimumSizes) {
    SceneObject* group = Box(Root(), "Group", {0, 0}, {400, 1000});
    auto* v = group->AddComponent<eng::VerticalLayoutGroup>();
    v->padding = {10, 20, 30, 40};  // left, right, top, bottom
    v->spacing = 5;
    v->childAlignment = {0, 1};  // top-left
    SceneObject* a = Box(group, "A", {999, 999}, {100, 50});
    SceneObject* hidden = Box(group, "Hidden", {}, {100, 500});
    hidden->SetActive(false);
    SceneObject* b = Box(group, "B", {}, {80, 10});
    auto* el = b->AddComponent<eng::LayoutElement>();
    el->minHeight = 60;
    SceneObject* c = Box(group, "C", {}, {100, 20});
    c->AddComponent<eng::LayoutElement>()->ignoreLayout = true;
    Frame();

    // Group rect: x -200..200, y -500..500. A's top-left at (-190, 470).
    eng::Rect ra = pvtest::WorldBounds(*a), rb = pvtest::WorldBounds(*b);
    EXPECT_NEAR(ra.x, -190, 0.01f);
    EXPECT_NEAR(ra.y + ra.h, 470, 0.01f);
    EXPECT_NEAR(rb.y + rb.h, 470 - 50 - 5, 0.01f);         // the inactive child takes no space
    EXPECT_NEAR(rb.h, 60, 0.01f);                          // raised to its minimum
    EXPECT_EQ(c->transform.anchoredPosition, Vec2(0, 0));  // left alone
    EXPECT_NEAR(v->ContentSize().y, 30 + 50 + 5 + 60 + 40, 0.01f);

    // Fitting the content; horizontal group centred across.
    v->fitContent = true;
    Frame();
    EXPECT_NEAR(group->RectSize().y, 185, 0.01f);
    auto* h =
        Box(Root("Row"), "Row", {0, 0}, {1000, 200})->AddComponent<eng::HorizontalLayoutGroup>();
    h->spacing = 10;
    h->childAlignment = {0.5f, 0.5f};
    SceneObject* x1 = Box(h->Owner(), "X1", {}, {100, 100});
    SceneObject* x2 = Box(h->Owner(), "X2", {}, {200, 50});
    Frame();
    EXPECT_NEAR(pvtest::WorldBounds(*x1).x, -155, 0.01f);  // 310 wide run centred in 1000
    EXPECT_NEAR(pvtest::WorldBounds(*x2).x, -45, 0.01f);
    EXPECT_NEAR(pvtest::WorldBounds(*x2).Center().y, 0, 0.01f);
}

TEST_F(WidgetsTest, SliderClampsMovesItsFillAndFollowsThePointer) {
    SceneObject* s = Box(Root(), "Slider", {0, 0}, {400, 40});
    s->AddComponent<eng::Image>();
    auto* slider = s->AddComponent<eng::Slider>();
    SceneObject* fill = s->CreateChild("Fill");
    fill->transform.sizeDelta = {0, 0};
    slider->fillRect = fill;
    std::vector<float> seen;
    slider->onValueChanged.Add([&](float v) { seen.push_back(v); });
    slider->SetValue(1.7f);
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    slider->SetValue(1);  // unchanged: no event
    slider->SetValue(-3);
    EXPECT_EQ(seen, (std::vector<float>{1, 0}));
    slider->SetValueWithoutNotify(0.25f);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_NEAR(pvtest::WorldBounds(*fill).w, 100, 0.01f);
    input().InjectTap({100, 0});  // three quarters along
    Frame();
    EXPECT_NEAR(slider->Value(), 0.75f, 0.001f);
    slider->interactable = false;
    input().InjectTap({-200, 0});
    Frame();
    EXPECT_NEAR(slider->Value(), 0.75f, 0.001f);
}

TEST_F(WidgetsTest, InputFieldLimitsCharactersAndEndsTheEditOnATapElsewhere) {
    SceneObject* root = Root();
    SceneObject* f = Box(root, "Field", {0, 0}, {400, 80});
    f->AddComponent<eng::Image>();
    auto* field = f->AddComponent<eng::InputField>();
    field->characterLimit = 5;
    SceneObject* label = Box(f, "Text", {0, 0}, {380, 70});
    auto* text = label->AddComponent<eng::Text>();
    field->textComponent = text;
    SceneObject* ph = Box(f, "Placeholder", {0, 0}, {380, 70});
    field->placeholder = ph;
    Box(root, "Elsewhere", {0, 500}, {200, 200})->AddComponent<eng::Image>();
    std::vector<std::string> ended;
    field->onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });
    Frame();
    EXPECT_TRUE(ph->ActiveSelf());

    input().InjectText("ignored");  // not selected yet
    input().InjectTap({0, 0});
    input().InjectText("Zoé");
    input().InjectText("ab");
    input().InjectText("cd");  // over the limit of 5 code points
    Frame();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(field->GetText(), "Zoéab");
    EXPECT_EQ(text->GetText(), "Zoéab");
    EXPECT_FALSE(ph->ActiveSelf());
    input().InjectBackspace();
    input().InjectBackspace();
    input().InjectBackspace();  // removes the two-byte é whole
    Frame();
    EXPECT_EQ(field->GetText(), "Zo");
    EXPECT_TRUE(ended.empty());
    input().InjectTap({0, 500});
    Frame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Zo"}));
    // Enter ends the edit too.
    input().InjectTap({0, 0});
    input().InjectText("!");
    input().InjectSubmit();
    Frame();
    EXPECT_EQ(ended.back(), "Zo!");
    EXPECT_EQ(input().Selected(), nullptr);
}

TEST_F(WidgetsTest, ElasticEdgePullsTheContentBackAndClampedStopsAtTheEdge) {
    eng::ScrollView* sv = eng::ScrollView::Create(Root(), "List", true);
    sv->Owner()->transform.sizeDelta = {400, 400};
    sv->content->transform.sizeDelta.y = 1200;
    Frame();
    // Drag down past the top: the content moves less than the finger (rubber band).
    input().InjectPointerDown({0, 0});
    for (int i = 1; i <= 10; ++i) input().InjectPointerMove({0, -20.0f * i});
    Frame();
    const float pulled = -sv->ScrollOffset();
    EXPECT_GT(pulled, 20);
    EXPECT_LT(pulled, 180);
    input().InjectPointerUp({0, -200});
    Frames(90);
    EXPECT_NEAR(sv->ScrollOffset(), 0, 0.5f);

    sv->clamped = true;
    sv->inertia = false;
    input().InjectPointerDown({0, 0});
    for (int i = 1; i <= 10; ++i) input().InjectPointerMove({0, 100.0f * i});  // far past the end
    input().InjectPointerUp({0, 1000});
    Frame();
    EXPECT_NEAR(sv->ScrollOffset(), 800, 0.5f);  // 1200 of content in 400 of view
    EXPECT_NEAR(sv->NormalizedPosition().y, 1, 0.001f);
    // The wheel over the list scrolls back up; over nothing it does nothing.
    input().InjectWheel({0, 2});
    Frame();
    EXPECT_NEAR(sv->ScrollOffset(), 800, 0.5f);
    input().InjectPointerMove({0, 0});
    input().InjectWheel({0, 2});
    Frame();
    EXPECT_NEAR(sv->ScrollOffset(), 800 - 2 * sv->wheelSensitivity, 0.5f);
}

// Under a world canvas (1 unit = 100 logical pixels), seen by a camera moved 2 units to the
// right, the slider and the scroll view read the pointer through that camera.
TEST_F(WidgetsTest, SliderAndScrollViewFollowThePointerUnderAWorldCanvas) {
    SceneObject* world = Root("World");
    world->AddComponent<eng::Canvas>()->mode = eng::CanvasMode::World;
    SceneObject* cam = Root("Camera");
    cam->AddComponent<eng::Camera>()->cullingLayers.clear();  // sees every layer
    cam->transform.anchoredPosition = {2, 0};

    SceneObject* s = Box(world, "Slider", {0, 3}, {4, 0.4f});  // on screen: x -400..0, y 300
    s->AddComponent<eng::Image>();
    auto* slider = s->AddComponent<eng::Slider>();
    Frame();
    input().InjectTap({-100, 300});  // three quarters along
    Frame();
    EXPECT_NEAR(slider->Value(), 0.75f, 0.001f);

    eng::ScrollView* sv = eng::ScrollView::Create(world, "List", true);
    sv->Owner()->transform.anchoredPosition = {2, -3};  // on screen: centred at 0, -300
    sv->Owner()->transform.sizeDelta = {4, 4};
    sv->content->transform.sizeDelta.y = 12;
    sv->clamped = true;
    sv->inertia = false;
    Frame();
    input().InjectPointerDown({0, -300});
    for (int i = 1; i <= 10; ++i) input().InjectPointerMove({0, -300 + 15.0f * i});
    input().InjectPointerUp({0, -150});
    Frame();
    // The drag starts at the first move (15 px): 135 logical pixels follow = 1.35 units.
    EXPECT_NEAR(sv->ScrollOffset(), 1.35f, 0.01f);
}

}  // namespace
