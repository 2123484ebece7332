#pragma once
// Cutting one game tick into slices for tests: each slice is opened as the current scope in turn.

#include "native/simulation_scope.h"
#include "native/simulation_slice.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace native_test {

using velm::native_time::SimulationSlice;

inline constexpr std::uint64_t kTwoFieldTick = 2'000'000'000ull;
inline constexpr std::uint64_t kThreeFieldTick = 3'000'000'000ull;
// The first half of a two-field tick.
inline constexpr SimulationSlice kHalfTick{1'000'000'000, kTwoFieldTick, 0, 0};
inline constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// The bit patterns the tests compare floats by.
inline std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }
inline std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// Slices of one tick with the given durations, which must add up to the tick length.
inline std::vector<SimulationSlice> tick_slices(std::uint64_t tick_length,
                                                const std::vector<std::uint64_t>& durations) {
    std::vector<SimulationSlice> slices;
    std::uint64_t offset = 0;
    for (const std::uint64_t duration : durations) {
        slices.push_back({duration, tick_length, 0, offset});
        offset += duration;
    }
    return slices;
}

// Runs `step` once per slice, each inside its own scope.
template <typename Step>
void run_slices(const std::vector<SimulationSlice>& slices, Step&& step) {
    for (const SimulationSlice& slice : slices) {
        const velm::native_time::ContinuousSimulationScope scope(slice);
        step(slice);
    }
}

}  // namespace native_test
