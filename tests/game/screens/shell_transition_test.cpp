// The curtain: geometry, out-quad slides, and the wait for the middle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "game/screens/shell_fixture.h"
#include "game/screens/transition_ui.h"

using namespace pellavine;

using shelltest::ShellTest;

namespace {

// The curtain is the object that owns shell.transition, so these helpers read the position the
// player would see, not the component's own idea of it.
class TransitionTest : public ShellTest {
  protected:
    eng::SceneObject* Curtain() { return shell.transition->Owner(); }
    float X() { return Curtain()->transform.anchoredPosition.x; }
};

}  // namespace

// Three screen shapes, each applied to the same curtain, so MultiScreen must also put back
// everything the previous size left behind. At 1080 x 1920 the size is 3181 x 2880, and the
// curtain starts at x = 1080, covers at -918 and ends at -3181.
TEST_F(TransitionTest, GeometryFollowsTheLogicalUISize) {
    struct Case {
        float w, h;
    };
    for (Case c : {Case{1080, 1920}, Case{1080, 2400}, Case{1440, 1920}}) {
        shell.transition->MultiScreen(c.w, c.h);
        EXPECT_EQ(shell.transition->mySize, (eng::Vec2{c.w + 2101, c.h * 1.5f}));
        EXPECT_EQ(shell.transition->startPos, (eng::Vec2{c.w, 0}));
        EXPECT_EQ(shell.transition->midPos, (eng::Vec2{-918, 0}));
        EXPECT_EQ(shell.transition->finishPos, (eng::Vec2{-(c.w + 2101), 0}));
        EXPECT_EQ(Curtain()->transform.anchoredPosition, shell.transition->startPos);
        EXPECT_FALSE(Curtain()->ActiveSelf());
        EXPECT_FALSE(shell.transition->IsLoading());
    }
}

TEST_F(TransitionTest, HideBeforeTheMiddleWaitsUntilTheScreenIsCovered) {
    std::vector<std::string> order;
    float xAtShow = 0;
    shell.ui->ShowTransition([&] { order.push_back("act1"); }, [&] { order.push_back("act2"); },
                             1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"act1"}));
    EXPECT_TRUE(Curtain()->ActiveSelf());
    EXPECT_TRUE(shell.transition->IsLoading());

    // A 1 s slide takes 60 frames, so 30 frames give t = 0.5 and out-quad 1 - 0.5 * 0.5 = 0.75.
    // The way from 1080 to -918 is 1998 long, which puts x near -418.5.
    Frames(30);  // half the slide: out-quad has done 3/4 of the way
    EXPECT_NEAR(X(), 1080 - 1998 * 0.75f, 1.0f);
    shell.ui->HideTransition([&] {
        order.push_back("show");
        xAtShow = X();
    });
    // That makes 59 frames, one short of the middle, so neither act2 nor the hide's action may
    // have run. The next three frames carry the slide past its end.
    Frames(29);
    EXPECT_EQ(order.size(), 1u);
    Frames(3);
    ASSERT_EQ(order, (std::vector<std::string>{"act1", "act2", "show"}));
    EXPECT_FLOAT_EQ(xAtShow, -918);

    // Slide out: 1 s, out-quad, then hidden with both flags down.
    Frames(30);
    // Half of the way out is about x = -2615. The slide out began somewhere within the last three
    // frames, and at this point one frame moves the curtain about 38 units, hence the wide
    // tolerance.
    EXPECT_NEAR(X(), -918 + (-3181 + 918) * 0.75f, 40.0f);
    EXPECT_TRUE(shell.transition->IsLoading());
    Frames(32);
    EXPECT_FALSE(Curtain()->ActiveSelf());
    EXPECT_FALSE(shell.transition->IsLoading());
    EXPECT_FALSE(shell.transition->isGoingMid);
}

// Both actions may be null. With no hide asked for, the curtain rests at the middle and isGoingMid
// stays up, which is what lets a later hide run its action without waiting.
TEST_F(TransitionTest, ASlowScreenKeepsTheCurtainInTheMiddle) {
    shell.ui->ShowTransition(nullptr, nullptr, 0.75f);
    Seconds(2.0);
    EXPECT_FLOAT_EQ(X(), -918);
    EXPECT_TRUE(shell.transition->isGoingMid);
    bool shown = false;
    shell.ui->HideTransition([&] { shown = true; });
    EXPECT_TRUE(shown);  // covered already: at once
    Seconds(1.1);
    EXPECT_FALSE(Curtain()->ActiveSelf());
}

TEST_F(TransitionTest, HideWithoutATransitionRunsAtOnceAndShowsNoCurtain) {
    bool shown = false;
    shell.ui->HideTransition([&] { shown = true; });
    EXPECT_TRUE(shown);
    Frame();
    EXPECT_FALSE(Curtain()->ActiveSelf());
}

TEST_F(TransitionTest, ANewTransitionRestartsFromTheRightEdge) {
    shell.ui->ShowTransition(nullptr, nullptr, 0.75f);
    Frames(20);
    // 20 of the 45 frames put x near -301, so the jump back to 1080 below can only come from the
    // restart.
    ASSERT_LT(X(), 0);
    int mids = 0;
    shell.ui->ShowTransition(
        nullptr, [&] { ++mids; }, 0.75f);
    EXPECT_FLOAT_EQ(X(), 1080);
    EXPECT_FALSE(shell.transition->isGoingMid);
    Seconds(0.8);
    // Exactly one: the restarted slide reaches the middle once, within its own 0.75 s.
    EXPECT_EQ(mids, 1);
}
