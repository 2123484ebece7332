#include "native/animation_clock.h"

#include "throws_message.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

using namespace velm::native_time;

// Nanoseconds of `ticks` ticks of a 30 Hz scene, rounded up to whole nanoseconds.
std::int64_t ticks_30hz(std::int64_t ticks) { return (ticks * 2'000'000'000 + 59) / 60; }

TEST(NativeAnimationClock, LoopsAndCountsCycles) {
    NativeAnimationClock clock({0.0f, 10.0f, 2.5f, 0, 1}, 2);
    const NativeAnimationState& after = clock.advance(ticks_30hz(5));
    EXPECT_FLOAT_EQ(after.frame, 2.5f);
    EXPECT_EQ(after.flags & kAnimationCycleEnded, kAnimationCycleEnded);
    EXPECT_EQ(clock.completions(), 1u);
    // Inside the same cycle the flag clears again.
    EXPECT_EQ(clock.advance(ticks_30hz(1)).flags & kAnimationCycleEnded, 0);
    EXPECT_FLOAT_EQ(clock.current().frame, 5.0f);
    clock.advance(ticks_30hz(10));
    EXPECT_EQ(clock.completions(), 4u);  // 16 ticks: frame 40
    EXPECT_NEAR(clock.current().frame, 0.0f, 1e-4);
}

TEST(NativeAnimationClock, OneShotStopsAtTheEnd) {
    NativeAnimationClock clock({0.0f, 10.0f, 2.5f, kAnimationOneShot, 1}, 2);
    const NativeAnimationState& after = clock.advance(ticks_30hz(5));
    EXPECT_EQ(after.frame, 10.0f);
    EXPECT_EQ(after.flags & kAnimationCycleEnded, kAnimationCycleEnded);
    EXPECT_EQ(clock.completions(), 1u);
    EXPECT_EQ(clock.advance(ticks_30hz(7)).frame, 10.0f);
    EXPECT_EQ(clock.completions(), 1u);
    EXPECT_EQ(clock.current().flags & kAnimationCycleEnded, kAnimationCycleEnded);
}

TEST(NativeAnimationClock, MovesBetweenTicksInProportion) {
    NativeAnimationClock clock({1.0f, 10.0f, 3.0f, 0, 1}, 3);
    EXPECT_FLOAT_EQ(clock.advance(25'000'000).frame, 1.0f + 1.5f);  // half of a 20 Hz tick
}

// One tick of a 30 Hz scene is 33,333,333 1/3 ns: the nearest whole nanoseconds stop 20 field units
// short of the tick, where the loop has not wrapped yet; field units reach it exactly, across
// several advances as well.
TEST(NativeAnimationClock, FieldUnitsReachATicksEndExactly) {
    NativeAnimationClock by_nanoseconds({8.5f, 10.0f, 1.5f, 0, 1}, 2);
    EXPECT_EQ(by_nanoseconds.advance(33'333'333).frame, 10.0f) << "9.99999998 in single precision";
    EXPECT_EQ(by_nanoseconds.completions(), 0u);
    NativeAnimationClock by_units({8.5f, 10.0f, 1.5f, 0, 1}, 2);
    EXPECT_EQ(by_units.advance_field_units(1'500'000'000).frame, 9.625f) << "three quarters of a tick";
    const NativeAnimationState& after = by_units.advance_field_units(500'000'000);
    EXPECT_EQ(after.frame, 0.0f);
    EXPECT_EQ(after.flags & kAnimationCycleEnded, kAnimationCycleEnded);
    EXPECT_EQ(by_units.completions(), 1u);
    EXPECT_EQ(by_units.advance_field_units(4'000'000'000).frame, 3.0f) << "two more ticks";
}

TEST(NativeAnimationClock, BackwardsRateWrapsBelowZero) {
    NativeAnimationClock clock({1.0f, 10.0f, -2.0f, 0, 1}, 2);
    EXPECT_FLOAT_EQ(clock.advance(ticks_30hz(1)).frame, 9.0f);
    EXPECT_EQ(clock.completions(), 1u);
}

TEST(NativeAnimationClock, StandsWhenStoppedFrozenOrNotAdvanced) {
    for (const NativeAnimationState state : {NativeAnimationState{4.0f, 10.0f, 1.0f, 0, 0},
                                             NativeAnimationState{4.0f, 10.0f, 1.0f, kAnimationFrozen, 1}}) {
        NativeAnimationClock clock(state, 2);
        EXPECT_EQ(clock.advance(ticks_30hz(3)).frame, 4.0f);
        EXPECT_EQ(clock.completions(), 0u);
    }
    NativeAnimationClock clock({4.0f, 10.0f, 1.0f, 0, 1}, 2);
    EXPECT_EQ(clock.advance(0).frame, 4.0f);
}

TEST(NativeAnimationClock, RefusesBadStatesAndIntervals) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const char* invalid = "Invalid Velm animation state";
    for (const NativeAnimationState state :
         {NativeAnimationState{nan, 10.0f, 1.0f, 0, 1}, NativeAnimationState{0.0f, 0.0f, 1.0f, 0, 1},
          NativeAnimationState{0.0f, -1.0f, 1.0f, 0, 1}, NativeAnimationState{-0.5f, 10.0f, 1.0f, 0, 1},
          NativeAnimationState{10.5f, 10.0f, 1.0f, 0, 1}, NativeAnimationState{0.0f, 10.0f, nan, 0, 1}}) {
        EXPECT_THROW_MESSAGE((NativeAnimationClock{state, 2}), std::invalid_argument, invalid);
    }
    EXPECT_THROW_MESSAGE((NativeAnimationClock{{0.0f, 10.0f, 1.0f, 0, 1}, 1}), std::invalid_argument,
                         "Unverified Velm scene retrace divider");
    NativeAnimationClock clock({0.0f, 10.0f, 1.0f, 0, 1}, 2);
    EXPECT_THROW_MESSAGE(clock.advance(-1), std::invalid_argument, "Negative animation interval");
}

TEST(NativeAnimationClock, RefusesCycleCountsBeyondTheCounterAndStaysPut) {
    NativeAnimationClock clock({0.0f, 1.0f, 3.0e38f, 0, 1}, 2);
    EXPECT_THROW_MESSAGE(clock.advance(std::numeric_limits<std::int64_t>::max()), std::overflow_error,
                         "Animation completion counter range");
    EXPECT_EQ(clock.current().frame, 0.0f);
    EXPECT_EQ(clock.completions(), 0u);
}

}  // namespace
