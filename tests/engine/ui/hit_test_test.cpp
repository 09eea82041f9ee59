// Pointer hit testing and the input path: the topmost raycast target wins; inactive, disabled,
// blocked, masked and transparent-to-rays elements are skipped; taps reach buttons only through
// real down / up events.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "ui_fixture.h"

namespace {

using eng::SceneObject;
using eng::Vec2;

class HitTest : public pvtest::UiTest {
  protected:
    SceneObject* ImageBox(SceneObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
        SceneObject* o = Box(parent, name, pos, size);
        o->AddComponent<eng::Image>();
        return o;
    }
    SceneObject* HitAt(Vec2 p) {
        eng::Graphic* g = draw().Raycast(p);
        return g ? g->Owner() : nullptr;
    }
};

TEST_F(HitTest, TopmostOfOverlappingElementsIsHitAndSkippedOnesLetTheNextThrough) {
    SceneObject* root = Root();
    SceneObject* back = ImageBox(root, "Back", {0, 0}, {400, 400});
    SceneObject* front = ImageBox(root, "Front", {100, 0}, {200, 200});
    SceneObject* child = ImageBox(back, "BackChild", {-150, 0}, {60, 60});

    EXPECT_EQ(HitAt({100, 0}), front);   // later sibling is on top
    EXPECT_EQ(HitAt({-150, 0}), child);  // a child is above its parent
    EXPECT_EQ(HitAt({-100, 150}), back);
    EXPECT_EQ(HitAt({300, 300}), nullptr);  // nothing there

    front->SetActive(false);
    EXPECT_EQ(HitAt({100, 0}), back);
    front->SetActive(true);
    front->GetComponent<eng::Image>()->raycastTarget = false;
    EXPECT_EQ(HitAt({100, 0}), back);
    front->GetComponent<eng::Image>()->raycastTarget = true;
    front->GetComponent<eng::Image>()->SetEnabled(false);
    EXPECT_EQ(HitAt({100, 0}), back);
    front->GetComponent<eng::Image>()->SetEnabled(true);

    // A canvas group that does not block rays hides its whole subtree from the pointer.
    auto* group = back->AddComponent<eng::CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(HitAt({-150, 0}), nullptr);
    EXPECT_EQ(HitAt({100, 0}), front);
    group->blocksRaycasts = true;
    group->alpha = 0;  // invisible but still there, as on a fading popup
    EXPECT_EQ(HitAt({-150, 0}), child);

    // Moving the front element to the back of its siblings.
    front->SetAsFirstSibling();
    EXPECT_EQ(HitAt({100, 0}), back);

    // A zero scale makes an element unhittable rather than hit everywhere.
    back->transform.localScale = {0, 0, 1};
    EXPECT_EQ(HitAt({100, 0}), front);
}

TEST_F(HitTest, HigherCanvasSortOrderIsOnTopWhateverTheSiblingOrder) {
    SceneObject* popups = Root("Popups");
    popups->AddComponent<eng::Canvas>()->sortOrder = eng::draw_order::kPopups;
    SceneObject* screens = Root("Screens");
    screens->AddComponent<eng::Canvas>()->sortOrder = eng::draw_order::kScreens;
    SceneObject* popup = ImageBox(popups, "Popup", {0, 0}, {300, 300});
    ImageBox(screens, "Screen", {0, 0}, {1080, 1920});
    EXPECT_EQ(HitAt({0, 0}), popup);
    popups->SetActive(false);
    EXPECT_EQ(HitAt({0, 0})->Name(), "Screen");
}

TEST_F(HitTest, MaskedPartsOfAScrolledListAreNotHit) {
    SceneObject* root = Root();
    SceneObject* view = ImageBox(root, "View", {0, 0}, {400, 200});
    view->AddComponent<eng::RectMask>();
    SceneObject* row = ImageBox(view, "Row", {0, 150}, {400, 100});  // mostly above the view
    EXPECT_EQ(HitAt({0, 180}), nullptr);                             // outside the mask: no hit
    EXPECT_EQ(HitAt({0, 105}), nullptr);  // inside the row, outside the view
    EXPECT_EQ(HitAt({0, 0}), view);
    row->transform.anchoredPosition = {0, 0};
    EXPECT_EQ(HitAt({0, 0}), row);
}

TEST_F(HitTest, TapThroughTheInputPathClicksTheButtonOnceAndRespectsInteractable) {
    SceneObject* root = Root();
    SceneObject* obj = ImageBox(root, "Button", {0, 0}, {300, 120});
    auto* button = obj->AddComponent<eng::Button>();
    SceneObject* label = ImageBox(obj, "Label", {0, 0}, {200, 60});  // hits go up to the button
    (void)label;
    int clicks = 0;
    eng::EventToken t = button->onClick.Add([&] { ++clicks; });
    Frame();

    input().InjectTap({10, 10});
    Frame();
    EXPECT_EQ(clicks, 1);

    // Down on the button, up outside it: no click; the pressed look goes away.
    input().InjectPointerDown({0, 0});
    Frame();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_FLOAT_EQ(obj->transform.localScale.x, button->pressedScale);
    input().InjectPointerUp({500, 500});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FLOAT_EQ(obj->transform.localScale.x, 1.0f);

    button->interactable = false;
    input().InjectTap({0, 0});
    Frame();
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    obj->AddComponent<eng::CanvasGroup>()->interactable = false;
    input().InjectTap({0, 0});
    Frame();
    EXPECT_EQ(clicks, 1);
    obj->GetComponent<eng::CanvasGroup>()->interactable = true;

    button->onClick.Remove(t);
    input().InjectTap({0, 0});
    Frame();
    EXPECT_EQ(clicks, 1);

    // A tap where a popup covers the button goes to the popup.
    button->onClick.Add([&] { ++clicks; });
    ImageBox(root, "Cover", {0, 0}, {1080, 1920});
    input().InjectTap({0, 0});
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, DraggingAScrollViewFromAButtonScrollsAndCancelsTheClick) {
    SceneObject* root = Root();
    eng::ScrollView* sv = eng::ScrollView::Create(root, "List", true);
    sv->Owner()->transform.sizeDelta = {400, 400};
    SceneObject* content = sv->content.Get();
    content->transform.sizeDelta.y = 2000;
    SceneObject* obj = ImageBox(content, "Button", {0, -100}, {300, 100});
    obj->transform.anchorMin = obj->transform.anchorMax = {0.5f, 1};
    int clicks = 0;
    obj->AddComponent<eng::Button>()->onClick.Add([&] { ++clicks; });
    Frame();

    input().InjectPointerDown({0, 100});
    Frame();
    for (int i = 1; i <= 10; ++i) {
        input().InjectPointerMove({0, 100.0f + i * 20});
        Frame();
    }
    EXPECT_TRUE(input().Dragging());
    // Follows the finger from where the drag began (the first move, past the threshold).
    EXPECT_NEAR(content->transform.anchoredPosition.y, 180, 0.5f);
    input().InjectPointerUp({0, 300});
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(obj->GetComponent<eng::Button>()->IsPressed());
    // Inertia keeps it going after the release, slowing down.
    const float atRelease = content->transform.anchoredPosition.y;
    Frames(10);
    const float later = content->transform.anchoredPosition.y;
    EXPECT_GT(later, atRelease + 5);
    Frames(300);
    EXPECT_FLOAT_EQ(sv->Velocity().y, 0);
    sv->ScrollToStart();
    EXPECT_NEAR(content->transform.anchoredPosition.y, 0, 0.01f);
}

TEST_F(HitTest, BackKeyAndFocusLossReachTheGame) {
    struct Probe : eng::Component {
        std::vector<std::string> seen;
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    };
    auto* probe = Root()->AddComponent<Probe>();
    int backs = 0;
    input().onBack.Add([&] { ++backs; });
    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.sym = SDLK_ESCAPE;
    input().HandleSdlEvent(esc);
    esc.key.keysym.sym = SDLK_AC_BACK;
    input().HandleSdlEvent(esc);
    std::vector<std::pair<SDL_Keycode, uint16_t>> keys;
    input().onKey.Add([&](SDL_Keycode k, uint16_t m) { keys.emplace_back(k, m); });
    SDL_Event z{};
    z.type = SDL_KEYDOWN;
    z.key.keysym.sym = SDLK_z;
    z.key.keysym.mod = KMOD_LCTRL | KMOD_LSHIFT;
    input().HandleSdlEvent(z);
    Frame();
    EXPECT_EQ(backs, 2);
    EXPECT_TRUE(input().BackThisFrame());
    // Every press reaches onKey with its modifiers, in order; Escape is still the back signal.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].first, SDLK_ESCAPE);
    EXPECT_EQ(keys[2].first, SDLK_z);
    EXPECT_EQ(keys[2].second, KMOD_LCTRL | KMOD_LSHIFT);
    Frame();
    EXPECT_FALSE(input().BackThisFrame());

    input().InjectFocus(false);
    input().InjectFocus(true);
    Frame();
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

}  // namespace

namespace {

TEST_F(HitTest, MouseAndFirstFingerAreOnePointerAndOtherFingersAreIgnored) {
    SceneObject* root = Root();
    SceneObject* obj = Box(root, "Button", {0, 0}, {200, 200});
    obj->AddComponent<eng::Image>();
    int clicks = 0;
    obj->AddComponent<eng::Button>()->onClick.Add([&] { ++clicks; });
    // Normalized window coordinates (0..1 from the top-left) to logical UI pixels.
    input().toLogical = [](float nx, float ny) {
        return Vec2{(nx - 0.5f) * 1080, (0.5f - ny) * 1920};
    };
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    // Finger 1 down on the button, finger 2 down and up elsewhere, finger 1 up: one click.
    input().HandleSdlEvent(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    input().HandleSdlEvent(finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f));
    input().HandleSdlEvent(finger(SDL_FINGERUP, 2, 0.9f, 0.9f));
    Frame();
    EXPECT_TRUE(input().PointerHeld());
    input().HandleSdlEvent(finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(input().PointerHeld());
    // Mouse events that SDL made from touches are not a second pointer.
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.which = SDL_TOUCH_MOUSEID;
    input().HandleSdlEvent(m);
    m.type = SDL_MOUSEBUTTONUP;
    input().HandleSdlEvent(m);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(input().PointerDownThisFrame());
}

}  // namespace
