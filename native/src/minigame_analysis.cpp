// The analyses the store uses to rewrite recurrences: degree in time, dependency on a variable and
// the split into slope and intercept. Each pass marks the nodes it has settled, so a graph whose
// nodes are shared many times, or that contains a cycle, costs one visit per node.

#include "native/minigame_evaluation.h"

#include "minigame_graph.h"

#include <algorithm>
#include <limits>

namespace velm::native_time {

namespace {

using Mark = MinigameEvaluationScratch::Mark;

constexpr std::uint8_t kInProgress = 1;
constexpr std::uint8_t kSettled = 2;
// Height of a node on a cycle: deeper than any bound.
constexpr std::int32_t kUnbounded = std::numeric_limits<std::int32_t>::max() / 2;

// Starts a pass: marks of earlier passes no longer count.
void begin_pass(MinigameExpressionStore& store) {
    MinigameEvaluationScratch& scratch = store.scratch;
    if (scratch.marks.size() < store.nodes.size()) {
        scratch.marks.resize(store.nodes.size());
    }
    ++scratch.stamp;
}

// The degree a node has with unlimited recursion, and the depth below it that the recursion
// reaches. A degree of -1 always spreads to the parent, so the bounded answer is the full one when
// the recursion fits the bound and -1 otherwise.
struct DegreeInfo {
    std::int32_t degree;
    std::int32_t height;
};

DegreeInfo degree_info(MinigameExpressionStore& store, std::uint32_t index);

DegreeInfo combine(std::int32_t degree, std::initializer_list<DegreeInfo> children) {
    std::int32_t height = 0;
    for (const DegreeInfo& child : children) {
        height = std::max(height, child.height + 1);
    }
    return {degree, height};
}

DegreeInfo operation_degree(MinigameExpressionStore& store, const MinigameExpressionNode& node) {
    const DegreeInfo first = degree_info(store, node.first);
    switch (static_cast<MinigameOp>(node.op)) {
        case MinigameOp::negate:
        case MinigameOp::round_single:
            return combine(first.degree, {first});
        case MinigameOp::add:
        case MinigameOp::subtract:
        case MinigameOp::multiply:
        case MinigameOp::divide: {
            const DegreeInfo second = degree_info(store, node.second);
            if (first.degree < 0 || second.degree < 0) {
                return combine(-1, {first, second});
            }
            const MinigameOp op = static_cast<MinigameOp>(node.op);
            const std::int32_t degree = op == MinigameOp::multiply ? first.degree + second.degree
                                        : op == MinigameOp::divide ? (second.degree == 0 ? first.degree : -1)
                                                                   : std::max(first.degree, second.degree);
            return combine(degree, {first, second});
        }
        default: {
            if (node.second == 0) {
                return combine(first.degree == 0 ? 0 : -1, {first});
            }
            const DegreeInfo second = degree_info(store, node.second);
            return combine(first.degree == 0 && second.degree == 0 ? 0 : -1, {first, second});
        }
    }
}

DegreeInfo compute_degree(MinigameExpressionStore& store, const MinigameExpressionNode& node) {
    switch (node.kind) {
        case MinigameNodeKind::constant:
        case MinigameNodeKind::variable:
        case MinigameNodeKind::turn_rate:
            return {0, 0};
        case MinigameNodeKind::accumulator: {
            const auto op = static_cast<MinigameAccumulatorOp>(node.op);
            if (op != MinigameAccumulatorOp::add_tick_sum && op != MinigameAccumulatorOp::subtract_tick_sum) {
                return {-1, 0};
            }
            const DegreeInfo first = degree_info(store, node.first);
            return combine(first.degree >= 0 ? first.degree + 1 : -1, {first});
        }
        case MinigameNodeKind::angle_follow: {
            const DegreeInfo first = degree_info(store, node.first);
            return combine(first.degree == 0 ? 0 : -1, {first});
        }
        case MinigameNodeKind::offset:
        case MinigameNodeKind::alias: {
            const DegreeInfo first = degree_info(store, node.first);
            return combine(first.degree, {first});
        }
        case MinigameNodeKind::operation:
            return operation_degree(store, node);
        case MinigameNodeKind::recurrence:
        case MinigameNodeKind::function:
            break;
    }
    return {-1, 0};
}

DegreeInfo degree_info(MinigameExpressionStore& store, std::uint32_t index) {
    const MinigameExpressionNode* node = minigame_node(store, index);
    if (node == nullptr) {
        return {-1, 0};
    }
    MinigameEvaluationScratch& scratch = store.scratch;
    if (scratch.marks[index].stamp == scratch.stamp) {
        const Mark& mark = scratch.marks[index];
        return mark.state == kInProgress ? DegreeInfo{-1, 0} : DegreeInfo{mark.degree, mark.height};
    }
    scratch.marks[index] = {scratch.stamp, 0, 0, kInProgress};
    const DegreeInfo info = compute_degree(store, *node);
    scratch.marks[index] = {scratch.stamp, info.degree, info.height, kSettled};
    return info;
}

// Whether the variable at `address` is reached, through the edges that each kind has.
bool reaches_variable(MinigameExpressionStore& store, std::uint32_t index, std::uint32_t address) {
    const MinigameExpressionNode* node = minigame_node(store, index);
    if (node == nullptr) {
        return false;
    }
    MinigameEvaluationScratch& scratch = store.scratch;
    if (scratch.marks[index].stamp == scratch.stamp) {
        return false;  // visited already in this pass: its answer is part of the one being built
    }
    scratch.marks[index] = {scratch.stamp, 0, 0, kInProgress};
    const MinigameExpressionNode n = *node;
    switch (n.kind) {
        case MinigameNodeKind::variable:
            return n.key == address;
        case MinigameNodeKind::offset:
        case MinigameNodeKind::angle_follow:
        case MinigameNodeKind::turn_rate:
            return n.key == address || reaches_variable(store, n.first, address);
        case MinigameNodeKind::alias:
            return reaches_variable(store, n.first, address);
        case MinigameNodeKind::operation:
            return reaches_variable(store, n.first, address) || reaches_variable(store, n.second, address);
        case MinigameNodeKind::accumulator:
        case MinigameNodeKind::recurrence:
            return n.key == address || reaches_variable(store, n.first, address) ||
                   reaches_variable(store, n.second, address);
        case MinigameNodeKind::constant:
        case MinigameNodeKind::function:
            break;
    }
    return false;
}

// The bounded search's answer with unlimited depth, and the depth it reaches when it finds nothing.
struct ReachInfo {
    bool found;
    std::int32_t height;
};

ReachInfo bounded_reach(MinigameExpressionStore& store, std::uint32_t index, std::uint32_t address) {
    const MinigameExpressionNode* node = minigame_node(store, index);
    if (node == nullptr) {
        return {false, 0};
    }
    MinigameEvaluationScratch& scratch = store.scratch;
    if (scratch.marks[index].stamp == scratch.stamp) {
        const Mark& mark = scratch.marks[index];
        return mark.state == kInProgress ? ReachInfo{false, kUnbounded} : ReachInfo{mark.degree != 0, mark.height};
    }
    scratch.marks[index] = {scratch.stamp, 0, 0, kInProgress};
    const MinigameExpressionNode n = *node;
    ReachInfo info{false, 0};
    if (n.kind == MinigameNodeKind::variable) {
        info.found = n.key == address;
    } else if (n.kind >= MinigameNodeKind::operation && n.kind <= MinigameNodeKind::turn_rate &&
               n.kind != MinigameNodeKind::function) {
        const ReachInfo first = bounded_reach(store, n.first, address);
        const ReachInfo second = bounded_reach(store, n.second, address);
        info.found = first.found || second.found;
        info.height = std::min(kUnbounded, std::max(first.height, second.height) + 1);
    }
    scratch.marks[index] = {scratch.stamp, info.found ? 1 : 0, info.height, kSettled};
    return info;
}

std::uint32_t append_constant(MinigameExpressionStore& store, double value) {
    return minigame_append_node(store, {MinigameNodeKind::constant, 0, 0, 0, 0, value});
}

using LinearParts = std::optional<std::pair<std::uint32_t, std::uint32_t>>;

LinearParts linear_parts(MinigameExpressionStore& store, std::uint32_t index, std::uint32_t address, bool angle,
                         std::int32_t depth) {
    if (depth > kMinigameDepthLimit) {
        return std::nullopt;
    }
    if (!native_minigame_depends_on(store, index, address)) {
        return std::pair{append_constant(store, 0.0), index};
    }
    const MinigameExpressionNode n = store.nodes[index];
    if (n.kind == MinigameNodeKind::variable && n.key == address) {
        const std::uint32_t slope = append_constant(store, 1.0);
        return std::pair{slope, append_constant(store, 0.0)};
    }
    if (n.kind != MinigameNodeKind::operation) {
        return std::nullopt;
    }
    const auto op = static_cast<MinigameOp>(n.op);
    switch (op) {
        case MinigameOp::round_single:
            return linear_parts(store, n.first, address, angle, depth + 1);
        case MinigameOp::wrap_degrees:
            return angle ? linear_parts(store, n.first, address, angle, depth + 1) : std::nullopt;
        case MinigameOp::add:
        case MinigameOp::subtract: {
            const LinearParts first = linear_parts(store, n.first, address, angle, depth + 1);
            if (!first) {
                return std::nullopt;
            }
            const LinearParts second = linear_parts(store, n.second, address, angle, depth + 1);
            if (!second) {
                return std::nullopt;
            }
            const std::uint32_t slope = minigame_append_operation(store, op, first->first, second->first);
            return std::pair{slope, minigame_append_operation(store, op, first->second, second->second)};
        }
        case MinigameOp::multiply:
        case MinigameOp::divide: {
            std::uint32_t dependent = n.first;
            std::uint32_t factor = n.second;
            if (op == MinigameOp::multiply && !native_minigame_depends_on(store, n.first, address)) {
                std::swap(dependent, factor);
            }
            if (!native_minigame_depends_on(store, dependent, address) ||
                native_minigame_depends_on(store, factor, address)) {
                return std::nullopt;
            }
            const LinearParts parts = linear_parts(store, dependent, address, angle, depth + 1);
            if (!parts) {
                return std::nullopt;
            }
            const std::uint32_t slope = minigame_append_operation(store, op, parts->first, factor);
            return std::pair{slope, minigame_append_operation(store, op, parts->second, factor)};
        }
        case MinigameOp::negate: {
            const LinearParts parts = linear_parts(store, n.first, address, angle, depth + 1);
            if (!parts) {
                return std::nullopt;
            }
            const std::uint32_t slope = minigame_append_operation(store, MinigameOp::negate, parts->first, 0);
            return std::pair{slope, minigame_append_operation(store, MinigameOp::negate, parts->second, 0)};
        }
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace

std::int32_t native_minigame_time_degree(MinigameExpressionStore& store, std::uint32_t node) {
    begin_pass(store);
    const DegreeInfo info = degree_info(store, node);
    return info.degree >= 0 && info.height <= kMinigameDepthLimit ? info.degree : -1;
}

bool native_minigame_depends_on(MinigameExpressionStore& store, std::uint32_t node, std::uint32_t address) {
    begin_pass(store);
    return reaches_variable(store, node, address);
}

bool native_minigame_depends_on_bounded(MinigameExpressionStore& store, std::uint32_t node, std::uint32_t address,
                                        std::int32_t depth) {
    begin_pass(store);
    const ReachInfo info = bounded_reach(store, node, address);
    return info.found || static_cast<std::int64_t>(depth) + info.height > kMinigameDepthLimit;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> native_minigame_linear_parts(MinigameExpressionStore& store,
                                                                                    std::uint32_t node,
                                                                                    std::uint32_t address, bool angle) {
    const std::size_t node_count = store.nodes.size();
    const LinearParts parts = linear_parts(store, node, address, angle, 0);
    if (!parts) {
        store.nodes.resize(node_count);
    }
    return parts;
}

}  // namespace velm::native_time
