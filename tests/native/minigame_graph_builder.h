#pragma once
// Builds small expression graphs for tests, node by node.

#include "native/minigame_evaluation.h"
#include "native/minigame_expression_store.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace native_test {

using velm::native_time::MinigameAccumulatorOp;
using velm::native_time::MinigameExpressionNode;
using velm::native_time::MinigameExpressionStore;
using velm::native_time::MinigameNodeKind;
using velm::native_time::MinigameOp;

class GraphBuilder {
public:
    MinigameExpressionStore store;

    std::uint32_t add(const MinigameExpressionNode& node) {
        store.nodes.push_back(node);
        return static_cast<std::uint32_t>(store.nodes.size() - 1);
    }
    std::uint32_t constant(double value) { return add({MinigameNodeKind::constant, 0, 0, 0, 0, value}); }
    std::uint32_t variable(std::uint32_t address, double value) {
        return add({MinigameNodeKind::variable, 0, 0, 0, address, value});
    }
    std::uint32_t op(MinigameOp op, std::uint32_t first, std::uint32_t second = 0) {
        return add({MinigameNodeKind::operation, static_cast<std::uint8_t>(op), first, second, 0, 0.0});
    }
    std::uint32_t accumulate(std::uint32_t increment, double base,
                             MinigameAccumulatorOp op = MinigameAccumulatorOp::add_tick_sum, std::uint32_t key = 0) {
        return add({MinigameNodeKind::accumulator, static_cast<std::uint8_t>(op), increment, 0, key, base});
    }
    std::uint32_t recurrence(std::uint32_t factor, std::uint32_t addend, double base, std::uint32_t key = 0) {
        return add({MinigameNodeKind::recurrence, 0, factor, addend, key, base});
    }
    std::uint32_t function(double value, std::function<double(double)> callable) {
        store.functions.push_back(std::move(callable));
        return add(
            {MinigameNodeKind::function, 0, 0, 0, static_cast<std::uint32_t>(store.functions.size() - 1), value});
    }
    std::uint32_t offset(std::uint32_t first, double base, bool angle = false) {
        return add(
            {MinigameNodeKind::offset, angle ? velm::native_time::kAngleOffset : std::uint8_t{0}, first, 0, 0, base});
    }
    std::uint32_t alias(std::uint32_t first) { return add({MinigameNodeKind::alias, 0, first, 0, 0, 0.0}); }
    std::uint32_t angle_follow(std::uint32_t target, double base) {
        return add({MinigameNodeKind::angle_follow, 0, target, 0, 0, base});
    }
    std::uint32_t turn_rate(std::uint32_t target, std::uint32_t key, double value) {
        return add({MinigameNodeKind::turn_rate, 0, target, 0, key, value});
    }
    // x(t) = base + rate x t: an accumulator of a constant increment.
    std::uint32_t linear(double base, double rate) { return accumulate(constant(rate), base); }

    double at(std::uint32_t node, double t) { return velm::native_time::native_minigame_evaluate_at(store, node, t); }
};

}  // namespace native_test
