#pragma once
// A benchmark of a copy or decode measured against its floor, a plain memcpy of the same bytes: the
// two alternate in every iteration, so a busy machine slows both alike and their ratio holds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace bench_support {

// Runs `measured` then `floor` once per iteration and reports `<name>_bytes_per_second`,
// `memcpy_bytes_per_second` and `memcpy_time_ratio` (measured time over floor time).
template <class Measured, class Floor>
void time_against_memcpy(benchmark::State& state, const std::string& name, double bytes_per_iteration,
                         Measured&& measured, Floor&& floor) {
    using Clock = std::chrono::steady_clock;
    Clock::duration measured_time{};
    Clock::duration floor_time{};
    for (auto _ : state) {
        const auto start = Clock::now();
        measured();
        benchmark::ClobberMemory();
        const auto between = Clock::now();
        floor();
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        measured_time += between - start;
        floor_time += end - between;
    }
    const double bytes = static_cast<double>(state.iterations()) * bytes_per_iteration;
    const double measured_seconds = std::chrono::duration<double>(measured_time).count();
    const double floor_seconds = std::chrono::duration<double>(floor_time).count();
    if (measured_seconds <= 0 || floor_seconds <= 0) {
        state.SkipWithError("a step took no measurable time");
        return;
    }
    state.counters[name + "_bytes_per_second"] = bytes / measured_seconds;
    state.counters["memcpy_bytes_per_second"] = bytes / floor_seconds;
    state.counters["memcpy_time_ratio"] = measured_seconds / floor_seconds;
}

}  // namespace bench_support
