/*
 * Checks the wrapper that runs a named action, turns anything it throws into one warning and lets
 * the caller go on.
 */
#include "game/core/guarded.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "../../engine/frame_fixture.h"

using namespace pellavine;

namespace {

TEST(GuardedTest, AnEmptyActionIsSkippedHoweverItIsPassed) {
    coretest::LogCatcher log;
    // Calling an empty std::function throws, so without the skip each of these three calls would
    // log a failure.
    std::function<void()> empty;
    const std::function<void()> constEmpty;
    Guarded("empty", empty);
    Guarded("const empty", constEmpty);
    Guarded("moved empty", std::function<void()>{});
    EXPECT_TRUE(log.lines.empty());
}

TEST(GuardedTest, AFailureIsLoggedOnceWithWhatItSaidAndTheCallerGoesOn) {
    coretest::LogCatcher log;
    int after = 0;
    Guarded("Test: a step", [] { throw std::runtime_error("boom"); });
    ++after;
    // With no std::exception there is no text to quote, so the log line ends after "failed".
    std::function<void()> odd = [] { throw 42; };
    Guarded("Test: an odd step", odd);
    ++after;
    EXPECT_EQ(after, 2);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].second, "Test: a step failed: boom");
    EXPECT_EQ(log.lines[1].second, "Test: an odd step failed");
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2);
}

TEST(GuardedTest, ASuccessfulActionRunsOnceAndSaysNothing) {
    coretest::LogCatcher log;
    int runs = 0;
    std::function<void()> act = [&] { ++runs; };
    Guarded("ok", act);
    Guarded("ok", [&] { ++runs; });
    // One run for each call, whether a stored function or a temporary lambda is passed.
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
