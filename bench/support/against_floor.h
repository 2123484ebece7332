#pragma once
// A benchmark measured against its floor, the least the same work can cost: the two alternate in
// every iteration, so a busy machine slows both alike and their ratio holds. For a copy or decode
// the floor is a plain memcpy of the same bytes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>

namespace bench_support {

// Seconds spent in each of the two over the whole run.
struct AlternatedSeconds {
    double measured = 0;
    double floor = 0;
};

// Runs `measured` then `floor` once per iteration; nothing when either took no measurable time,
// which the benchmark then reports as its error.
template <class Measured, class Floor>
std::optional<AlternatedSeconds> alternate_with_floor(benchmark::State& state, Measured&& measured, Floor&& floor) {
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
    const AlternatedSeconds seconds{std::chrono::duration<double>(measured_time).count(),
                                    std::chrono::duration<double>(floor_time).count()};
    if (seconds.measured <= 0 || seconds.floor <= 0) {
        state.SkipWithError("a step took no measurable time");
        return std::nullopt;
    }
    return seconds;
}

// Runs `measured` then `floor` (a memcpy) once per iteration and reports
// `<name>_bytes_per_second`, `memcpy_bytes_per_second` and `memcpy_time_ratio` (measured time over
// floor time).
template <class Measured, class Floor>
void time_against_memcpy(benchmark::State& state, const std::string& name, double bytes_per_iteration,
                         Measured&& measured, Floor&& floor) {
    const std::optional<AlternatedSeconds> seconds = alternate_with_floor(state, measured, floor);
    if (!seconds) {
        return;
    }
    const double bytes = static_cast<double>(state.iterations()) * bytes_per_iteration;
    state.counters[name + "_bytes_per_second"] = bytes / seconds->measured;
    state.counters["memcpy_bytes_per_second"] = bytes / seconds->floor;
    state.counters["memcpy_time_ratio"] = seconds->measured / seconds->floor;
}

}  // namespace bench_support
