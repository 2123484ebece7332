#include "native/simulation_timeline.h"
#include "native/simulation_scope.h"

#include "throws_message.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

namespace {

using velm::native_time::ContinuousSimulationScope;
using velm::native_time::SimulationSlice;
using velm::native_time::SimulationTimeline;

// Everything one advance reported, in order.
struct Recording {
    std::vector<SimulationSlice> slices;
    std::vector<std::uint64_t> ticks;
    int keep_running_calls = 0;
};

void advance(SimulationTimeline& timeline, std::int64_t elapsed, Recording& out) {
    timeline.advance(
        elapsed, [&](const SimulationSlice& slice) { out.slices.push_back(slice); },
        [&](std::uint64_t ticks) { out.ticks.push_back(ticks); },
        [&] {
            ++out.keep_running_calls;
            return true;
        });
}

TEST(SimulationTimeline, AcceptsOnlyTheGameTickDividers) {
    EXPECT_EQ(SimulationTimeline(2).tick_length(), 2'000'000'000u);
    EXPECT_EQ(SimulationTimeline(3).tick_length(), 3'000'000'000u);
    for (const std::uint32_t divider : {0u, 1u, 4u, 60u}) {
        EXPECT_THROW_MESSAGE(SimulationTimeline{divider}, std::invalid_argument, "Unreviewed scene tick divider");
    }
}

// Arbitrary host-time steps, zero and one-nanosecond steps and steps longer than a tick among them:
// the slices tile the elapsed time exactly, stay inside their tick and know where they are.
TEST(SimulationTimeline, SlicesTileElapsedTimeWithoutCrossingTicks) {
    std::mt19937_64 random(7);
    for (const std::uint32_t divider : {2u, 3u}) {
        SimulationTimeline timeline(divider);
        const std::uint64_t tick = timeline.tick_length();
        std::vector<std::int64_t> steps{0, 1, 1, 33'333'333, 100'000'000, 0, 4'166'667, 1, 250'000'000, 6'944'444};
        for (int i = 0; i < 200; ++i) {
            steps.push_back(static_cast<std::int64_t>(random() % 120'000'000));
        }
        std::uint64_t total_units = 0;
        std::uint64_t ticks_seen = 0;
        std::uint64_t position = 0;
        for (const std::int64_t step : steps) {
            Recording out;
            advance(timeline, step, out);
            std::uint64_t units = 0;
            std::size_t tick_reports = 0;
            for (const SimulationSlice& slice : out.slices) {
                ASSERT_GT(slice.duration, 0u);
                ASSERT_EQ(slice.tick_length, tick);
                ASSERT_LE(slice.offset + slice.duration, tick);
                ASSERT_EQ(slice.offset, position);
                ASSERT_EQ(slice.tick_index, ticks_seen);
                units += slice.duration;
                position += slice.duration;
                if (position == tick) {
                    position = 0;
                    ++ticks_seen;
                    ASSERT_LT(tick_reports, out.ticks.size());
                    ASSERT_EQ(out.ticks[tick_reports++], ticks_seen);
                }
            }
            ASSERT_EQ(tick_reports, out.ticks.size());
            ASSERT_EQ(units, static_cast<std::uint64_t>(step) * 60u);
            total_units += units;
        }
        EXPECT_EQ(timeline.completed_ticks() * tick + timeline.offset(), total_units);
        EXPECT_FALSE(timeline.advancing());
    }
}

TEST(SimulationTimeline, SplitsAStepAtTheTickEnd) {
    SimulationTimeline timeline(2);
    Recording first;
    advance(timeline, 20'000'000, first);  // 1.2 fields
    ASSERT_EQ(timeline.offset(), 1'200'000'000u);

    Recording out;
    advance(timeline, 25'000'000, out);  // 1.5 fields
    ASSERT_EQ(out.slices.size(), 2u);
    EXPECT_EQ(out.slices[0], (SimulationSlice{800'000'000, 2'000'000'000, 0, 1'200'000'000}));
    EXPECT_EQ(out.slices[1], (SimulationSlice{700'000'000, 2'000'000'000, 1, 0}));
    EXPECT_EQ(out.ticks, std::vector<std::uint64_t>{1});
    EXPECT_EQ(timeline.offset(), 700'000'000u);
}

TEST(SimulationTimeline, ZeroElapsedAsksKeepRunningOnceAndCutsNothing) {
    SimulationTimeline timeline(3);
    Recording out;
    advance(timeline, 0, out);
    EXPECT_TRUE(out.slices.empty());
    EXPECT_TRUE(out.ticks.empty());
    EXPECT_EQ(out.keep_running_calls, 1);
    EXPECT_FALSE(timeline.advancing());
}

TEST(SimulationTimeline, SeveralTicksReportEachTickInOrder) {
    SimulationTimeline timeline(2);
    Recording out;
    advance(timeline, 3 * 33'333'334, out);  // a little over three ticks
    EXPECT_EQ(out.ticks, (std::vector<std::uint64_t>{1, 2, 3}));
    ASSERT_EQ(out.slices.size(), 4u);
    for (std::uint64_t i = 0; i < 4; ++i) {
        EXPECT_EQ(out.slices[i].tick_index, i);
    }
    // Ending exactly on a tick end closes that tick once and leaves the timeline at its start.
    SimulationTimeline exact(2);
    Recording exact_out;
    advance(exact, 100'000'000, exact_out);  // six fields
    EXPECT_EQ(exact_out.ticks, (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(exact.offset(), 0u);
    EXPECT_EQ(exact.completed_ticks(), 3u);
}

TEST(SimulationTimeline, StoppedAtATickEndClosesThatTickOnTheNextAdvance) {
    SimulationTimeline timeline(2);
    std::vector<std::uint64_t> ticks;
    int slices = 0;
    timeline.advance(
        50'000'000, [&](const SimulationSlice&) { ++slices; }, [&](std::uint64_t t) { ticks.push_back(t); },
        [&] { return slices == 0; });
    EXPECT_EQ(slices, 1);
    EXPECT_EQ(timeline.offset(), timeline.tick_length());
    EXPECT_TRUE(ticks.empty());
    EXPECT_FALSE(timeline.advancing());

    // The next advance, even one of zero length, first closes the tick; its slices then open scopes.
    Recording out;
    timeline.advance(
        0, [&](const SimulationSlice& s) { out.slices.push_back(s); }, [&](std::uint64_t t) { out.ticks.push_back(t); },
        [] { return true; });
    EXPECT_EQ(out.ticks, std::vector<std::uint64_t>{1});
    EXPECT_TRUE(out.slices.empty());
    EXPECT_EQ(timeline.offset(), 0u);

    timeline.advance(
        10'000'000, [](const SimulationSlice& s) { const ContinuousSimulationScope scope(s); }, [](std::uint64_t) {},
        [] { return true; });
    EXPECT_EQ(timeline.offset(), 600'000'000u);
    EXPECT_EQ(timeline.completed_ticks(), 1u);
}

TEST(SimulationTimeline, KeepRunningStopsBetweenSteps) {
    SimulationTimeline timeline(2);
    int slices = 0;
    timeline.advance(
        100'000'000, [&](const SimulationSlice&) { ++slices; }, [](std::uint64_t) {}, [&] { return slices < 2; });
    EXPECT_EQ(slices, 2);
    EXPECT_EQ(timeline.completed_ticks(), 1u);
    EXPECT_EQ(timeline.offset(), timeline.tick_length());
}

TEST(SimulationTimeline, ContinuousEventsSplitSlices) {
    SimulationTimeline timeline(2);
    std::vector<SimulationSlice> slices;
    // An event every 0.5 fields: a boundary no slice may cross.
    const auto next_event = [](const SimulationSlice& candidate) {
        const std::uint64_t to_event = 500'000'000 - candidate.offset % 500'000'000;
        return std::min(to_event, candidate.duration);
    };
    timeline.advance(
        20'000'000, [&](const SimulationSlice& s) { slices.push_back(s); }, [](std::uint64_t) {}, [] { return true; },
        next_event);
    ASSERT_EQ(slices.size(), 3u);
    EXPECT_EQ(slices[0].duration, 500'000'000u);
    EXPECT_EQ(slices[1].offset, 500'000'000u);
    EXPECT_EQ(slices[2].duration, 200'000'000u);
}

TEST(SimulationTimeline, EventBoundaryMustLieInsideTheCandidate) {
    struct Case {
        std::int64_t answer_minus_step;
        bool accepted;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SimulationTimeline timeline(2);
        std::uint64_t cut = 0;
        const auto run = [&] {
            timeline.advance(
                10'000'000, [&](const SimulationSlice& s) { cut = s.duration; }, [](std::uint64_t) {},
                [] { return true; }, [&](const SimulationSlice& s) { return s.duration + c.answer_minus_step; });
        };
        if (c.accepted) {
            run();
            EXPECT_EQ(cut, 600'000'000u);
        } else {
            EXPECT_THROW_MESSAGE(run(), std::logic_error, "Invalid continuous event boundary");
            EXPECT_FALSE(timeline.advancing());
        }
    }
    SimulationTimeline timeline(2);
    EXPECT_THROW_MESSAGE(timeline.advance(
                             1, [](const SimulationSlice&) {}, [](std::uint64_t) {}, [] { return true; },
                             [](const SimulationSlice&) { return std::uint64_t{0}; }),
                         std::logic_error, "Invalid continuous event boundary");
}

TEST(SimulationTimeline, RefusesInvalidAdvances) {
    SimulationTimeline timeline(2);
    const auto slice = [](const SimulationSlice&) {};
    const auto tick = [](std::uint64_t) {};
    const auto keep = [] { return true; };
    const char* message = "Invalid/reentrant simulation advance";
    EXPECT_THROW_MESSAGE(timeline.advance(-1, slice, tick, keep), std::invalid_argument, message);
    EXPECT_THROW_MESSAGE(timeline.advance(1, nullptr, tick, keep), std::invalid_argument, message);
    EXPECT_THROW_MESSAGE(timeline.advance(1, slice, nullptr, keep), std::invalid_argument, message);
    EXPECT_THROW_MESSAGE(timeline.advance(1, slice, tick, nullptr), std::invalid_argument, message);
    EXPECT_THROW_MESSAGE(timeline.advance(
                             1, [&](const SimulationSlice&) { timeline.advance(1, slice, tick, keep); }, tick, keep),
                         std::invalid_argument, message);
    EXPECT_FALSE(timeline.advancing());
    EXPECT_THROW_MESSAGE(timeline.advance(307445734561825861, slice, tick, keep), std::overflow_error,
                         "Simulation elapsed overflow");
}

TEST(SimulationTimeline, ACallbackExceptionKeepsTheFinishedSteps) {
    SimulationTimeline timeline(2);
    int slices = 0;
    EXPECT_THROW(timeline.advance(
                     50'000'000,
                     [&](const SimulationSlice&) {
                         if (++slices == 2) {
                             throw std::runtime_error("slice failed");
                         }
                     },
                     [](std::uint64_t) {}, [] { return true; }),
                 std::runtime_error);
    EXPECT_FALSE(timeline.advancing());
    EXPECT_EQ(timeline.completed_ticks(), 1u);
    EXPECT_EQ(timeline.offset(), 0u);
}

}  // namespace
