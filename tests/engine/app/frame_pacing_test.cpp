// The frame cap of real-clock runs, played on a fake clock: each frame works for a given time,
// then sleeps what PaceFrame says.
#include "engine/app/frame_pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kPeriod = 1.0 / 60;
constexpr double kMs = 0.001;

// Sleeps after frames that work for `work[i]` seconds each, starting on a fresh loop.
std::vector<double> Sleeps(const std::vector<double>& work) {
    double now = 100, deadline = 0;
    std::vector<double> out;
    for (double w : work) {
        now += w;
        const eng::FramePace p = eng::PaceFrame(deadline, now, kPeriod);
        out.push_back(p.sleep);
        now += p.sleep;
        deadline = p.nextDeadline;
    }
    return out;
}

TEST(FramePacing, SleepsOnlyWhatIsLeftOfThePeriod) {
    struct Case {
        const char* what;
        std::vector<double> work;  // seconds of work, frame by frame
        std::vector<double> sleep;
    };
    const double left5 = kPeriod - 5 * kMs;  // 11.67 ms
    const Case cases[] = {
        {"the first frame does not sleep", {5 * kMs}, {0}},
        {"a 5 ms frame sleeps the rest of its period", {5 * kMs, 5 * kMs}, {0, left5}},
        {"a 30 ms frame does not sleep", {5 * kMs, 30 * kMs}, {0, 0}},
        {"nor does a frame more than a period late", {5 * kMs, 40 * kMs}, {0, 0}},
        {"late frames build no debt",
         {5 * kMs, 30 * kMs, 40 * kMs, 30 * kMs, 5 * kMs, 5 * kMs},
         {0, 0, 0, 0, left5, left5}},
        {"a frame just on its deadline does not sleep", {5 * kMs, kPeriod}, {0, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<double> got = Sleeps(c.work);
        ASSERT_EQ(got.size(), c.sleep.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.sleep[i], 1e-9) << c.what << ", frame " << i;
    }
}

TEST(FramePacing, ASteadyRunKeepsItsPhase) {
    // Frames of 4 ms after a short oversleep of 2 ms: the next sleep makes up for it, so frames
    // start on the period's grid.
    double now = 0, deadline = 0;
    std::vector<double> starts;
    for (int i = 0; i < 5; ++i) {
        starts.push_back(now);
        now += 4 * kMs;
        const eng::FramePace p = eng::PaceFrame(deadline, now, kPeriod);
        now += p.sleep + (i == 1 ? 2 * kMs : 0);
        deadline = p.nextDeadline;
    }
    EXPECT_NEAR(starts[3] - starts[1], 2 * kPeriod, 1e-9);
    EXPECT_NEAR(starts[4] - starts[3], kPeriod, 1e-9);
}

TEST(FramePacing, NoCapWithoutAPeriod) {
    const eng::FramePace p = eng::PaceFrame(5, 1, 0);
    EXPECT_EQ(p.sleep, 0);
}

}  // namespace
