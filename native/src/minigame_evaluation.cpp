#include "native/minigame_evaluation.h"

#include "minigame_graph.h"

#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace velm::native_time {

namespace {

// Any NaN in a memo means not computed yet, except this pattern, which marks a node whose value is
// NaN so that it is not computed again.
constexpr std::uint64_t kComputedNanBits = 0x7FF80000DEAD0002ull;

double apply_operation(std::uint8_t op, double a, double b, double fallback) {
    switch (static_cast<MinigameOp>(op)) {
        case MinigameOp::add:
            return a + b;
        case MinigameOp::subtract:
            return a - b;
        case MinigameOp::multiply:
            return a * b;
        case MinigameOp::divide:
            return a / b;
        case MinigameOp::negate:
            return -a;
        case MinigameOp::absolute:
            return std::fabs(a);
        case MinigameOp::square_root:
            return std::sqrt(a);
        case MinigameOp::sine:
            return std::sin(a);
        case MinigameOp::cosine:
            return std::cos(a);
        case MinigameOp::wrap_degrees:
            return minigame_wrap_degrees(a);
        case MinigameOp::remainder_degrees:
            return std::remainder(a, 360.0);
        case MinigameOp::round_single:
            return static_cast<double>(static_cast<float>(a));
        case MinigameOp::atan2_degrees:
            return minigame_wrap_degrees(std::atan2(a, b) * 180.0 / std::acos(-1.0));
    }
    return fallback;
}

// 1/15 when the gap between the target angle and the snapshot is at most 90 degrees, else 1/30;
// computed in single precision as the game does.
double turn_rate(MinigameExpressionStore& store, const MinigameExpressionNode& node) {
    const auto snapshot = store.snapshots.find(node.key);
    if (snapshot == store.snapshots.end()) {
        return node.value;
    }
    const double target = native_minigame_evaluate_at(store, node.first, 1.0);
    if (!std::isfinite(target)) {
        return node.value;
    }
    const float gap = static_cast<float>(target) - static_cast<float>(snapshot->second);
    float wrapped = gap - std::floor(gap / 360.0f) * 360.0f;
    if (wrapped > 180.0f) {
        wrapped = 360.0f - wrapped;
    }
    return wrapped <= 90.0f ? 1.0 / 15.0 : 1.0 / 30.0;
}

double evaluate_accumulator(MinigameExpressionStore& store, const MinigameExpressionNode& node, double t) {
    const double base = minigame_base(store, node);
    if (t == 0.0) {
        return base;
    }
    switch (static_cast<MinigameAccumulatorOp>(node.op)) {
        case MinigameAccumulatorOp::add_tick_sum:
            return base + native_minigame_tick_sum(store, node.first, t);
        case MinigameAccumulatorOp::subtract_tick_sum:
            return base - native_minigame_tick_sum(store, node.first, t);
        case MinigameAccumulatorOp::power: {
            const double m = native_minigame_evaluate_at(store, node.first, 0.0);
            if (native_minigame_time_degree(store, node.first) == 0 && m > 0.0) {
                return base * std::pow(m, t);
            }
            return kMinigameNan;
        }
    }
    return node.value;
}

double evaluate_recurrence(MinigameExpressionStore& store, std::uint32_t index, const MinigameExpressionNode& node,
                           double t) {
    const double base = minigame_base(store, node);
    if (t == 0.0) {
        return base;
    }
    const double a = native_minigame_evaluate_at(store, node.first, 0.0);
    if (native_minigame_time_degree(store, node.first) != 0 || !(a > 0.0)) {
        return kMinigameNan;
    }
    if (a == 1.0) {
        return base + native_minigame_tick_sum(store, node.second, t);
    }
    if (native_minigame_time_degree(store, node.second) == 0) {
        const double b = native_minigame_evaluate_at(store, node.second, 0.0);
        return base * std::pow(a, t) + std::expm1(t * std::log(a)) * b / (a - 1.0);
    }
    const double decay_at_t = native_minigame_decay_integral(store, index, a, t);
    const double decay_at_one = native_minigame_decay_integral(store, index, a, 1.0);
    const double addend_at_one = native_minigame_evaluate_at(store, node.second, 1.0);
    return decay_at_t + std::pow(a, t) * base +
           (addend_at_one - decay_at_one) * std::expm1(t * std::log(a)) / (a - 1.0);
}

double evaluate_angle_follow(MinigameExpressionStore& store, const MinigameExpressionNode& node, double t,
                             std::vector<double>& memo) {
    const double start = minigame_base(store, node);
    const double target_at_zero = native_minigame_evaluate_at(store, node.first, 0.0);
    const double target_at_one = native_minigame_evaluate_at(store, node.first, 1.0);
    const double gap = minigame_wrap_degrees(target_at_one - start + 180.0) - 180.0;
    const double target_turn = std::remainder(target_at_one - target_at_zero, 360.0);
    const double target_now = native_minigame_evaluate(store, node.first, t, memo);
    return std::remainder(target_now - target_at_zero, 360.0) + (gap - target_turn) + start;
}

double compute(MinigameExpressionStore& store, std::uint32_t index, double t, std::vector<double>& memo) {
    const MinigameExpressionNode node = store.nodes[index];
    switch (node.kind) {
        case MinigameNodeKind::alias:
            return native_minigame_evaluate(store, node.first, t, memo);
        case MinigameNodeKind::operation: {
            const double a = native_minigame_evaluate(store, node.first, t, memo);
            const double b = native_minigame_evaluate(store, node.second, t, memo);
            return apply_operation(node.op, a, b, node.value);
        }
        case MinigameNodeKind::variable:
            return minigame_base(store, node);
        case MinigameNodeKind::function:
            return t == 0.0 ? node.value : store.functions.at(node.key)(t);
        case MinigameNodeKind::offset: {
            const double change = native_minigame_evaluate(store, node.first, t, memo) -
                                  native_minigame_evaluate_at(store, node.first, 0.0);
            return minigame_base(store, node) + (node.op == kAngleOffset ? std::remainder(change, 360.0) : change);
        }
        case MinigameNodeKind::accumulator:
            return evaluate_accumulator(store, node, t);
        case MinigameNodeKind::recurrence:
            return evaluate_recurrence(store, index, node, t);
        case MinigameNodeKind::angle_follow:
            return evaluate_angle_follow(store, node, t, memo);
        case MinigameNodeKind::turn_rate:
            return turn_rate(store, node);
        case MinigameNodeKind::constant:
            break;
    }
    return node.value;
}

// Marks a node as being evaluated for as long as it lives, exceptions included.
class ActiveNode {
public:
    ActiveNode(std::vector<std::uint8_t>& active, std::uint32_t node) : active_(active), node_(node) {
        active_[node_] = 1;
    }
    ~ActiveNode() { active_[node_] = 0; }
    ActiveNode(const ActiveNode&) = delete;
    ActiveNode& operator=(const ActiveNode&) = delete;

private:
    std::vector<std::uint8_t>& active_;
    std::uint32_t node_;
};

// Hands out the memo of one nested evaluation and takes it back when the evaluation ends.
class ScratchMemo {
public:
    explicit ScratchMemo(MinigameEvaluationScratch& scratch) : scratch_(scratch) {
        if (scratch_.memos.size() == scratch_.memos_in_use) {
            scratch_.memos.emplace_back();
        }
        memo_ = &scratch_.memos[scratch_.memos_in_use++];
    }
    ~ScratchMemo() { --scratch_.memos_in_use; }
    ScratchMemo(const ScratchMemo&) = delete;
    ScratchMemo& operator=(const ScratchMemo&) = delete;

