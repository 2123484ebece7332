#include "native/minigame_evaluation.h"

#include "minigame_graph_builder.h"
#include "throws_message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace {

using namespace velm::native_time;
using native_test::GraphBuilder;

constexpr double kQuietNan = std::numeric_limits<double>::quiet_NaN();
constexpr std::uint32_t kSpeedAddress = 0x80204A10;

TEST(MinigameEvaluation, AbsentNodesAreZero) {
    GraphBuilder g;
    EXPECT_EQ(g.at(0, 0.5), 0.0);
    EXPECT_EQ(g.at(999, 0.5), 0.0);
}

TEST(MinigameEvaluation, OperationsOfKindTwo) {
    struct Case {
        MinigameOp op;
        double a, b, expected;
    };
    const Case cases[] = {
        {MinigameOp::add, 2.0, 3.0, 5.0},
        {MinigameOp::subtract, 2.0, 3.0, -1.0},
        {MinigameOp::multiply, 2.0, 3.0, 6.0},
        {MinigameOp::divide, 3.0, 2.0, 1.5},
        {MinigameOp::negate, 2.0, 0.0, -2.0},
        {MinigameOp::absolute, -2.5, 0.0, 2.5},
        {MinigameOp::square_root, 6.25, 0.0, 2.5},
        {MinigameOp::sine, std::acos(-1.0) / 2.0, 0.0, 1.0},
        {MinigameOp::cosine, 0.0, 0.0, 1.0},
        {MinigameOp::wrap_degrees, -90.0, 0.0, 270.0},
        {MinigameOp::wrap_degrees, 720.0, 0.0, 0.0},
        {MinigameOp::remainder_degrees, 270.0, 0.0, -90.0},
        {MinigameOp::round_single, 0.1, 0.0, static_cast<double>(0.1f)},
        {MinigameOp::atan2_degrees, 0.0, -1.0, 180.0},
        {MinigameOp::atan2_degrees, -1.0, 0.0, 270.0},
    };
    for (const Case& c : cases) {
        GraphBuilder g;
        const std::uint32_t node = g.op(c.op, g.constant(c.a), g.constant(c.b));
        EXPECT_DOUBLE_EQ(g.at(node, 0.5), c.expected) << static_cast<int>(c.op) << " " << c.a;
    }
    GraphBuilder g;
    EXPECT_TRUE(std::isnan(g.at(g.op(MinigameOp::square_root, g.constant(-1.0)), 0.5)));
    // An unknown code keeps the node's own value.
    EXPECT_EQ(g.at(g.add({MinigameNodeKind::operation, 40, g.constant(1.0), 0, 0, 7.0}), 0.5), 7.0);
    EXPECT_EQ(g.at(g.add({static_cast<MinigameNodeKind>(20), 0, 0, 0, 0, 8.0}), 0.5), 8.0);
}

TEST(MinigameEvaluation, VariablesReadTheirSnapshot) {
    GraphBuilder g;
    const std::uint32_t with = g.variable(kSpeedAddress, 1.0);
    const std::uint32_t without = g.variable(kSpeedAddress + 4, 2.0);
    g.store.snapshots[kSpeedAddress] = 9.5;
    EXPECT_EQ(g.at(with, 0.3), 9.5);
    EXPECT_EQ(g.at(without, 0.3), 2.0);
}

