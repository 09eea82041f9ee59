/*
 * Checks the easing curves as plain functions from progress to eased value, and the lookup between
 * curves and their names. General properties are tried on the whole enum or on the in-out group,
 * while a table of known values pins the shape of single curves. Nothing is kept between tests.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eng::Ease;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < eng::kEaseCount; ++i) {
        // The cast relies on the enum running from 0 to kEaseCount - 1 without gaps; a curve added
        // outside that range would escape this loop.
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(eng::EaseName(e)));
        EXPECT_NEAR(eng::EaseValue(e, 0), 0, 1e-5);
        EXPECT_NEAR(eng::EaseValue(e, 1), 1, 1e-5);
        // Outside 0..1 the curve holds its end points.
        EXPECT_NEAR(eng::EaseValue(e, -0.5f), 0, 1e-5);
        EXPECT_NEAR(eng::EaseValue(e, 1.5f), 1, 1e-5);
    }
}

struct Sample {
    Ease ease;
    float t;
    float expected;
};

// Reference values of the standard curves (Penner's equations).
TEST(Ease, CurvesMatchTheStandardValues) {
    // The values can be worked out by hand. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and
    // InQuint at 0.5 is 0.5 to the fifth, 0.03125. OutElastic at 0.1 is 1 + 0.5 * sin(30 degrees)
    // = 1.25, so it overshoots, and InElastic at 0.9 mirrors it as 1 - 1.25 = -0.25.
    const Sample samples[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.25f, 0.0669873f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::OutElastic, 0.1f, 1.25f},
        {Ease::InElastic, 0.9f, -0.25f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(std::string(eng::EaseName(s.ease)) + " at " + std::to_string(s.t));
        // The table is rounded to about seven digits and the curves work in float, so an exact
        // comparison would fail.
        EXPECT_NEAR(eng::EaseValue(s.ease, s.t), s.expected, 1e-4);
    }
}

// The second half is the first turned by 180 degrees, so values at t and 1 - t add up to 1.
// InOutQuad shows it in the table above: 0.125 at 0.25 and 0.875 at 0.75.
TEST(Ease, InOutCurvesAreSymmetricAroundTheMiddle) {
    const Ease inOut[] = {Ease::InOutSine,    Ease::InOutQuad,  Ease::InOutCubic, Ease::InOutQuart,
                          Ease::InOutQuint,   Ease::InOutExpo,  Ease::InOutCirc,  Ease::InOutBack,
                          Ease::InOutElastic, Ease::InOutBounce};
    for (Ease e : inOut) {
        SCOPED_TRACE(std::string(eng::EaseName(e)));
        for (float t : {0.1f, 0.2f, 0.35f, 0.45f}) {
            EXPECT_NEAR(eng::EaseValue(e, t) + eng::EaseValue(e, 1 - t), 1, 1e-4);
        }
    }
}

// A round trip through the name; two curves sharing a name would fail here, since the lookup can
// return just one of them.
TEST(Ease, EveryNameLooksUpItsCurve) {
    for (int i = 0; i < eng::kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        auto found = eng::EaseFromName(eng::EaseName(e));
        ASSERT_TRUE(found.has_value()) << eng::EaseName(e);
        EXPECT_EQ(*found, e);
    }
}

TEST(Ease, NamesAreReadLooselyAndUnknownNamesAreRefused) {
    // Case, spaces, hyphens, underscores and a leading "ease" make no difference to which curve is
    // found.
    const std::pair<const char*, Ease> spellings[] = {
        {"out-quad", Ease::OutQuad},           {"easeOutBack", Ease::OutBack},
        {"EASE_IN_OUT_SINE", Ease::InOutSine}, {"linear", Ease::Linear},
        {"In Bounce", Ease::InBounce},         {"outelastic", Ease::OutElastic},
    };
    for (auto& [name, e] : spellings) {
        auto found = eng::EaseFromName(name);
        ASSERT_TRUE(found.has_value()) << name;
        EXPECT_EQ(*found, e) << name;
    }
    // A name must match in full: beginning with "outquad" is not enough, and the bare prefix
    // "ease" names no curve.
    EXPECT_FALSE(eng::EaseFromName("outquadratic").has_value());
    EXPECT_FALSE(eng::EaseFromName("").has_value());
    EXPECT_FALSE(eng::EaseFromName("ease").has_value());
}

// Pins the default, since a change would alter motion without any error: OutQuad is already at
// 0.75 half way, where Linear is at 0.5.
TEST(Ease, DefaultIsOutQuad) {
    EXPECT_EQ(eng::kDefaultEase, Ease::OutQuad);
}

}  // namespace
