#include "native/per_tick_hooks.h"
#include "native/simulation_scope.h"
#include "native/simulation_timeline.h"

#include "slice_helpers.h"
#include "throws_message.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using namespace velm::native_time;
using native_test::bits;
using native_test::kThreeFieldTick;
using native_test::kTwoFieldTick;
using native_test::run_slices;
using native_test::tick_slices;

const float kOddFloat = std::bit_cast<float>(0xFFC01234u);  // a NaN with a payload
const double kOddDouble = -0.0;

// Uneven cuts of both tick lengths, as a high-refresh display produces them.
const std::vector<std::vector<SimulationSlice>>& partitions() {
    static const std::vector<std::vector<SimulationSlice>> cuts{
        tick_slices(kTwoFieldTick, {1'000'000'000, 1'000'000'000}),
        tick_slices(kTwoFieldTick, {250'000'000, 416'666'667, 1'333'333'333}),
        tick_slices(kThreeFieldTick, {1, 2'999'999'999}),
        tick_slices(kThreeFieldTick, {416'666'667, 416'666'666, 416'666'667, 416'666'667, 1'333'333'333}),
    };
    return cuts;
}

TEST(PerTickHooks, OutsideAScopeReturnTheirInputBitForBit) {
    EXPECT_EQ(velm_native_in_continuous_slice(), 0);
    EXPECT_EQ(velm_native_slice_ends_source_tick(), 1);
    EXPECT_EQ(velm_native_slice_starts_source_tick(), 1);
    EXPECT_EQ(bits(velm_native_slice_scale_float(kOddFloat)), bits(kOddFloat));
    EXPECT_EQ(bits(velm_native_slice_scale_double(kOddDouble)), bits(kOddDouble));
    EXPECT_EQ(bits(velm_native_slice_displacement(kOddFloat, 0x3F800000u)), bits(kOddFloat));
    EXPECT_EQ(bits(velm_native_slice_angle_advance(kOddFloat, 0x3F800000u)), bits(kOddFloat));
    EXPECT_EQ(bits(velm_native_approach_coefficient(kOddDouble)), bits(kOddDouble));
    EXPECT_EQ(bits(velm_native_slice_retention(kOddDouble)), bits(kOddDouble));
    EXPECT_EQ(bits(velm_native_source_tick_approach(kOddDouble, 5.0, 0.5)), bits(kOddDouble));
    EXPECT_EQ(bits(velm_native_slice_increment(kOddFloat, 4)), bits(kOddFloat));
    // The game's own arithmetic, and no argument checks: invalid values pass through.
    EXPECT_EQ(velm_native_capped_approach(8.0, 0.25, -1.0), 2.0);
    EXPECT_EQ(velm_native_slice_gravity(3.0f, 0.5f, -100.0f, 4), 2.5f);
    EXPECT_EQ(velm_native_approach_coefficient(7.0), 7.0);
}

TEST(PerTickHooks, AStaleScopeCountsAsOutside) {
    const ContinuousSimulationScope scope({1'000'000'000, kTwoFieldTick, 0, 500'000'000});
    native_time_invalidate_scope();
    EXPECT_EQ(velm_native_in_continuous_slice(), 0);
    EXPECT_EQ(velm_native_slice_ends_source_tick(), 1);
    EXPECT_EQ(velm_native_slice_starts_source_tick(), 1);
    EXPECT_EQ(velm_native_slice_scale_float(4.0f), 4.0f);
    EXPECT_EQ(velm_native_approach_coefficient(7.0), 7.0);
}

TEST(PerTickHooks, AWholeTickSliceKeepsThePerTickValues) {
    const ContinuousSimulationScope scope({kTwoFieldTick, kTwoFieldTick, 3, 0});
    EXPECT_EQ(velm_native_in_continuous_slice(), 1);
    EXPECT_EQ(velm_native_approach_coefficient(0.3), 0.3);
    EXPECT_EQ(velm_native_slice_retention(0.8), 0.8);
    EXPECT_EQ(velm_native_capped_approach(8.0, 0.25, 1.0), 2.0);
    EXPECT_EQ(velm_native_source_tick_approach(4.0, 9.0, 0.5), 4.0);
    EXPECT_EQ(velm_native_slice_scale_float(3.0f), 3.0f);
    EXPECT_EQ(velm_native_slice_angle_advance(33.0f, bits(5.0f)), 33.0f);
}

// The once-per-tick work runs on exactly one slice of each tick, the last; start-of-tick work on
// the first.
TEST(PerTickHooks, TickPredicatesHoldOnceEachTick) {
    for (const auto& slices : partitions()) {
        int ends = 0;
        int starts = 0;
        run_slices(slices, [&](const SimulationSlice& slice) {
            ends += velm_native_slice_ends_source_tick();
            starts += velm_native_slice_starts_source_tick();
            EXPECT_EQ(velm_native_slice_ends_source_tick() == 1, &slice == &slices.back());
            EXPECT_EQ(velm_native_slice_starts_source_tick() == 1, &slice == &slices.front());
        });
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(starts, 1);
    }
}

// The game's tick: speed += acceleration, then position += speed.
TEST(PerTickHooks, AccelerationSlicesReachTheWholeTick) {
    for (const auto& slices : partitions()) {
        const float acceleration = -0.375f;
        float speed = 2.5f;
        float position = 10.0f;
        run_slices(slices, [&](const SimulationSlice&) {
            speed += velm_native_slice_scale_float(acceleration);
            position += velm_native_slice_displacement(speed, bits(acceleration));
        });
        EXPECT_NEAR(speed, 2.5f - 0.375f, 1e-6);
        EXPECT_NEAR(position, 10.0f + 2.5f - 0.375f, 1e-5);
    }
}

// The game's tick: value += (target - value) x coefficient; and value *= retention.
TEST(PerTickHooks, ApproachAndRetentionSlicesReachTheWholeTick) {
    for (const auto& slices : partitions()) {
        for (const double coefficient : {0.0, 0.25, 0.9, 1.0}) {
            double value = 40.0;
            const double target = -8.0;
            double retained = 40.0;
            run_slices(slices, [&](const SimulationSlice&) {
                value += (target - value) * velm_native_approach_coefficient(coefficient);
                retained *= velm_native_slice_retention(1.0 - coefficient);
            });
            EXPECT_NEAR(value, 40.0 + (target - 40.0) * coefficient, 1e-12) << coefficient;
            EXPECT_NEAR(retained, 40.0 * (1.0 - coefficient), 1e-12) << coefficient;
        }
    }
}

TEST(PerTickHooks, TwoHalfSlicesOfAnApproachComposeExactly) {
    const ContinuousSimulationScope scope({1'000'000'000, kTwoFieldTick, 0, 0});
    const double half = velm_native_approach_coefficient(0.25);
    EXPECT_DOUBLE_EQ((1.0 - half) * (1.0 - half), 0.75);
}

// The game's tick steps a value towards zero by rate x value, at most the cap.
TEST(PerTickHooks, CappedApproachSlicesReachTheWholeTick) {
    struct Case {
        double value, rate, cap;
    };
    for (const Case c : {Case{3.0, 0.25, 2.0}, Case{-3.0, 0.25, 2.0}, Case{40.0, 0.25, 2.0}, Case{-9.0, 0.5, 4.0},
                         Case{8.5, 0.5, 4.0}}) {
        for (const auto& slices : partitions()) {
            double value = c.value;
            run_slices(slices,
                       [&](const SimulationSlice&) { value -= velm_native_capped_approach(value, c.rate, c.cap); });
            const double game = c.value - std::copysign(std::min(std::fabs(c.value) * c.rate, c.cap), c.value);
            EXPECT_NEAR(value, game, 1e-9) << c.value << " " << c.rate << " " << c.cap;
        }
    }
}

TEST(PerTickHooks, CappedApproachChecksItsArgumentsInsideASlice) {
    const ContinuousSimulationScope scope({1'000'000'000, kTwoFieldTick, 0, 0});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value, rate, cap;
    };
    for (const Case c : {Case{nan, 0.5, 1.0}, Case{1.0, 0.0, 1.0}, Case{1.0, 1.0, 1.0}, Case{1.0, 0.5, 0.0},
                         Case{1.0, 0.5, -1.0}, Case{1.0, nan, 1.0}}) {
        EXPECT_THROW_MESSAGE(velm_native_capped_approach(c.value, c.rate, c.cap), std::invalid_argument,
                             "Invalid capped approach");
    }
}

// An angle that grows by the increment each tick: the game adds the angle to a rotation once per
// tick. The slices' shares, each taken after the angle moved by its share of the increment, add
// up to the whole tick's.
TEST(PerTickHooks, AngleStepSlicesReachTheWholeTick) {
    for (const auto& slices : partitions()) {
        const float increment = 7.5f;
        float angle = 100.0f;
        double rotation = 0.0;
        run_slices(slices, [&](const SimulationSlice&) {
            angle += velm_native_slice_scale_float(increment);
            rotation += velm_native_slice_angle_advance(angle, bits(increment));
        });
        EXPECT_NEAR(angle, 107.5f, 1e-4);
        EXPECT_NEAR(rotation, 107.5, 1e-4);
    }
}

TEST(PerTickHooks, SourceTickApproachGivesTheValueLeftAtTheTickEnd) {
    // Half of a two-field tick is left after this slice: (1 - 0.75)^0.5 of the distance remains.
    const ContinuousSimulationScope scope({500'000'000, kTwoFieldTick, 0, 500'000'000});
    EXPECT_DOUBLE_EQ(velm_native_source_tick_approach(10.0, 2.0, 0.75), 0.5 * 8.0 + 2.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& args : {std::array{nan, 0.0, 0.5}, std::array{0.0, nan, 0.5}, std::array{0.0, 0.0, -0.1},
                             std::array{0.0, 0.0, 1.1}}) {
        EXPECT_THROW_MESSAGE(velm_native_source_tick_approach(args[0], args[1], args[2]), std::invalid_argument,
                             "Invalid source-tick approach threshold");
    }
}

TEST(PerTickHooks, CoefficientAndRetentionAreCheckedInsideAPartialSlice) {
    const ContinuousSimulationScope scope({1'000'000'000, kTwoFieldTick, 0, 0});
    for (const double x : {-0.1, 1.5, std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW_MESSAGE(velm_native_approach_coefficient(x), std::invalid_argument,
                             "Invalid native approach coefficient");
        EXPECT_THROW_MESSAGE(velm_native_slice_retention(x), std::invalid_argument, "Invalid native retention");
    }
    EXPECT_EQ(velm_native_approach_coefficient(1.0), 1.0);
    EXPECT_EQ(velm_native_slice_retention(0.0), 0.0);
}

// A second of 144 Hz frames on a 30 Hz scene: at every tick boundary the sliced motion stands where
// the game's own tick puts it.
TEST(PerTickHooks, EveryTickBoundaryReachesTheGamesOwnState) {
    SimulationTimeline timeline(2);
    double value = 100.0;
    double game = 100.0;
    const double target = -20.0;
    const double coefficient = 0.2;
    int ticks = 0;
    for (std::int64_t frame = 0; frame < 144; ++frame) {
        const std::int64_t elapsed = (frame + 1) * 1'000'000'000 / 144 - frame * 1'000'000'000 / 144;
        timeline.advance(
            elapsed,
            [&](const SimulationSlice& slice) {
                const ContinuousSimulationScope scope(slice);
                value += (target - value) * velm_native_approach_coefficient(coefficient);
            },
            [&](std::uint64_t) {
                game += (target - game) * coefficient;
                ++ticks;
                EXPECT_NEAR(value, game, 1e-9) << ticks;
            },
            [] { return true; });
    }
    EXPECT_EQ(ticks, 30);
}

}  // namespace
