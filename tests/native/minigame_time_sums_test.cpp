#include "native/minigame_evaluation.h"

#include "minigame_graph_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace velm::native_time;
using native_test::GraphBuilder;

// The sum at integer t by adding the node's values at ticks 1..t.
double explicit_sum(GraphBuilder& g, std::uint32_t node, int t) {
    double sum = 0.0;
    for (int k = 1; k <= t; ++k) {
        sum += g.at(node, k);
    }
    return sum;
}

TEST(MinigameTickSum, MatchesTheSumOverWholeTicks) {
    struct Case {
        const char* what;
        std::function<std::uint32_t(GraphBuilder&)> build;
    };
    const Case cases[] = {
        {"cubic", [](GraphBuilder& g) { return g.accumulate(g.accumulate(g.linear(1.0, 2.0), -1.0), 0.5); }},
        {"sine of a linear angle", [](GraphBuilder& g) { return g.op(MinigameOp::sine, g.linear(0.3, 0.7)); }},
        {"cosine of a linear angle", [](GraphBuilder& g) { return g.op(MinigameOp::cosine, g.linear(0.3, 0.7)); }},
        {"power accumulator",
         [](GraphBuilder& g) { return g.accumulate(g.constant(1.5), 2.0, MinigameAccumulatorOp::power); }},
        {"decaying recurrence", [](GraphBuilder& g) { return g.recurrence(g.constant(0.5), g.constant(3.0), 10.0); }},
        {"steady recurrence", [](GraphBuilder& g) { return g.recurrence(g.constant(1.0), g.constant(3.0), 10.0); }},
        {"constant times a recurrence",
         [](GraphBuilder& g) {
             return g.op(MinigameOp::multiply, g.constant(2.0), g.recurrence(g.constant(0.5), g.constant(3.0), 10.0));
         }},
        {"recurrence over a constant",
         [](GraphBuilder& g) {
             return g.op(MinigameOp::divide, g.recurrence(g.constant(0.5), g.constant(3.0), 10.0), g.constant(4.0));
         }},
        {"difference of a power and a sine",
         [](GraphBuilder& g) {
             return g.op(MinigameOp::subtract, g.accumulate(g.constant(1.5), 2.0, MinigameAccumulatorOp::power),
                         g.op(MinigameOp::sine, g.linear(0.0, 1.0)));
         }},
    };
    for (const Case& c : cases) {
        GraphBuilder g;
        const std::uint32_t node = c.build(g);
        for (const int t : {1, 2, 3}) {
            EXPECT_NEAR(native_minigame_tick_sum(g.store, node, t), explicit_sum(g, node, t), 1e-9)
                << c.what << " " << t;
        }
    }
}

TEST(MinigameTickSum, RecurrenceSumsAtHalfATick) {
    GraphBuilder g;
    const double base = 10.0;
    const double addend = 4.0;
    const std::uint32_t recurrence = g.recurrence(g.constant(1.0), g.constant(addend), base);
    EXPECT_DOUBLE_EQ(g.at(recurrence, 0.5), base + 0.5 * addend);
    EXPECT_DOUBLE_EQ(native_minigame_tick_sum(g.store, recurrence, 0.5), 0.5 * base + 0.375 * addend);
    // The same through an accumulator that takes the recurrence as its increment.
    EXPECT_DOUBLE_EQ(g.at(g.accumulate(recurrence, 1.0), 0.5), 1.0 + 0.5 * base + 0.375 * addend);
}

// Without a closed form the quadrature stands in, corrected to the exact value at the whole tick.
TEST(MinigameTickSum, HighDegreesFallBackToQuadratureExactAtOneTick) {
    GraphBuilder g;
    std::uint32_t increment = g.linear(1.0, 1.0);
    for (int i = 0; i < 4; ++i) {
        increment = g.accumulate(increment, 0.5 * i);
    }
    ASSERT_EQ(native_minigame_time_degree(g.store, increment), 5);
    const std::uint32_t accumulator = g.accumulate(increment, 3.0);
    EXPECT_EQ(g.at(accumulator, 1.0), 3.0 + g.at(increment, 1.0));
    EXPECT_EQ(native_minigame_tick_sum(g.store, increment, 1.0), g.at(increment, 1.0));
    EXPECT_TRUE(std::isfinite(g.at(accumulator, 0.5)));
}

TEST(MinigameIntegral, GaussLegendreIsExactForPolynomials) {
    GraphBuilder g;
    // 1 + 2t + t^2 + ... through accumulators: integrate x(t) = t^2 + 2t (from the evaluation test).
    const std::uint32_t quadratic = g.accumulate(g.linear(1.0, 2.0), 0.0);
    EXPECT_NEAR(native_minigame_integral(g.store, quadratic, 3.0), 9.0 + 9.0, 1e-12);
    EXPECT_EQ(native_minigame_integral(g.store, quadratic, 0.0), 0.0);
}

TEST(MinigameIntegral, DecayIntegralOfAConstantAddend) {
    GraphBuilder g;
    const double a = 0.6;
    const double b = 2.5;
    const std::uint32_t recurrence = g.recurrence(g.constant(a), g.constant(b), 0.0);
    for (const double x : {0.5, 1.0, 2.0}) {
        EXPECT_NEAR(native_minigame_decay_integral(g.store, recurrence, a, x), b * (std::pow(a, x) - 1.0) / (a - 1.0),
                    1e-12)
            << x;
    }
}

}  // namespace
