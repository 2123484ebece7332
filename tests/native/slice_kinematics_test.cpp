#include "native/slice_kinematics.h"
#include "native/per_tick_hooks.h"
#include "native/simulation_scope.h"

#include "slice_helpers.h"
#include "throws_message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using namespace velm::native_time;
using native_test::kHalfTick;
using native_test::kNan;
using native_test::kTwoFieldTick;

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(KinematicStep, WholeTickAddsTheAccelerationThenTheSpeed) {
    const KinematicStep whole = native_time_kinematic_step(3.0, -0.5, 1.0);
    EXPECT_EQ(whole.velocity, 2.5);
    EXPECT_EQ(whole.displacement, 2.5);
    const KinematicStep none = native_time_kinematic_step(3.0, -0.5, 0.0);
    EXPECT_EQ(none.velocity, 3.0);
    EXPECT_EQ(none.displacement, 0.0);
}

TEST(KinematicStep, PartsOfATickComposeToTheWholeTick) {
    const double v = 1.75;
    const double a = -0.625;
    const KinematicStep first = native_time_kinematic_step(v, a, 0.25);
    const KinematicStep rest = native_time_kinematic_step(first.velocity, a, 0.75);
    EXPECT_DOUBLE_EQ(rest.velocity, v + a);
    EXPECT_NEAR(first.displacement + rest.displacement, v + a, 1e-15);
}

TEST(KinematicStep, RefusesFractionsOutsideATickFirst) {
    const char* outside = "Simulation step must stay inside one scene tick";
    for (const double c : {-0.01, 1.01, kNan, kInf}) {
        EXPECT_THROW_MESSAGE(native_time_kinematic_step(kNan, 0.0, c), std::invalid_argument, outside);
    }
    EXPECT_THROW_MESSAGE(native_time_kinematic_step(kNan, 0.0, 0.5), std::invalid_argument,
                         "Nonfinite kinematic input");
    EXPECT_THROW_MESSAGE(native_time_kinematic_step(0.0, -kInf, 0.5), std::invalid_argument,
                         "Nonfinite kinematic input");
}

TEST(Publications, RefusedOutsideAValidScope) {
    EXPECT_THROW_MESSAGE(native_time_publish_motion(1, {1.0, 2.0}), std::logic_error,
                         "Motion publication outside simulation");
    EXPECT_THROW_MESSAGE(native_time_publish_drive_result(1, {1.0, 2.0}), std::logic_error,
                         "Drive publication outside simulation");
    const ContinuousSimulationScope scope(kHalfTick);
    native_time_invalidate_scope();
    EXPECT_THROW_MESSAGE(native_time_publish_motion(1, {1.0, 2.0}), std::logic_error,
                         "Motion publication outside simulation");
}

TEST(Publications, RefuseNonfiniteValuesAndKeepTheList) {
    const ContinuousSimulationScope scope(kHalfTick);
    native_time_publish_motion(7, {2.0, 9.0});
    EXPECT_THROW_MESSAGE(native_time_publish_motion(7, {2.0, kNan}), std::invalid_argument,
                         "Nonfinite motion publication");
    EXPECT_THROW_MESSAGE(native_time_publish_drive_result(7, {kInf, 0.0}), std::invalid_argument,
                         "Nonfinite drive publication");
    EXPECT_EQ(velm_native_slice_increment(2.0f, 7), 9.0f);
}

TEST(Publications, OnePerOwnerTheLatestWins) {
    const ContinuousSimulationScope scope(kHalfTick);
    native_time_publish_motion(7, {2.0, 9.0});
    native_time_publish_motion(8, {2.0, 5.0});
    native_time_publish_motion(7, {3.0, 11.0});
    EXPECT_EQ(velm_native_slice_increment(3.0f, 7), 11.0f);
    EXPECT_EQ(velm_native_slice_increment(2.0f, 7), 1.0f);  // old key gone: half of 2
    EXPECT_EQ(velm_native_slice_increment(2.0f, 8), 5.0f);
}

TEST(Publications, LastOnlyAsLongAsTheirScope) {
    {
        const ContinuousSimulationScope scope(kHalfTick);
        native_time_publish_motion(7, {2.0, 9.0});
    }
    const ContinuousSimulationScope next(kHalfTick);
    EXPECT_EQ(velm_native_slice_increment(2.0f, 7), 1.0f);
}

// Over n whole ticks the integral equals the game's sum of n per-tick steps: speed += rate, then
// position += speed, with the speed clamped.
TEST(ClampedDriveIntegral, WholeTicksMatchTheGamesPerTickSum) {
    struct Case {
        double start, rate, lower, upper;
        int ticks;
    };
    const Case cases[] = {
        {0.0, 1.0, -30.0, 100.0, 4},
        {5.0, -2.0, -30.0, 100.0, 3},
        {0.0, 0.0, -30.0, 100.0, 2},
        {8.5, 1.0, -30.0, 10.0, 1},  // the integrand meets the upper bound at the tick end
    };
    for (const Case& c : cases) {
        double speed = c.start;
        double game_sum = 0.0;
        for (int k = 0; k < c.ticks; ++k) {
            speed = std::min(std::max(speed + c.rate, c.lower), c.upper);
            game_sum += speed;
        }
        EXPECT_DOUBLE_EQ(native_time_clamped_drive_integral(c.start, c.rate, c.ticks, c.lower, c.upper), game_sum)
            << c.start << " " << c.rate;
    }
}

TEST(ClampedDriveIntegral, IsExactAcrossBreakpoints) {
    // clamp(t + 0.5, -30, 1) over [0, 2]: rises from 0.5 to 1 until t = 0.5, then stays at 1.
    EXPECT_DOUBLE_EQ(native_time_clamped_drive_integral(0.0, 1.0, 2.0, -30.0, 1.0), 0.5 * 0.75 + 1.5);
    // clamp(t - 2, -1, 1) over [0, 4]: both bounds met inside the interval, -1 + 0 + 1.
    EXPECT_DOUBLE_EQ(native_time_clamped_drive_integral(-2.5, 1.0, 4.0, -1.0, 1.0), 0.0);
}

}  // namespace
