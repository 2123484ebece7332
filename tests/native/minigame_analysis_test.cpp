#include "native/minigame_evaluation.h"

#include "minigame_graph_builder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velm::native_time;
using native_test::GraphBuilder;

constexpr std::uint32_t kX = 0x80204A10;
constexpr std::uint32_t kY = 0x80204A14;

TEST(MinigameTimeDegree, OfSmallGraphs) {
    struct Case {
        const char* what;
        std::function<std::uint32_t(GraphBuilder&)> build;
        std::int32_t degree;
    };
    const Case cases[] = {
        {"absent node", [](GraphBuilder&) { return 0u; }, -1},
        {"node beyond the graph", [](GraphBuilder&) { return 500u; }, -1},
        {"constant", [](GraphBuilder& g) { return g.constant(2.0); }, 0},
        {"variable", [](GraphBuilder& g) { return g.variable(kX, 1.0); }, 0},
        {"turn rate", [](GraphBuilder& g) { return g.turn_rate(g.linear(0.0, 1.0), kX, 0.1); }, 0},
        {"linear", [](GraphBuilder& g) { return g.linear(1.0, 2.0); }, 1},
        {"accumulated twice", [](GraphBuilder& g) { return g.accumulate(g.linear(1.0, 2.0), 0.0); }, 2},
        {"product of linears",
         [](GraphBuilder& g) { return g.op(MinigameOp::multiply, g.linear(0, 1), g.linear(0, 2)); }, 2},
        {"sum keeps the larger", [](GraphBuilder& g) { return g.op(MinigameOp::add, g.linear(0, 1), g.constant(3)); },
         1},
        {"quotient by a constant",
         [](GraphBuilder& g) { return g.op(MinigameOp::divide, g.linear(0, 1), g.constant(3)); }, 1},
        {"quotient by a linear",
         [](GraphBuilder& g) { return g.op(MinigameOp::divide, g.constant(3), g.linear(0, 1)); }, -1},
        {"sum with an absent child", [](GraphBuilder& g) { return g.op(MinigameOp::add, g.constant(1.0), 0); }, -1},
        {"negation", [](GraphBuilder& g) { return g.op(MinigameOp::negate, g.linear(0, 1)); }, 1},
        {"rounding", [](GraphBuilder& g) { return g.op(MinigameOp::round_single, g.linear(0, 1)); }, 1},
        {"sine of a constant", [](GraphBuilder& g) { return g.op(MinigameOp::sine, g.constant(1.0)); }, 0},
        {"sine of a linear", [](GraphBuilder& g) { return g.op(MinigameOp::sine, g.linear(0, 1)); }, -1},
        {"atan2 of constants",
         [](GraphBuilder& g) { return g.op(MinigameOp::atan2_degrees, g.constant(1.0), g.constant(2.0)); }, 0},
        {"power accumulator",
         [](GraphBuilder& g) { return g.accumulate(g.constant(2.0), 1.0, MinigameAccumulatorOp::power); }, -1},
        {"recurrence", [](GraphBuilder& g) { return g.recurrence(g.constant(1.0), g.constant(1.0), 0.0); }, -1},
        {"function", [](GraphBuilder& g) { return g.function(0.0, [](double t) { return t; }); }, -1},
        {"offset", [](GraphBuilder& g) { return g.offset(g.linear(0, 1), 5.0); }, 1},
        {"alias", [](GraphBuilder& g) { return g.alias(g.accumulate(g.linear(1.0, 2.0), 0.0)); }, 2},
        {"angle follow of a constant", [](GraphBuilder& g) { return g.angle_follow(g.constant(1.0), 0.0); }, 0},
        {"angle follow of a linear", [](GraphBuilder& g) { return g.angle_follow(g.linear(0, 1), 0.0); }, -1},
    };
    for (const Case& c : cases) {
        GraphBuilder g;
        EXPECT_EQ(native_minigame_time_degree(g.store, c.build(g)), c.degree) << c.what;
    }
}

std::uint32_t alias_chain(GraphBuilder& g, std::uint32_t start, int length) {
    std::uint32_t node = start;
    for (int i = 0; i < length; ++i) {
        node = g.alias(node);
    }
    return node;
}

