// The shared check of presented motion between ticks on one word over two ticks: which frames it
// takes as following the game and which as frozen or off the path.

#include "test_support/presented_paths.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kWord = 0x80123450u;

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

struct HeldCase {
    std::string name;
    float before;  // the game's value at the tick before the judged pair
    float from;
    float to;
    int frozen;
    int starting;
    friend void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.name; }
};

class PresentedPathsHeld : public ::testing::TestWithParam<HeldCase> {};

// Frames that all hold the first tick's value while the game moves the word: a freeze, but for a
// word the game starts in that tick, and for a step of one ulp, where no float lies between.
TEST_P(PresentedPathsHeld, AFrameHoldingTheFirstValueIsFrozenOnlyWhereAFloatLiesBetween) {
    const HeldCase& c = GetParam();
    test_support::PresentedPaths paths{{{kWord}}};
    for (int f = 0; f < 4; ++f) {
        paths.frame(1, {bits(c.from)});
    }
    test_support::PresentedFaults faults;
    const test_support::PathCounts counts = paths.judge({{bits(c.before)}, {bits(c.from)}, {bits(c.to)}}, faults);
    EXPECT_EQ(counts.intervals, 1);
    EXPECT_EQ(counts.moving, 1);
    EXPECT_EQ(counts.off_path, 0);
    EXPECT_EQ(counts.frozen, c.frozen);
    EXPECT_EQ(counts.starting, c.starting);
    EXPECT_EQ(faults.between_ticks.size(), static_cast<std::size_t>(c.frozen));
}

const std::vector<HeldCase> kHeldCases{
    {"TwoUlpStep", 340.0f, 346.48349f, std::nextafter(std::nextafter(346.48349f, 400.0f), 400.0f), 1, 0},
    {"OneUlpStepUp", 340.0f, 346.48349f, std::nextafter(346.48349f, 400.0f), 0, 0},
    {"OneUlpStepDown", -2.0f, -1.5f, std::nextafter(-1.5f, -2.0f), 0, 0},
    {"OneUlpStepAcrossZero", 1.0f, -0.0f, std::nextafter(0.0f, 1.0f), 0, 0},
    {"StartedInTheTick", 5.25f, 5.25f, 7.75f, 0, 1},
    {"WholeStep", 3.0f, 5.25f, 7.75f, 1, 0},
};

INSTANTIATE_TEST_SUITE_P(Steps, PresentedPathsHeld, ::testing::ValuesIn(kHeldCases),
                         [](const ::testing::TestParamInfo<HeldCase>& info) { return info.param.name; });

}  // namespace
