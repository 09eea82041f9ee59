// The guide hand: target moved above the dark layer, strokes back and forth, the dark layer only
// when asked, cancel through the event.
#include "game/effects/ui_guide_controller.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/tween/tween_system.h"

using namespace pellavine;

namespace {

// Builds a small screen with a button, the guide with its dark layer and hand, and a later
// sibling, then drives it all with a manual clock so that fades and strokes can be checked at
// chosen times.
class GuideTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.GetService<eng::TweenSystem>();
        auto* screen = engine.CreateObject("HomeScreen");
        screen->transform.sizeDelta = {1080, 1920};
        button = screen->CreateChild("BattleBtn");
        // Anchored to the bottom right corner, unlike the guide, so the test can tell that the
        // hand takes over its target's anchor.
        button->transform.anchorMin = button->transform.anchorMax = {1, 0};
        button->transform.anchoredPosition = {-200, 300};
        auto* g = screen->CreateChild("Guide");
        g->transform.anchorMin = {0, 0};
        g->transform.anchorMax = {1, 1};
        g->transform.sizeDelta = {0, 0};
        auto* dark = g->CreateChild("Dark");
        darkImg = dark->AddComponent<eng::Image>();
        hand = g->CreateChild("Hand");
        guide = g->AddComponent<UIGuideController>();
        guide->handRect = hand;
        guide->darkImg = darkImg;
        // Without it the guide would already be the last child, and the check that it moves to the
        // front would prove nothing.
        screen->CreateChild("Later");  // a sibling after the guide
        g->SetActive(false);
        Frame();
    }
    void Frame() {
        clock.Advance(1.0 / 60);
        engine.Tick();
    }
    // Steps whole frames and rounds up: Run(0.27) takes 17 frames, about 0.283 s. The 1e-9 keeps
    // rounding in the sum from adding a frame, so Run(0.1) takes 6.
    void Run(double s) {
        for (double t = 0; t < s - 1e-9; t += 1.0 / 60) Frame();
    }

    eng::ManualClock clock;
    eng::Engine engine{&clock};
    eng::SceneObject* button = nullptr;
    eng::SceneObject* hand = nullptr;
    eng::Image* darkImg = nullptr;
    UIGuideController* guide = nullptr;
};

TEST_F(GuideTest, BattleButtonGuideStrokesBackAndForthWithoutDimming) {
    // Taken before the start, because StartGuiding moves the button under the guide and its place
    // on screen must not change.
    eng::Vec2 buttonWorld = button->WorldPosition();
    guide->StartGuiding(button, {-75, 103}, {-192, 220}, 135, 0.3f, false);
    eng::SceneObject* g = guide->Owner();
    EXPECT_TRUE(g->ActiveSelf());
    EXPECT_EQ(g->SiblingIndex(), static_cast<int>(g->Parent()->ChildCount()) - 1);  // in front
    EXPECT_EQ(button->Parent(), g);
    EXPECT_NEAR(button->WorldPosition().x, buttonWorld.x, 1e-3);
    EXPECT_NEAR(button->WorldPosition().y, buttonWorld.y, 1e-3);
    EXPECT_EQ(hand->SiblingIndex(),
              static_cast<int>(g->ChildCount()) - 1);  // in front of the target
    EXPECT_EQ(hand->transform.anchorMin, eng::Vec2(1, 0));
    EXPECT_FLOAT_EQ(hand->transform.localEulerAngles.z, 135);
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_FALSE(darkImg->Owner()->ActiveSelf());  // not dimmed

    Run(0.27);  // the 0.25 s fade, then the hand
    EXPECT_TRUE(hand->ActiveSelf());
    EXPECT_FALSE(darkImg->Owner()->ActiveSelf());
    // 1.2 s of strokes of 0.3 s: the hand reaches each end twice and stays on the segment.
    int atEnd = 0, atStart = 0;
    bool nearEnd = false, nearStart = false;
    for (int i = 0; i < 72; ++i) {
        Frame();
        eng::Vec2 p = hand->transform.anchoredPosition;
        // From (-75, 103) to (-192, 220) x falls by 117 while y rises by 117, so the two offsets
        // from the start cancel out.
        EXPECT_NEAR(p.x - (-75), -(p.y - 103), 1e-3);  // on the line from start to end
        // A stroke is about 165 units over 18 frames, some 9 units a frame on average, so an exact
        // hit on an end can't be expected and a radius of 6 is used.
        bool e = (p - eng::Vec2{-192, 220}).Length() < 6,
             st = (p - eng::Vec2{-75, 103}).Length() < 6;
        // Counts arrivals, not frames: a hand that stays near the end for several frames adds one.
        // Four strokes in 1.2 s give two arrivals at each end.
        atEnd += e && !nearEnd;
        atStart += st && !nearStart;
        nearEnd = e;
        nearStart = st;
    }
    EXPECT_GE(atEnd, 2);
    EXPECT_GE(atStart, 2);
    EXPECT_FALSE(darkImg->Owner()->ActiveSelf());
    EXPECT_TRUE(guide->IsShowing());
}

TEST_F(GuideTest, DarkLayerFadesInAndCancelFadesOutThenHides) {
    guide->StartGuiding(button, {115, 120}, {220, 220}, 45, 0.3f, true);
    EXPECT_TRUE(darkImg->Owner()->ActiveSelf());
    EXPECT_FLOAT_EQ(darkImg->color.a, 0);
    EXPECT_EQ(darkImg->color.r, 0);
    // Longer than the 0.25 s fade, so the dark layer has reached its full 0.75.
    Run(0.3);
    EXPECT_NEAR(darkImg->color.a, 0.75f, 1e-4);
    Run(0.4);

    guide->cancelEvent.Raise();
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_FALSE(guide->IsShowing());
    eng::Vec2 stopped = hand->transform.anchoredPosition;
    // Stops partway through the fade out, when the guide must still be active; the next 0.2 s take
    // it past the end, where it hides.
    Run(0.1);
    EXPECT_TRUE(guide->Owner()->ActiveSelf());
    EXPECT_LT(darkImg->color.a, 0.75f);
    Run(0.2);
    EXPECT_FALSE(guide->Owner()->ActiveSelf());
    EXPECT_NEAR(darkImg->color.a, 0, 1e-4);
    EXPECT_EQ(hand->transform.anchoredPosition, stopped);  // strokes stopped
    EXPECT_EQ(button->Parent(), guide->Owner());           // the target stays under the guide
}

// The first fade out would hide the guide when it ends. The restart comes 0.1 s into it, and the
// 0.5 s wait runs well past that end, so a leftover hide would show up here.
TEST_F(GuideTest, RestartingDuringTheCancelFadeKeepsTheGuideShowing) {
    guide->StartGuiding(button, {0, 0}, {10, 10}, 0, 0.3f, true);
    Run(0.5);
    guide->Cancel();
    Run(0.1);
    // The button is already a child of the guide this time, so starting again must also cope with
    // a target it has moved before.
    guide->StartGuiding(button, {0, 0}, {10, 10}, 0, 0.3f, true);
    Run(0.5);
    EXPECT_TRUE(guide->Owner()->ActiveSelf());
    EXPECT_TRUE(hand->ActiveSelf());
}

}  // namespace
