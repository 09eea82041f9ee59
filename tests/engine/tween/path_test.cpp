/*
 * Tests a Catmull-Rom path first as pure geometry and then as the track of a tweened scene object.
 * The path turns control points into a list of samples, and Evaluate walks that list by distance,
 * so progress means a share of the length. The tween tests run the engine frame by frame and
 * compare world and local positions under an offset parent.
 */
#include "engine/tween/path.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../frame_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"

namespace {

using eng::CatmullRomPath;
using eng::Vec3;

// Straight-line distance, for comparing points within a tolerance where exact equality would be
// too strict.
float Dist(Vec3 a, Vec3 b) {
    Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

TEST(CatmullRomPath, SegmentFormulaGivesTheStandardPoint) {
    // Worked by hand from the uniform Catmull-Rom matrix.
    Vec3 p = CatmullRomPath::Point({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, 0.5f);
    // At t = 0.5 the weights are -1, 9, 9 and -1 sixteenths: x = (0 + 9 + 18 - 3) / 16 = 1.5 and y
    // = (0 + 9 + 0 - 1) / 16 = 0.5.
    EXPECT_NEAR(p.x, 1.5f, 1e-6);
    EXPECT_NEAR(p.y, 0.5f, 1e-6);
    // The curve runs between the two middle points and meets them exactly at t 0 and 1; the outer
    // two only shape it.
    EXPECT_EQ(CatmullRomPath::Point({0, 0, 0}, {1, 1, 1}, {2, 0, 3}, {3, 1, 0}, 0), Vec3(1, 1, 1));
    EXPECT_EQ(CatmullRomPath::Point({0, 0, 0}, {1, 1, 1}, {2, 0, 3}, {3, 1, 0}, 1), Vec3(2, 0, 3));
}

TEST(CatmullRomPath, SamplesEverySegmentAndPassesThroughEveryPoint) {
    const std::vector<Vec3> pts{{0, 0, 0}, {100, 80, 10}, {200, 0, -10}, {260, 120, 0}};
    for (int sub : {1, 3, 10}) {
        SCOPED_TRACE(sub);
        CatmullRomPath path(pts, sub);
        // Neighbouring segments share their end sample, hence the single extra one: 3 segments of
        // 10 give 31 samples. Control point i is then found at index i * sub.
        ASSERT_EQ(path.Samples().size(), (pts.size() - 1) * sub + 1);
        for (size_t i = 0; i < pts.size(); ++i) EXPECT_EQ(path.Samples()[i * sub], pts[i]);
    }
    EXPECT_EQ(CatmullRomPath(pts, 0).Samples().size(), pts.size());  // below 1 counts as 1
}

TEST(CatmullRomPath, CurvesBetweenPointsWithMoreSubdivisions) {
    const std::vector<Vec3> pts{{0, 0, 0}, {100, 100, 0}, {200, 0, 0}};
    // With one subdivision the samples are just the control points, which makes a plain polyline
    // to measure the curve against.
    CatmullRomPath straight(pts, 1), curved(pts, 10);
    // Straight legs: the corner is exactly half way along.
    EXPECT_LT(Dist(straight.Evaluate(0.5f), {100, 100, 0}), 1e-3f);
    EXPECT_NEAR(straight.Length(), 2 * std::sqrt(2.0f) * 100, 1e-2);
    // The curve rounds the corner: longer than the chords, and off the straight line mid-leg.
    EXPECT_GT(curved.Length(), straight.Length());
    Vec3 q = curved.Samples()[5];  // half way through the first segment
    // The first chord is the line y = x, so a gap between the two coordinates shows that the
    // sample has left it.
    EXPECT_GT(std::abs(q.y - q.x), 1.0f);
}

TEST(CatmullRomPath, EvaluateMovesAtConstantSpeedAndClamps) {
    CatmullRomPath line({{0, 0, 0}, {10, 0, 0}, {30, 0, 0}}, 10);  // uneven legs, one line
    // The length is 30, so a quarter is 7.5 and a half is 15, which lies 5 into the second leg.
    // Giving each leg an equal share of time would put the half-way point at 10 instead.
    EXPECT_NEAR(line.Evaluate(0.25f).x, 7.5f, 1e-3);
    EXPECT_NEAR(line.Evaluate(0.5f).x, 15, 1e-3);
    EXPECT_EQ(line.Evaluate(-1), Vec3(0, 0, 0));
    EXPECT_EQ(line.Evaluate(2), Vec3(30, 0, 0));
}

TEST(CatmullRomPath, DegeneratePathsDoNotBreak) {
    EXPECT_TRUE(CatmullRomPath({}, 10).Empty());
    EXPECT_EQ(CatmullRomPath({}, 10).Evaluate(0.5f), Vec3());
    CatmullRomPath one({{4, 5, 6}}, 10);
    EXPECT_EQ(one.Evaluate(0.7f), Vec3(4, 5, 6));
    // Both points coincide, so the length is zero; dividing by it would give NaN, which fails the
    // comparison.
    CatmullRomPath still({{1, 1, 1}, {1, 1, 1}}, 10);
    EXPECT_EQ(still.Evaluate(0.5f), Vec3(1, 1, 1));
}

// Runs path tweens inside an engine stepped by hand. A default frame lasts 0.25 s, so a one-second
// path is half done after two.
class PathTweenTest : public coretest::FrameTest {
  protected:
    eng::TweenSystem& tw = engine.GetService<eng::TweenSystem>();
};

TEST_F(PathTweenTest, MovesTheObjectAlongThePathInWorldSpace) {
    eng::SceneObject* parent = engine.CreateObject("Stage");
    parent->transform.anchoredPosition = {500, 300};
    eng::SceneObject* fire = parent->CreateChild("Fire");
    // A far-off start shows that the object takes its place from the path and not from where it
    // stood.
    fire->transform.anchoredPosition = {-999, -999};
    bool done = false;
    tw.Path(fire, {{0, 0, 1}, {100, 0, 2}, {200, 0, 3}}, 1.0f, 10)
        .SetEase(eng::Ease::Linear)
        .OnComplete([&] { done = true; });
    Frames(2);
    EXPECT_NEAR(fire->WorldPosition().x, 100, 1e-2);
    // World y is 0 although the parent sits at 300, so the tween has to convert each point into
    // the parent's space.
    EXPECT_NEAR(fire->WorldPosition().y, 0, 1e-2);
    EXPECT_NEAR(fire->transform.z, 2, 1e-3);
    EXPECT_NEAR(fire->LocalPosition().x, -400, 1e-2);  // the parent sits at x 500
    Frames(2);
    EXPECT_TRUE(done);
    EXPECT_NEAR(fire->WorldPosition().x, 200, 1e-3);
    EXPECT_NEAR(fire->transform.z, 3, 1e-5);
}

TEST_F(PathTweenTest, LocalSpacePathAndEmptyPath) {
    coretest::LogCatcher log;
    eng::SceneObject* parent = engine.CreateObject("Stage");
    parent->transform.anchoredPosition = {500, 300};
    eng::SceneObject* a = parent->CreateChild("A");
    eng::SceneObject* b = parent->CreateChild("B");
    b->transform.anchoredPosition = {7, 7};
    // In local space the points are used relative to the parent, so y ends at 40 after the two
    // frames that make up 0.5 s.
    tw.Path(a, {{0, 0, 0}, {0, 40, 0}}, 0.5f, 10, eng::PathSpace::Local).SetEase(eng::Ease::Linear);
    // A path without points only logs a message and leaves the object where it is.
    tw.Path(b, {}, 0.5f);
    Frames(2);
    EXPECT_NEAR(a->LocalPosition().y, 40, 1e-4);
    EXPECT_EQ(b->transform.anchoredPosition, eng::Vec2(7, 7));
    EXPECT_TRUE(log.Has("no points"));
}

}  // namespace