TEST(MinigameTimeDegree, GivesUpBeyondTheDepthBound) {
    GraphBuilder g;
    const std::uint32_t leaf = g.constant(1.0);
    EXPECT_EQ(native_minigame_time_degree(g.store, alias_chain(g, leaf, 96)), 0);
    EXPECT_EQ(native_minigame_time_degree(g.store, alias_chain(g, leaf, 97)), -1);
}

// Recorded ticks share their nodes heavily; each node is analysed once however often it is used.
TEST(MinigameTimeDegree, SharedNodesAndCyclesCostOneVisitEach) {
    GraphBuilder g;
    std::uint32_t node = g.linear(0.0, 1.0);
    for (int i = 0; i < 90; ++i) {
        node = g.op(MinigameOp::add, node, node);
    }
    EXPECT_EQ(native_minigame_time_degree(g.store, node), 1);
    EXPECT_TRUE(native_minigame_depends_on(g.store, g.op(MinigameOp::add, node, g.variable(kX, 0.0)), kX));
    EXPECT_FALSE(native_minigame_depends_on(g.store, node, kX));
    EXPECT_FALSE(native_minigame_depends_on_bounded(g.store, node, kX));

    const std::uint32_t loop = g.alias(0);
    g.store.nodes[loop].first = g.op(MinigameOp::add, loop, g.constant(1.0));
    EXPECT_EQ(native_minigame_time_degree(g.store, loop), -1);
    EXPECT_FALSE(native_minigame_depends_on(g.store, loop, kX));
    EXPECT_TRUE(native_minigame_depends_on_bounded(g.store, loop, kX));
}

TEST(MinigameDependsOn, FollowsEachKindsEdges) {
    struct Case {
        const char* what;
        std::function<std::uint32_t(GraphBuilder&)> build;
        bool depends;
        bool depends_bounded;
    };
    const Case cases[] = {
        {"the variable", [](GraphBuilder& g) { return g.variable(kX, 0.0); }, true, true},
        {"another variable", [](GraphBuilder& g) { return g.variable(kY, 0.0); }, false, false},
        {"constant", [](GraphBuilder& g) { return g.constant(0.0); }, false, false},
        {"operation", [](GraphBuilder& g) { return g.op(MinigameOp::add, g.constant(1), g.variable(kX, 0)); }, true,
         true},
        {"alias", [](GraphBuilder& g) { return g.alias(g.variable(kX, 0)); }, true, true},
        // Keys count for the unbounded form only.
        {"accumulator keyed by the variable",
         [](GraphBuilder& g) { return g.accumulate(g.constant(1.0), 0.0, MinigameAccumulatorOp::add_tick_sum, kX); },
         true, false},
        {"recurrence through its addend",
         [](GraphBuilder& g) { return g.recurrence(g.constant(1.0), g.variable(kX, 0), 0.0); }, true, true},
        {"turn rate keyed by the variable", [](GraphBuilder& g) { return g.turn_rate(g.constant(1.0), kX, 0.1); }, true,
         false},
        {"function",
         [](GraphBuilder& g) {
             return g.add({MinigameNodeKind::function, 0, 0, 0, kX, 0.0});
         },
         false, false},
    };
    for (const Case& c : cases) {
        GraphBuilder g;
        const std::uint32_t node = c.build(g);
        EXPECT_EQ(native_minigame_depends_on(g.store, node, kX), c.depends) << c.what;
        EXPECT_EQ(native_minigame_depends_on_bounded(g.store, node, kX), c.depends_bounded) << c.what;
    }
}

TEST(MinigameDependsOn, BoundedFormAnswersYesBeyondItsDepth) {
    GraphBuilder g;
    const std::uint32_t leaf = g.constant(1.0);
    EXPECT_FALSE(native_minigame_depends_on_bounded(g.store, alias_chain(g, leaf, 96), kX));
    // The leaf of 97 aliases lies at depth 97.
    EXPECT_TRUE(native_minigame_depends_on_bounded(g.store, alias_chain(g, leaf, 97), kX));
    EXPECT_TRUE(native_minigame_depends_on_bounded(g.store, alias_chain(g, leaf, 10), kX, 90));
    EXPECT_FALSE(native_minigame_depends_on(g.store, alias_chain(g, leaf, 200), kX));
}

