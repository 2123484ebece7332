#include "native/per_tick_hooks.h"
#include "native/simulation_scope.h"
#include "native/slice_kinematics.h"

#include "slice_helpers.h"
#include "throws_message.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using namespace velm::native_time;
using native_test::bits;
using native_test::kHalfTick;
using native_test::kThreeFieldTick;
using native_test::kTwoFieldTick;
using native_test::run_slices;
using native_test::tick_slices;

constexpr std::int32_t kSpeedOwner = static_cast<std::int32_t>(0x80204A10u);
constexpr std::int32_t kPositionOwner = static_cast<std::int32_t>(0x80204A04u);

TEST(SliceIncrement, TakesAPublicationOnlyForExactlyItsKey) {
    const ContinuousSimulationScope scope(kHalfTick);
    native_time_publish_motion(kSpeedOwner, {1.5, 0.625});
    EXPECT_EQ(velm_native_slice_increment(1.5f, kSpeedOwner), 0.625f);
    const float one_bit_off = std::bit_cast<float>(bits(1.5f) + 1);
    EXPECT_EQ(velm_native_slice_increment(one_bit_off, kSpeedOwner), static_cast<float>(one_bit_off * 0.5));
    EXPECT_EQ(velm_native_slice_increment(1.5f, kPositionOwner), 0.75f);
}

