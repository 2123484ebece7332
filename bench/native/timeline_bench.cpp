// Cutting one second of host time at 240 frames per second into slices, each made current and
// asked by a per-tick hook, as a native program does every frame.

#include "allocation_counter.h"

#include "native/per_tick_hooks.h"
#include "native/simulation_scope.h"
#include "native/simulation_timeline.h"

#include <benchmark/benchmark.h>

namespace {

using namespace velm::native_time;

constexpr std::int64_t kFramesPerSecond = 240;
constexpr std::int64_t kSecond = 1'000'000'000;

void BM_CutOneSecondAt240Fps(benchmark::State& state) {
    SimulationTimeline timeline(static_cast<std::uint32_t>(state.range(0)));
    float speed = 0.0f;
    std::uint64_t slices = 0;
    const auto cut_one_second = [&] {
        for (std::int64_t frame = 0; frame < kFramesPerSecond; ++frame) {
            // Whole nanoseconds per frame that add up to exactly one second.
            const std::int64_t elapsed = (frame + 1) * kSecond / kFramesPerSecond - frame * kSecond / kFramesPerSecond;
            timeline.advance(
                elapsed,
                [&](const SimulationSlice& slice) {
                    const ContinuousSimulationScope scope(slice);
                    speed += velm_native_slice_scale_float(0.5f);
                    ++slices;
                },
                [](std::uint64_t) {}, [] { return true; });
        }
    };
    const std::uint64_t allocations_before = native_bench::allocation_count();
    cut_one_second();
    state.counters["allocations_per_second_of_time"] =
        static_cast<double>(native_bench::allocation_count() - allocations_before);
    slices = 0;
    for (auto _ : state) {
        cut_one_second();
        benchmark::DoNotOptimize(speed);
    }
    state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations() * kFramesPerSecond),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["slices_per_second_of_time"] =
        benchmark::Counter(static_cast<double>(slices) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CutOneSecondAt240Fps)->Arg(2)->Arg(3);

}  // namespace
