#include "native/simulation_scope.h"

#include "slice_helpers.h"
#include "throws_message.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <thread>

namespace {

using namespace velm::native_time;
using native_test::kThreeFieldTick;
using native_test::kTwoFieldTick;

constexpr SimulationSlice kSecondHalfOfTickFour{1'000'000'000, kTwoFieldTick, 4, 500'000'000};

TEST(SimulationScope, MakesACopyOfItsSliceCurrent) {
    EXPECT_EQ(native_time_current_slice(), nullptr);
    EXPECT_EQ(native_time_current_fraction(), 1.0);
    SimulationSlice caller = kSecondHalfOfTickFour;
    {
        const ContinuousSimulationScope scope(caller);
        const SimulationSlice* current = native_time_current_slice();
        ASSERT_NE(current, nullptr);
        EXPECT_NE(current, &caller);
        caller.duration = 1;  // the scope keeps its own copy
        EXPECT_EQ(*current, kSecondHalfOfTickFour);
        EXPECT_EQ(native_time_current_fraction(), 0.5);
        EXPECT_EQ(native_time_current_or_suspended_slice(), current);
    }
    EXPECT_EQ(native_time_current_slice(), nullptr);
}

TEST(SimulationScope, SliceQueries) {
    EXPECT_EQ(kSecondHalfOfTickFour.tick_fraction(), 0.5);
    EXPECT_EQ(kSecondHalfOfTickFour.seconds(), 1.0 / 60.0);
    EXPECT_FALSE(kSecondHalfOfTickFour.ends_source_tick());
    EXPECT_TRUE((SimulationSlice{500'000'000, kTwoFieldTick, 0, 1'500'000'000}).ends_source_tick());
}

TEST(SimulationScope, RefusesSlicesThatLeaveOneTick) {
    struct Case {
        const char* what;
        SimulationSlice slice;
        bool opens;
    };
    const Case cases[] = {
        {"whole tick at 0", {kTwoFieldTick, kTwoFieldTick, 0, 0}, true},
        {"whole three-field tick", {kThreeFieldTick, kThreeFieldTick, 9, 0}, true},
        {"last unit", {1, kThreeFieldTick, 0, kThreeFieldTick - 1}, true},
        {"whole tick at 1", {kTwoFieldTick, kTwoFieldTick, 0, 1}, false},
        {"zero duration", {0, kTwoFieldTick, 0, 0}, false},
        {"longer than a tick", {kTwoFieldTick + 1, kTwoFieldTick, 0, 0}, false},
        {"offset at the tick end", {1, kTwoFieldTick, 0, kTwoFieldTick}, false},
        {"one-field tick", {1, 1'000'000'000, 0, 0}, false},
        {"four-field tick", {1, 4'000'000'000, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.opens) {
            const ContinuousSimulationScope scope(c.slice);
            EXPECT_NE(native_time_current_slice(), nullptr);
        } else {
            EXPECT_THROW_MESSAGE(ContinuousSimulationScope{c.slice}, std::invalid_argument,
                                 "Invalid or nested continuous simulation scope");
            EXPECT_EQ(native_time_current_slice(), nullptr);
        }
    }
}

TEST(SimulationScope, RefusesNestingEvenWhenStale) {
    const ContinuousSimulationScope outer(kSecondHalfOfTickFour);
    const SimulationSlice* current = native_time_current_slice();
    EXPECT_THROW_MESSAGE(ContinuousSimulationScope{kSecondHalfOfTickFour}, std::invalid_argument,
                         "Invalid or nested continuous simulation scope");
    EXPECT_EQ(native_time_current_slice(), current);
    native_time_invalidate_scope();
    EXPECT_THROW_MESSAGE(ContinuousSimulationScope{kSecondHalfOfTickFour}, std::invalid_argument,
                         "Invalid or nested continuous simulation scope");
}

TEST(SimulationScope, InvalidationMakesTheScopeStaleUntilItCloses) {
    {
        const ContinuousSimulationScope scope(kSecondHalfOfTickFour);
        native_time_invalidate_scope();
        EXPECT_EQ(native_time_current_slice(), nullptr);
        EXPECT_EQ(native_time_current_or_suspended_slice(), nullptr);
        EXPECT_EQ(native_time_current_fraction(), 1.0);
        native_time_invalidate_scope();
        EXPECT_EQ(native_time_current_slice(), nullptr);
    }
    // Outside a scope invalidation does nothing, and the next scope is valid again.
    native_time_invalidate_scope();
    const ContinuousSimulationScope next(kSecondHalfOfTickFour);
    EXPECT_NE(native_time_current_slice(), nullptr);
}

TEST(SimulationScope, SuspensionHidesTheScopeAndRestoresIt) {
    EXPECT_THROW_MESSAGE(SubsystemSuspension{}, std::logic_error, "Subsystem suspension outside simulation");

    const ContinuousSimulationScope scope(kSecondHalfOfTickFour);
    const SimulationSlice* current = native_time_current_slice();
    {
        const SubsystemSuspension suspension;
        EXPECT_EQ(native_time_current_slice(), nullptr);
        EXPECT_EQ(native_time_current_fraction(), 1.0);
        EXPECT_EQ(native_time_current_or_suspended_slice(), current);
        {
            // Code run on the side may cut its own slices.
            const SimulationSlice inner_slice{kTwoFieldTick, kTwoFieldTick, 0, 0};
            const ContinuousSimulationScope inner(inner_slice);
            EXPECT_EQ(native_time_current_slice()->duration, kTwoFieldTick);
        }
        EXPECT_EQ(native_time_current_slice(), nullptr);
        EXPECT_EQ(native_time_current_or_suspended_slice(), current);
    }
    EXPECT_EQ(native_time_current_slice(), current);
}

TEST(SimulationScope, StaleScopeCannotBeSuspended) {
    const ContinuousSimulationScope scope(kSecondHalfOfTickFour);
    native_time_invalidate_scope();
    EXPECT_THROW_MESSAGE(SubsystemSuspension{}, std::logic_error, "Subsystem suspension outside simulation");
}

TEST(SimulationScope, EachThreadHasItsOwnScope) {
    const ContinuousSimulationScope scope(kSecondHalfOfTickFour);
    std::optional<bool> other_thread_outside;
    std::thread([&] { other_thread_outside = native_time_current_slice() == nullptr; }).join();
    EXPECT_EQ(other_thread_outside, true);
    EXPECT_NE(native_time_current_slice(), nullptr);
}

}  // namespace
