// The descriptor heap's best-fit ranges under the renderer's churn: sets of a few to a few dozen
// descriptors made and destroyed in scattered order on the 65,536-slot shader-visible heap, with
// most of the heap in use, so the free list is long and split.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "rhi/d3d12/d3d12_free_blocks.h"

namespace {

struct Range {
    uint32_t offset;
    uint32_t count;
};

void BM_DescriptorSetChurn(benchmark::State& state) {
    rhi::D3D12FreeBlocks blocks(65536);
    std::vector<Range> live;
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    // Fill three quarters of the heap first.
    while (blocks.freeSize() > 65536 / 4) {
        const uint32_t count = 1 + next() % 48;
        const uint32_t offset = blocks.allocate(count);
        if (offset == rhi::D3D12FreeBlocks::kNoSpace) {
            break;
        }
        live.push_back({offset, count});
    }
    for (auto _ : state) {
        const size_t victim = next() % live.size();
        blocks.free(live[victim].offset, live[victim].count);
        const uint32_t count = 1 + next() % 48;
        const uint32_t offset = blocks.allocate(count);
        if (offset != rhi::D3D12FreeBlocks::kNoSpace) {
            live[victim] = {offset, count};
        } else {
            live[victim] = live.back();
            live.pop_back();
        }
        benchmark::DoNotOptimize(offset);
    }
    state.counters["free blocks"] = double(blocks.freeBlockCount());
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_DescriptorSetChurn);

}  // namespace