// Closed forms at fractional t for the time-dependent kinds.
TEST(MinigameEvaluation, TimeDependentKindsAtFractionalTicks) {
    struct Case {
        const char* what;
        std::function<std::uint32_t(GraphBuilder&)> build;
        double t, expected;
    };
    const Case cases[] = {
        {"accumulator of a constant", [](GraphBuilder& g) { return g.linear(2.0, 3.0); }, 0.5, 3.5},
        {"subtracting accumulator",
         [](GraphBuilder& g) { return g.accumulate(g.constant(3.0), 2.0, MinigameAccumulatorOp::subtract_tick_sum); },
         0.5, 0.5},
        // Increment 1 + 2k summed over k = 1..t: t^2 + 2t.
        {"accumulator of a linear increment", [](GraphBuilder& g) { return g.accumulate(g.linear(1.0, 2.0), 0.0); },
         0.5, 1.25},
        {"power accumulator",
         [](GraphBuilder& g) { return g.accumulate(g.constant(4.0), 3.0, MinigameAccumulatorOp::power); }, 0.5, 6.0},
        {"power of a time-dependent factor",
         [](GraphBuilder& g) { return g.accumulate(g.linear(2.0, 1.0), 3.0, MinigameAccumulatorOp::power); }, 0.5,
         kQuietNan},
        {"recurrence with factor 1",
         [](GraphBuilder& g) { return g.recurrence(g.constant(1.0), g.constant(4.0), 10.0); }, 0.5, 12.0},
        {"recurrence with factor 0.5 at a whole tick",
         [](GraphBuilder& g) { return g.recurrence(g.constant(0.5), g.constant(2.0), 10.0); }, 1.0, 7.0},
        {"recurrence with factor 0.5 at two ticks",
         [](GraphBuilder& g) { return g.recurrence(g.constant(0.5), g.constant(2.0), 10.0); }, 2.0, 5.5},
        {"recurrence with factor 0.5 between ticks",
         [](GraphBuilder& g) { return g.recurrence(g.constant(0.5), g.constant(2.0), 10.0); }, 0.5,
         10.0 * std::sqrt(0.5) + std::expm1(0.5 * std::log(0.5)) * 2.0 / -0.5},
        {"recurrence with a time-dependent factor",
         [](GraphBuilder& g) { return g.recurrence(g.linear(0.5, 0.1), g.constant(2.0), 10.0); }, 0.5, kQuietNan},
        {"recurrence with a negative factor",
         [](GraphBuilder& g) { return g.recurrence(g.constant(-0.5), g.constant(2.0), 10.0); }, 0.5, kQuietNan},
        // The addend's own growth: a x base + addend(1) at the whole tick.
        {"recurrence with a time-dependent addend",
         [](GraphBuilder& g) { return g.recurrence(g.constant(0.5), g.linear(2.0, 4.0), 10.0); }, 1.0, 5.0 + 6.0},
        {"offset", [](GraphBuilder& g) { return g.offset(g.linear(100.0, 4.0), 7.0); }, 0.25, 8.0},
        {"angle offset wraps the change", [](GraphBuilder& g) { return g.offset(g.linear(0.0, 400.0), 7.0, true); },
         1.0, 47.0},
        {"alias", [](GraphBuilder& g) { return g.alias(g.linear(1.0, 2.0)); }, 0.75, 2.5},
        // From 350 the target 10 is 20 degrees ahead.
        {"angle follow of a fixed target", [](GraphBuilder& g) { return g.angle_follow(g.constant(10.0), 350.0); }, 1.0,
         370.0},
        {"angle follow of a turning target", [](GraphBuilder& g) { return g.angle_follow(g.linear(170.0, 20.0), 0.0); },
         0.5, -170.0 + 10.0 - 20.0},
        {"function at zero", [](GraphBuilder& g) { return g.function(5.0, [](double t) { return 100.0 * t; }); }, 0.0,
         5.0},
        {"function between ticks", [](GraphBuilder& g) { return g.function(5.0, [](double t) { return 100.0 * t; }); },
         0.3, 30.0},
        {"turn rate without a snapshot",
         [](GraphBuilder& g) { return g.turn_rate(g.constant(90.0), kSpeedAddress, 0.2); }, 0.5, 0.2},
    };
    for (const Case& c : cases) {
        GraphBuilder g;
        const std::uint32_t node = c.build(g);
        const double value = g.at(node, c.t);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(value)) << c.what;
        } else {
            EXPECT_NEAR(value, c.expected, 1e-12) << c.what;
        }
    }
}

TEST(MinigameEvaluation, TurnRateFromTheAngleGap) {
    struct Case {
        double snapshot, target, expected;
    };
    for (const Case c : {Case{0.0, 90.0, 1.0 / 15.0}, Case{0.0, 91.0, 1.0 / 30.0}, Case{350.0, 60.0, 1.0 / 15.0},
                         Case{10.0, -170.0, 1.0 / 30.0}, Case{45.0, -46.0, 1.0 / 30.0}, Case{45.0, -44.0, 1.0 / 15.0},
                         Case{0.0, 270.0, 1.0 / 15.0}}) {
        GraphBuilder g;
        const std::uint32_t node = g.turn_rate(g.constant(c.target), kSpeedAddress, 0.5);
        g.store.snapshots[kSpeedAddress] = c.snapshot;
        EXPECT_EQ(g.at(node, 0.5), c.expected) << c.snapshot << " " << c.target;
    }
}