// n = slope x variable + intercept, checked by evaluating the parts.
TEST(MinigameLinearParts, SplitsLinearExpressions) {
    struct Case {
        const char* what;
        std::function<std::uint32_t(GraphBuilder&, std::uint32_t x)> build;
        bool angle;
        double slope, intercept;
    };
    const Case cases[] = {
        {"the variable", [](GraphBuilder&, std::uint32_t x) { return x; }, false, 1.0, 0.0},
        {"independent", [](GraphBuilder& g, std::uint32_t) { return g.constant(4.0); }, false, 0.0, 4.0},
        {"3x + 2",
         [](GraphBuilder& g, std::uint32_t x) {
             return g.op(MinigameOp::add, g.op(MinigameOp::multiply, g.constant(3.0), x), g.constant(2.0));
         },
         false, 3.0, 2.0},
        {"x * 3 - 2",
         [](GraphBuilder& g, std::uint32_t x) {
             return g.op(MinigameOp::subtract, g.op(MinigameOp::multiply, x, g.constant(3.0)), g.constant(2.0));
         },
         false, 3.0, -2.0},
        {"(x + 1) / 4",
         [](GraphBuilder& g, std::uint32_t x) {
             return g.op(MinigameOp::divide, g.op(MinigameOp::add, x, g.constant(1.0)), g.constant(4.0));
         },
         false, 0.25, 0.25},
        {"-(x - 5)",
         [](GraphBuilder& g, std::uint32_t x) {
             return g.op(MinigameOp::negate, g.op(MinigameOp::subtract, x, g.constant(5.0)));
         },
         false, -1.0, 5.0},
        {"single-rounded x", [](GraphBuilder& g, std::uint32_t x) { return g.op(MinigameOp::round_single, x); }, false,
         1.0, 0.0},
        {"wrapped angle", [](GraphBuilder& g, std::uint32_t x) { return g.op(MinigameOp::wrap_degrees, x); }, true, 1.0,
         0.0},
    };
    for (const Case& c : cases) {
        GraphBuilder g;
        const std::uint32_t x = g.variable(kX, 0.0);
        const auto parts = native_minigame_linear_parts(g.store, c.build(g, x), kX, c.angle);
        ASSERT_TRUE(parts.has_value()) << c.what;
        EXPECT_DOUBLE_EQ(g.at(parts->first, 0.5), c.slope) << c.what;
        EXPECT_DOUBLE_EQ(g.at(parts->second, 0.5), c.intercept) << c.what;
    }
}

TEST(MinigameLinearParts, RefusesWhatIsNotLinearAndLeavesTheGraph) {
    const std::function<std::uint32_t(GraphBuilder&, std::uint32_t)> nonlinear[] = {
        [](GraphBuilder& g, std::uint32_t x) { return g.op(MinigameOp::multiply, x, x); },
        [](GraphBuilder& g, std::uint32_t x) { return g.op(MinigameOp::divide, g.constant(1.0), x); },
        [](GraphBuilder& g, std::uint32_t x) { return g.op(MinigameOp::wrap_degrees, x); },  // without the angle flag
        [](GraphBuilder& g, std::uint32_t x) { return g.op(MinigameOp::sine, x); },
        [](GraphBuilder& g, std::uint32_t x) { return g.alias(x); },
        [](GraphBuilder& g, std::uint32_t x) {
            return g.op(MinigameOp::add, g.op(MinigameOp::multiply, g.constant(2.0), x),
                        g.op(MinigameOp::multiply, x, x));
        },
    };
    for (const auto& build : nonlinear) {
        GraphBuilder g;
        const std::uint32_t node = build(g, g.variable(kX, 0.0));
        const std::size_t count = g.store.nodes.size();
        EXPECT_FALSE(native_minigame_linear_parts(g.store, node, kX, false).has_value());
        EXPECT_EQ(g.store.nodes.size(), count);
    }
}

}  // namespace
