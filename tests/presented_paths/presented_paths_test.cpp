// The shared check of presented motion between ticks on one word over two ticks: which frames it
// takes as following the game and which as frozen or off the path.

#include "test_support/presented_paths.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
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

struct ShareCase {
    std::string name;
    float to;                    // the game's value at the second tick, from 3001.7 (its step 0.7)
    std::vector<float> shown;    // the frames after the first tick
    std::vector<double> shares;  // their shares of the tick, none past the shown
    int off_step;
    friend void PrintTo(const ShareCase& c, std::ostream* out) { *out << c.name; }
};

class PresentedPathsShare : public ::testing::TestWithParam<ShareCase> {};

// Frames that carry their share of the tick lie on the game's fixed step at that share, where the
// game moved the word by it; elsewhere (a step cut short) only the path between the ticks counts.
// The values are float sums by hand: 3001.7 + (float)(0.7 x share).
TEST_P(PresentedPathsShare, FramesWithAShareLieOnTheFixedStep) {
    const ShareCase& c = GetParam();
    test_support::PresentedPaths paths{{{kWord}}};
    paths.fixed_step(kWord, 0.7f);
    for (std::size_t f = 0; f < c.shown.size(); ++f) {
        paths.frame(0, {bits(c.shown[f])},
                    f < c.shares.size() ? std::optional<double>{c.shares[f]} : std::optional<double>{});
    }
    test_support::PresentedFaults faults;
    const test_support::PathCounts counts = paths.judge({{bits(3001.7f)}, {bits(c.to)}}, faults);
    EXPECT_EQ(counts.off_path, 0);
    EXPECT_EQ(counts.off_step, c.off_step);
    EXPECT_EQ(faults.between_ticks.size(), static_cast<std::size_t>(c.off_step));
}

const std::vector<ShareCase> kShareCases{
    {"OnTheStep", 3002.4f, {3002.1958f, 3002.3416f}, {0.70833336, 0.91666668}, 0},
    // A clock begun half a tick after the game's tick.
    {"HalfATickBehind", 3002.4f, {3001.8457f, 3001.9917f}, {0.70833336, 0.91666668}, 2},
    {"WithoutShares", 3002.4f, {3001.8457f, 3001.9917f}, {}, 0},
    // A wall stops the game's step short of 0.7: the frames may reach the wall early.
    {"StepCutShort", 3002.0f, {3002.0f, 3002.0f}, {0.70833336, 0.91666668}, 0},
};

INSTANTIATE_TEST_SUITE_P(Shares, PresentedPathsShare, ::testing::ValuesIn(kShareCases),
                         [](const ::testing::TestParamInfo<ShareCase>& info) { return info.param.name; });

}  // namespace