TEST(MinigameEvaluation, FunctionEntriesMustExist) {
    GraphBuilder g;
    const std::uint32_t missing = g.add({MinigameNodeKind::function, 0, 0, 0, 5, 1.0});
    EXPECT_THROW(g.at(missing, 0.5), std::out_of_range);
    const std::uint32_t empty = g.function(1.0, {});
    EXPECT_THROW(g.at(empty, 0.5), std::bad_function_call);
}

// A node that reaches itself, directly or through sums over ticks, is NaN instead of recursing.
TEST(MinigameEvaluation, CyclesEvaluateToNan) {
    GraphBuilder g;
    const std::uint32_t self = g.alias(0);
    g.store.nodes[self].first = self;
    EXPECT_TRUE(std::isnan(g.at(self, 0.5)));
    EXPECT_TRUE(std::isnan(g.at(self, 2.0)));

    const std::uint32_t accumulator = g.accumulate(0, 1.0);
    const std::uint32_t increment = g.op(MinigameOp::multiply, accumulator, accumulator);
    g.store.nodes[accumulator].first = increment;
    g.store.recording = true;  // fresh memos at every time: the cycle crosses them
    EXPECT_TRUE(std::isnan(g.at(accumulator, 0.5)));
    EXPECT_EQ(g.store.scratch.memos_in_use, 0u);
}

// An infinite value is a value like any other when it is reused.
TEST(MinigameEvaluation, InfiniteValuesSurviveReuse) {
    GraphBuilder g;
    const std::uint32_t infinite = g.op(MinigameOp::divide, g.constant(1.0), g.constant(0.0));
    const std::uint32_t twice = g.op(MinigameOp::add, infinite, infinite);
    EXPECT_EQ(g.at(twice, 0.5), std::numeric_limits<double>::infinity());
    EXPECT_EQ(g.at(twice, 2.0), std::numeric_limits<double>::infinity());
}

TEST(MinigameEvaluation, IntegerTimesOutsideARecordingUseTheTicksCaches) {
    GraphBuilder g;
    const std::uint32_t first = g.constant(1.0);
    const std::uint32_t sum = g.op(MinigameOp::add, first, g.constant(2.0));
    EXPECT_EQ(g.at(sum, 2.0), 3.0);
    ASSERT_EQ(g.store.caches[2].size(), g.store.nodes.size());
    EXPECT_EQ(g.store.caches[2][sum], 3.0);
    // Cached for the whole tick: a changed graph keeps answering from the cache until it grows.
    g.store.nodes[first].value = 10.0;
    EXPECT_EQ(g.at(sum, 2.0), 3.0);
    EXPECT_EQ(g.at(sum, 2.5), 12.0);
    for (std::size_t t = 0; t < 5; ++t) {
        EXPECT_EQ(g.store.caches[t].empty(), t != 2) << t;
    }
    g.constant(0.0);
    EXPECT_EQ(g.at(sum, 2.0), 12.0);

    GraphBuilder recording;
    recording.store.recording = true;
    EXPECT_EQ(recording.at(recording.linear(1.0, 2.0), 2.0), 5.0);
    for (const auto& cache : recording.store.caches) {
        EXPECT_TRUE(cache.empty());
    }
}

TEST(MinigameEvaluation, CallerMemoMustCoverTheGraph) {
    GraphBuilder g;
    const std::uint32_t node = g.linear(1.0, 2.0);
    std::vector<double> memo(1, kQuietNan);
    EXPECT_THROW_MESSAGE(native_minigame_evaluate(g.store, node, 0.5, memo), std::invalid_argument,
                         "Invalid minigame evaluation memo");
    memo.assign(g.store.nodes.size(), kQuietNan);
    EXPECT_EQ(native_minigame_evaluate(g.store, node, 0.5, memo), 2.0);
    EXPECT_EQ(memo[node], 2.0);
}

// A failure inside an evaluation leaves no node marked as in progress behind.
TEST(MinigameEvaluation, AFailedEvaluationCanBeRepeated) {
    GraphBuilder g;
    const std::uint32_t function = g.function(1.0, {});
    const std::uint32_t sum = g.op(MinigameOp::add, function, g.constant(1.0));
    EXPECT_THROW(g.at(sum, 0.5), std::bad_function_call);
    g.store.functions[0] = [](double t) { return t; };
    EXPECT_EQ(g.at(sum, 0.5), 1.5);
}

}  // namespace
