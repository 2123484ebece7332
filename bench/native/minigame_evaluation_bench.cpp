// Evaluating a 200-node expression graph of a recorded minigame tick at one fraction of a tick.

#include "allocation_counter.h"

#include "native/minigame_evaluation.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <vector>

namespace {

using namespace velm::native_time;

std::uint32_t add(MinigameExpressionStore& store, const MinigameExpressionNode& node) {
    store.nodes.push_back(node);
    return static_cast<std::uint32_t>(store.nodes.size() - 1);
}

std::uint32_t operation(MinigameExpressionStore& store, MinigameOp op, std::uint32_t a, std::uint32_t b) {
    return add(store, {MinigameNodeKind::operation, static_cast<std::uint8_t>(op), a, b, 0, 0.0});
}

// Objects of seven nodes each, like a tick that moves objects along: a speed, a position that
// accumulates it, a decay factor and recurrence, an offset and two sums that feed the next object.
// With node 0, the first constant, a rounding and the root alias: 200 nodes.
MinigameExpressionStore make_graph() {
    MinigameExpressionStore store;
    std::uint32_t previous = add(store, {MinigameNodeKind::constant, 0, 0, 0, 0, 1.0});
    for (std::uint32_t i = 0; i < 28; ++i) {
        const std::uint32_t address = 0x80300000u + 16u * i;
        store.snapshots[address] = 0.25 * i;
        const std::uint32_t speed = add(store, {MinigameNodeKind::variable, 0, 0, 0, address, 0.5});
        const std::uint32_t position = add(store, {MinigameNodeKind::accumulator, 0, speed, 0, address + 4, 10.0 + i});
        const std::uint32_t factor = add(store, {MinigameNodeKind::constant, 0, 0, 0, 0, 0.9});
        const std::uint32_t decay = add(store, {MinigameNodeKind::recurrence, 0, factor, speed, address + 8, 3.0});
        const std::uint32_t moved = add(store, {MinigameNodeKind::offset, 0, position, 0, address + 12, 1.0});
        previous = operation(store, MinigameOp::add, operation(store, MinigameOp::add, moved, decay), previous);
    }
    const std::uint32_t rounded = operation(store, MinigameOp::round_single, previous, 0);
    add(store, {MinigameNodeKind::alias, 0, rounded, 0, 0, 0.0});
    return store;
}

void BM_EvaluateGraphAtOneFraction(benchmark::State& state) {
    MinigameExpressionStore store = make_graph();
    const std::uint32_t root = static_cast<std::uint32_t>(store.nodes.size() - 1);
    std::vector<double> memo(store.nodes.size());
    double value = 0.0;
    auto evaluate = [&] {
        std::fill(memo.begin(), memo.end(), std::numeric_limits<double>::quiet_NaN());
        value = native_minigame_evaluate(store, root, 0.37, memo);
    };
    evaluate();  // fills the per-tick caches and the scratch memos once
    const std::uint64_t allocations_before = native_bench::allocation_count();
    evaluate();
    state.counters["allocations_per_evaluation"] =
        static_cast<double>(native_bench::allocation_count() - allocations_before);
    state.counters["nodes"] = static_cast<double>(store.nodes.size());
    for (auto _ : state) {
        evaluate();
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_EvaluateGraphAtOneFraction);

}  // namespace
