#pragma once
// Simulated time is counted in field units: 1,000,000,000 units are one 60 Hz video field, so host
// nanoseconds times 60 are field units. A game tick lasts two or three fields.

#include <cstdint>

namespace velm::native_time {

inline constexpr std::uint64_t kFieldUnitsPerField = 1'000'000'000ull;
inline constexpr std::uint64_t kFieldUnitsPerSecond = 60ull * kFieldUnitsPerField;
inline constexpr std::uint64_t kFieldUnitsPerNanosecond = 60ull;

// True for the tick dividers the game uses: 2 fields per tick (30 Hz scenes) and 3 (20 Hz scenes).
constexpr bool is_scene_tick_divider(std::uint32_t divider) { return divider == 2u || divider == 3u; }

constexpr bool is_scene_tick_length(std::uint64_t tick_length) {
    return tick_length == 2ull * kFieldUnitsPerField || tick_length == 3ull * kFieldUnitsPerField;
}

// A stretch of simulated time inside one game tick.
struct SimulationSlice {
    std::uint64_t duration = 0;     // nonzero
    std::uint64_t tick_length = 0;  // 2,000,000,000 or 3,000,000,000
    std::uint64_t tick_index = 0;   // ticks completed when the slice was cut
    std::uint64_t offset = 0;       // start inside the tick; offset + duration <= tick_length

    double tick_fraction() const { return static_cast<double>(duration) / static_cast<double>(tick_length); }
    double seconds() const { return static_cast<double>(duration) / static_cast<double>(kFieldUnitsPerSecond); }
    bool ends_source_tick() const { return offset + duration == tick_length; }
    // The slice's end inside its tick.
    std::uint64_t end() const { return offset + duration; }

    friend bool operator==(const SimulationSlice&, const SimulationSlice&) = default;
};

static_assert(sizeof(SimulationSlice) == 32);

}  // namespace velm::native_time
