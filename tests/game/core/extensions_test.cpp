/*
 * Checks the helpers for countdown text, list shuffling and the choice of a render texture format.
 * Shuffles are judged by their results and by a running count of random draws, read before and
 * after the call. The format choice is run against a fake device that answers from a fixed set and
 * keeps the order of the questions, so both the pick and the search behind it can be compared.
 */
#include "game/core/extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace pellavine;

namespace {

using eng::GraphicsFormat;
using eng::RenderTextureFormat;

struct TimeCase {
    float value;
    const char* text;
};

// The fraction is dropped towards zero and one is added: 59.9 gives 59, then 60, shown as 01:00.
// That is why -0.1 still shows 00:01, while -1.5 gives -1, then 0. Anything lower stays at 00:00,
// and minutes run past 59 without hours.
TEST(ConvertFloatToTimeString, CountsTheRunningSecondAsAWholeOne) {
    const TimeCase cases[] = {
        {59.9f, "01:00"}, {9.9f, "00:10"},   {-0.1f, "00:01"},  {-1.5f, "00:00"},
        {3599, "60:00"},  {35999, "600:00"}, {0, "00:01"},      {9.0f, "00:10"},
        {8.9f, "00:09"},  {65, "01:06"},     {598.5f, "09:59"}, {599, "10:00"},
        {719, "12:00"},   {5999, "100:00"},  {-2, "00:00"},     {300.1f, "05:01"},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(Extensions::ConvertFloatToTimeString(c.value), c.text) << c.value;
    }
}

TEST(ConvertFloatToTimeString, ValuesBeyondAnyCountdownGiveSafeText) {
    EXPECT_EQ(Extensions::ConvertFloatToTimeString(std::numeric_limits<float>::quiet_NaN()),
              "00:00");
    EXPECT_EQ(Extensions::ConvertFloatToTimeString(-std::numeric_limits<float>::infinity()),
              "00:00");
    EXPECT_EQ(Extensions::ConvertFloatToTimeString(-1e30f), "00:00");
    // The exact text for huge values is left open; it only has to look like a time and match the
    // text for infinity.
    const std::string big = Extensions::ConvertFloatToTimeString(1e30f);
    EXPECT_NE(big.find(':'), std::string::npos);
    EXPECT_EQ(big, Extensions::ConvertFloatToTimeString(std::numeric_limits<float>::infinity()));
}

TEST(Shuffle, ListsOfNoneOrOneAreLeftAloneAndDrawNothing) {
    std::vector<int> none;
    std::vector<std::string> one{"only"};
    // The draw count is shared and keeps running, so tests compare it with an earlier reading and
    // never with a fixed total.
    const uint64_t before = Extensions::RandomDraws();
    Extensions::Shuffle(none);
    Extensions::Shuffle(one);
    EXPECT_EQ(Extensions::RandomDraws(), before);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, std::vector<std::string>{"only"});
}

TEST(Shuffle, KeepsTheElementsAndDrawsOncePerSwap) {
    std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const uint64_t before = Extensions::RandomDraws();
    Extensions::Shuffle(v);
    // Ten elements take nine swaps, since the last one left has nowhere else to go.
    EXPECT_EQ(Extensions::RandomDraws() - before, 9u);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(Shuffle, EveryOrderOfThreeComesUpAboutEquallyOften) {
    std::map<std::vector<int>, int> seen;
    const int kRuns = 6000;
    for (int i = 0; i < kRuns; ++i) {
        std::vector<int> v{1, 2, 3};
        Extensions::Shuffle(v);
        ++seen[v];
    }
    // Three elements have 3 * 2 * 1 = 6 orders; the map holds only orders that came up, so a
    // missing one shows in its size.
    ASSERT_EQ(seen.size(), 6u);
    for (auto& [order, n] : seen)
        EXPECT_GT(n, 800) << order[0] << order[1] << order[2];  // ~1000 each
}

// A device that renders to a given set of formats and records what it was asked.
class FakeDevice : public eng::RenderDevice {
  public:
    explicit FakeDevice(std::set<GraphicsFormat> ok) : ok_(std::move(ok)) {}
    bool SupportsRenderTarget(GraphicsFormat f) const override {
        asked.push_back(f);
        return ok_.count(f) > 0;
    }
    // Mutable because the query is const but still has to record each question.
    mutable std::vector<GraphicsFormat> asked;

  private:
    std::set<GraphicsFormat> ok_;
};

struct FormatCase {
    std::set<GraphicsFormat> supported;
    RenderTextureFormat expected;
    // How many formats are asked about before the search stops, counting the one that is accepted.
    size_t questions;
};

TEST(GetRenderTextureFormat, PicksTheFirstSupportedFormatInTheGamesOrder) {
    using G = GraphicsFormat;
    using R = RenderTextureFormat;
    // Each set leaves out the formats ahead of the expected one. In the third row the first two
    // are refused and the half float one is accepted, so three questions; the later RGB565 format
    // is not reached.
    const FormatCase cases[] = {
        {{G::R16G16B16A16_UNorm, G::R8G8B8A8_UNorm, G::R32G32B32A32_SFloat}, R::ARGB64, 1},
        {{G::R8G8B8A8_UNorm, G::R5G6B5_UNormPack16}, R::ARGB32, 2},
        {{G::R16G16B16A16_SFloat, G::R5G6B5_UNormPack16}, R::ARGBHalf, 3},
        {{G::R5G6B5_UNormPack16, G::B10G11R11_UFloatPack32}, R::RGB565, 4},
        {{G::B10G11R11_UFloatPack32, G::R32G32B32A32_SFloat}, R::DefaultHDR, 5},
        {{G::R32G32B32A32_SFloat}, R::ARGBFloat, 6},
        {{}, R::Default, 6},
    };
    for (const FormatCase& c : cases) {
        FakeDevice device(c.supported);
        EXPECT_EQ(Extensions::GetRenderTextureFormat(&device), c.expected);
        EXPECT_EQ(device.asked.size(), c.questions);
    }
    const G order[] = {G::R16G16B16A16_UNorm, G::R8G8B8A8_UNorm,         G::R16G16B16A16_SFloat,
                       G::R5G6B5_UNormPack16, G::B10G11R11_UFloatPack32, G::R32G32B32A32_SFloat};
    // A device that supports nothing forces the search through the whole list, which exposes its
    // full order.
    FakeDevice none({});
    Extensions::GetRenderTextureFormat(&none);
    EXPECT_EQ(none.asked, std::vector<G>(std::begin(order), std::end(order)));
    EXPECT_EQ(Extensions::GetRenderTextureFormat(nullptr), R::Default);
}

}  // namespace