// The game's tick: speed -= gravity; position += speed.
TEST(SliceGravity, SlicesReachTheWholeTick) {
    for (const auto& slices : {tick_slices(kTwoFieldTick, {500'000'000, 1'500'000'000}),
                               tick_slices(kThreeFieldTick, {1'000'000'000, 1'000'000'000, 1'000'000'000})}) {
        float speed = 4.0f;
        float position = 0.0f;
        run_slices(slices, [&](const SimulationSlice&) {
            speed = velm_native_slice_gravity(speed, 0.75f, -20.0f, kSpeedOwner);
            position += velm_native_slice_increment(speed, kSpeedOwner);
        });
        EXPECT_NEAR(speed, 3.25f, 1e-6);
        EXPECT_NEAR(position, 3.25f, 1e-6);
    }
}

// Half a tick that does not close it, gravity 2 from the speed -8: the displacement is the
// integral over [0, 1/2] of max(-9 - 2t, m), the half-tick-shifted speed held at the terminal
// speed m from where it meets it: at t = 1/4 for m = -9.5, before the slice for m = -8.5, after
// it for m = -20.
TEST(SliceGravity, TheDisplacementHoldsAtTheTerminalSpeedFromWhereTheSpeedMeetsIt) {
    struct Case {
        float terminal, speed, displacement;
    };
    for (const Case c : {Case{-9.5f, -9.0f, -4.6875f}, Case{-8.5f, -8.5f, -4.25f}, Case{-20.0f, -9.0f, -4.75f}}) {
        const ContinuousSimulationScope scope({kTwoFieldTick / 2, kTwoFieldTick, 0, 0});
        EXPECT_EQ(bits(velm_native_slice_gravity(-8.0f, 2.0f, c.terminal, kSpeedOwner)), bits(c.speed)) << c.terminal;
        EXPECT_EQ(bits(velm_native_slice_increment(c.speed, kSpeedOwner)), bits(c.displacement)) << c.terminal;
    }
}

// The same tick closed by its second half: the game's speed max(-8 - 2, -9.5), and the position
// gains it, what the first half handed out (-4.6875) and the rest (-4.8125).
TEST(SliceGravity, TheSliceThatClosesTheTickAfterTheTerminalSpeedReachesTheGamesTick) {
    float speed = -8.0f;
    float position = 0.0f;
    run_slices(tick_slices(kTwoFieldTick, {kTwoFieldTick / 2, kTwoFieldTick / 2}), [&](const SimulationSlice&) {
        speed = velm_native_slice_gravity(speed, 2.0f, -9.5f, kSpeedOwner);
        position += velm_native_slice_increment(speed, kSpeedOwner);
    });
    EXPECT_EQ(bits(speed), bits(-9.5f));
    EXPECT_EQ(bits(position), bits(-9.5f));
}

TEST(SliceGravity, StopsAtTheTerminalSpeed) {
    const ContinuousSimulationScope scope({kTwoFieldTick, kTwoFieldTick, 0, 0});
    // The game's tick from -8 with gravity 2: the speed max(-10, -10) = -10, and the position gains it.
    EXPECT_EQ(velm_native_slice_gravity(-8.0f, 2.0f, -10.0f, kSpeedOwner), -10.0f);
    EXPECT_EQ(velm_native_slice_increment(-10.0f, kSpeedOwner), -10.0f);
    // A speed below the terminal one starts at the terminal one.
    EXPECT_EQ(velm_native_slice_gravity(-50.0f, 2.0f, -10.0f, kSpeedOwner), -10.0f);
    EXPECT_EQ(velm_native_slice_increment(-10.0f, kSpeedOwner), -10.0f);
}

// Slicings of one tick whose shares are exact binary fractions, so every float step below is exact.
std::vector<std::vector<SimulationSlice>> exact_slicings() {
    return {tick_slices(kTwoFieldTick, {kTwoFieldTick}), tick_slices(kTwoFieldTick, {500'000'000, 1'500'000'000}),
            tick_slices(kTwoFieldTick, {1'000'000'000, 500'000'000, 500'000'000}),
            tick_slices(kThreeFieldTick, {750'000'000, 2'250'000'000}),
            tick_slices(kThreeFieldTick, {1'500'000'000, 750'000'000, 375'000'000, 375'000'000})};
}

// From 0 with gravity 4 and terminal speed -3 the game's tick gives the speed max(0 - 4, -3) = -3
// and moves the position by -3; the terminal speed binds a quarter of the way into the tick.
TEST(SliceGravity, TheSliceThatClosesTheTickLandsOnTheGamesTickWhenTheTerminalSpeedBinds) {
    for (const auto& slices : exact_slicings()) {
        float speed = 0.0f;
        float position = 0.0f;
        run_slices(slices, [&](const SimulationSlice&) {
            speed = velm_native_slice_gravity(speed, 4.0f, -3.0f, kSpeedOwner);
            position += velm_native_slice_increment(speed, kSpeedOwner);
        });
        EXPECT_EQ(speed, -3.0f) << slices.size();
        EXPECT_EQ(position, -3.0f) << slices.size();
    }
}

// From 0 with gravity 2 and terminal speed -3.5 the game's two ticks give the speeds -2 and
// max(-4, -3.5) = -3.5, so the position moves by -5.5; the clamp binds only in the second tick.
TEST(SliceGravity, EachTickOfARunLandsOnTheGamesTick) {
    float speed = 0.0f;
    float position = 0.0f;
    for (const std::uint64_t tick : {0u, 1u}) {
        auto slices = tick_slices(kTwoFieldTick, {1'000'000'000, 1'000'000'000});
        for (SimulationSlice& slice : slices) {
            slice.tick_index = tick;
        }
        run_slices(slices, [&](const SimulationSlice&) {
            speed = velm_native_slice_gravity(speed, 2.0f, -3.5f, kSpeedOwner);
            position += velm_native_slice_increment(speed, kSpeedOwner);
        });
    }
    EXPECT_EQ(speed, -3.5f);
    EXPECT_EQ(position, -5.5f);
}

TEST(SliceGravity, AGameThatChangedTheSpeedMidTickIsNotCorrectedFromTheOldStart) {
    const auto slices = tick_slices(kTwoFieldTick, {1'000'000'000, 1'000'000'000});
    {
        const ContinuousSimulationScope scope(slices[0]);
        velm_native_slice_gravity(0.0f, 4.0f, -3.0f, kSpeedOwner);
    }
    // The game set the speed to 6 (a jump): the rest of the tick is its share from 6, h = 4:
    // 4 t - 2 t^2 over [0, 0.5] = 1.5.
    const ContinuousSimulationScope scope(slices[1]);
    EXPECT_EQ(velm_native_slice_gravity(6.0f, 4.0f, -3.0f, kSpeedOwner), 4.0f);
    EXPECT_EQ(velm_native_slice_increment(4.0f, kSpeedOwner), 1.5f);
}

TEST(SliceGravity, ZeroGravityPublishesTheSpeedTimesTheFraction) {
    const ContinuousSimulationScope scope(kHalfTick);
    EXPECT_EQ(velm_native_slice_gravity(3.0f, 0.0f, -10.0f, kSpeedOwner), 3.0f);
    EXPECT_EQ(velm_native_slice_increment(3.0f, kSpeedOwner), 1.5f);
}

TEST(SliceGravity, RefusesNonfiniteInputInsideAScope) {
    const ContinuousSimulationScope scope(kHalfTick);
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_THROW_MESSAGE(velm_native_slice_gravity(inf, 1.0f, 0.0f, 1), std::invalid_argument,
                         "Nonfinite native gravity");
    EXPECT_THROW_MESSAGE(velm_native_slice_gravity(1.0f, 1.0f, -inf, 1), std::invalid_argument,
                         "Nonfinite native gravity");
}

struct Drive {
    float target, step, acceleration, maximum;
};

// The game's tick: the speed moves towards the target by the drive step, gains the constant
// acceleration and stays within [-30, maximum]; the position then gains the speed.
float game_drive_tick(float speed, const Drive& d) {
    const float rate = speed <= d.target ? d.acceleration + d.step : d.acceleration - d.step;
    float next = speed + rate;
    if ((speed <= d.target && rate > 0 && next > d.target) || (speed > d.target && rate < 0 && next < d.target)) {
        next = d.target;
    }
    return std::min(std::max(next, -30.0f), d.maximum);
}

TEST(NativeDrive, SlicesReachTheWholeTick) {
    struct Case {
        float start;
        Drive drive;
    };
    const Case cases[] = {
        {0.0f, {10.0f, 1.0f, 0.0f, 20.0f}},   // accelerating towards a distant target
        {0.0f, {0.5f, 1.0f, 0.0f, 20.0f}},    // reaches the target inside the tick
        {6.0f, {2.0f, 1.5f, 0.0f, 20.0f}},    // braking towards a lower target
        {19.5f, {30.0f, 1.0f, 0.0f, 20.0f}},  // held at the maximum
    };
    for (const Case& c : cases) {
        for (const auto& slices :
             {tick_slices(kTwoFieldTick, {kTwoFieldTick}), tick_slices(kTwoFieldTick, {700'000'000, 1'300'000'000}),
              tick_slices(kThreeFieldTick, {1'000'000'000, 1'000'000'000, 1'000'000'000})}) {
            float speed = c.start;
            float position = 0.0f;
            run_slices(slices, [&](const SimulationSlice&) {
                const float before = speed;
                speed = velm_native_drive(before, c.drive.target, c.drive.step, c.drive.acceleration, c.drive.maximum,
                                          kSpeedOwner);
                velm_native_publish_drive(speed, 1.0f, bits(speed), kSpeedOwner, kPositionOwner);
                position += velm_native_slice_increment(speed, kPositionOwner);
            });
            const float game_speed = game_drive_tick(c.start, c.drive);
            EXPECT_NEAR(speed, game_speed, 1e-5) << c.start;
            EXPECT_NEAR(position, game_speed, 1e-5) << c.start;
        }
    }
}

// The game's tick with the drive step 4 under the maximum 20: from 0 towards 3 it gives
// min(0 + 4, 3) = 3 (the target binds a quarter of the way in), from 17 towards 40
// min(17 + 4, 20) = 20 (the maximum binds three quarters of the way in); the position gains it.
TEST(NativeDrive, TheSliceThatClosesTheTickLandsOnTheGamesTickWhenABoundBinds) {
    struct Case {
        float start, target, game_speed;
    };
    for (const Case& c : {Case{0.0f, 3.0f, 3.0f}, Case{17.0f, 40.0f, 20.0f}}) {
        for (const auto& slices : exact_slicings()) {
            float speed = c.start;
            float position = 0.0f;
            run_slices(slices, [&](const SimulationSlice&) {
                speed = velm_native_drive(speed, c.target, 4.0f, 0.0f, 20.0f, kSpeedOwner);
                velm_native_publish_drive(speed, 1.0f, bits(speed), kSpeedOwner, kPositionOwner);
                position += velm_native_slice_increment(speed, kPositionOwner);
            });
            EXPECT_EQ(speed, c.game_speed) << c.start << " " << slices.size();
            EXPECT_EQ(position, c.game_speed) << c.start << " " << slices.size();
        }
    }
}

TEST(NativeDrive, FallingPastTheFloorIsHeldAtMinusThirty) {
    const ContinuousSimulationScope scope(kHalfTick);
    EXPECT_EQ(velm_native_drive(-29.0f, -30.0f, 0.0f, -5.0f, 10.0f, kSpeedOwner), -30.0f);
    velm_native_publish_drive(1.0f, 2.0f, bits(-30.0f), kSpeedOwner, kPositionOwner);
    EXPECT_EQ(velm_native_slice_increment(1.0f, kPositionOwner), 2.0f * -15.0f);
}

TEST(NativeDrive, AtItsTargetItCoastsInOneSegment) {
    const ContinuousSimulationScope scope(kHalfTick);
    EXPECT_EQ(velm_native_drive(4.0f, 4.0f, 1.0f, 0.0f, 10.0f, kSpeedOwner), 4.0f);
    velm_native_publish_drive(4.0f, 1.0f, bits(4.0f), kSpeedOwner, kPositionOwner);
    EXPECT_EQ(velm_native_slice_increment(4.0f, kPositionOwner), 2.0f);
}

TEST(NativeDrive, PublishDriveNeedsTheExactKey) {
    const ContinuousSimulationScope scope(kHalfTick);
    velm_native_drive(4.0f, 4.0f, 1.0f, 0.0f, 10.0f, kSpeedOwner);
    velm_native_publish_drive(4.0f, 3.0f, bits(4.0f) + 1, kSpeedOwner, kPositionOwner);
    velm_native_publish_drive(4.0f, 3.0f, bits(4.0f), kPositionOwner, kPositionOwner);
    EXPECT_EQ(velm_native_slice_increment(4.0f, kPositionOwner), 2.0f);  // the plain share: nothing published
    velm_native_publish_drive(4.0f, 3.0f, bits(4.0f), kSpeedOwner, kPositionOwner);
    EXPECT_EQ(velm_native_slice_increment(4.0f, kPositionOwner), 6.0f);
}

TEST(NativeDrive, RefusesBadCalls) {
    EXPECT_THROW_MESSAGE(velm_native_drive(0.0f, 1.0f, 1.0f, 0.0f, 10.0f, 1), std::logic_error,
                         "Native drive called outside simulation");
    velm_native_publish_drive(1.0f, 1.0f, 0, 1, 2);  // outside: nothing at all

    const ContinuousSimulationScope scope(kHalfTick);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const char* message = "Invalid native drive parameters";
    EXPECT_THROW_MESSAGE(velm_native_drive(nan, 1.0f, 1.0f, 0.0f, 10.0f, 1), std::invalid_argument, message);
    EXPECT_THROW_MESSAGE(velm_native_drive(0.0f, 1.0f, -0.5f, 0.0f, 10.0f, 1), std::invalid_argument, message);
    EXPECT_THROW_MESSAGE(velm_native_drive(0.0f, 1.0f, 1.0f, 0.0f, -30.5f, 1), std::invalid_argument, message);
    EXPECT_THROW_MESSAGE(velm_native_drive(0.0f, 1.0f, 1.0f, nan, 10.0f, 1), std::invalid_argument, message);
}

}  // namespace