    std::vector<double>& memo() { return *memo_; }

private:
    MinigameEvaluationScratch& scratch_;
    std::vector<double>* memo_;
};

}  // namespace

double native_minigame_evaluate(MinigameExpressionStore& store, std::uint32_t node, double t,
                                std::vector<double>& memo) {
    if (node == 0 || node >= store.nodes.size()) {
        return 0.0;
    }
    if (memo.size() < store.nodes.size()) {
        throw std::invalid_argument("Invalid minigame evaluation memo");
    }
    const double known = memo[node];
    if (!std::isnan(known)) {
        return known;
    }
    if (std::bit_cast<std::uint64_t>(known) == kComputedNanBits) {
        return kMinigameNan;
    }
    // Evaluation descends only into a node's descendants, whatever time they are asked at, so a
    // node met again while it is still being evaluated lies on a cycle.
    std::vector<std::uint8_t>& active = store.scratch.active;
    if (active.size() < store.nodes.size()) {
        active.resize(store.nodes.size(), 0);
    }
    if (active[node] != 0) {
        return kMinigameNan;
    }
    const ActiveNode in_progress(active, node);
    const double value = compute(store, node, t, memo);
    memo[node] = std::isnan(value) ? std::bit_cast<double>(kComputedNanBits) : value;
    return value;
}

double native_minigame_evaluate_at(MinigameExpressionStore& store, std::uint32_t node, double t) {
    const std::size_t count = store.nodes.size();
    if (!store.recording && t >= 0.0 && t <= 4.0 && t == std::floor(t)) {
        std::vector<double>& cache = store.caches[static_cast<std::size_t>(t)];
        if (cache.size() != count) {
            cache.assign(count, kMinigameNan);
        }
        return native_minigame_evaluate(store, node, t, cache);
    }
    if (store.scratch.memos_in_use >= static_cast<std::size_t>(kMinigameDepthLimit)) {
        return kMinigameNan;
    }
    ScratchMemo scratch(store.scratch);
    scratch.memo().assign(count, kMinigameNan);
    return native_minigame_evaluate(store, node, t, scratch.memo());
}

}  // namespace velm::native_time
