#pragma once
// Moves a looped or one-shot animation by elapsed steady-clock time at its rate in frames per
// tick, exactly on the scene's tick grid.

#include "native/tick_accumulator.h"

#include <cstdint>

namespace velm::native_time {

inline constexpr std::uint8_t kAnimationOneShot = 0x01;     // stop at the end
inline constexpr std::uint8_t kAnimationCycleEnded = 0x02;  // a cycle ended in the last advance
inline constexpr std::uint8_t kAnimationFrozen = 0x08;

struct NativeAnimationState {
    float frame = 0.0f;
    float length = 0.0f;
    float rate = 0.0f;  // frames per tick
    std::uint8_t flags = 0;
    std::uint8_t playing = 0;
};

class NativeAnimationClock {
public:
    NativeAnimationClock(const NativeAnimationState& state, std::uint32_t divider);

    const NativeAnimationState& advance(std::int64_t elapsed_nanoseconds);
    // The same by simulated time in field units: a share of a tick, which nanoseconds cannot give
    // exactly at two fields per tick.
    const NativeAnimationState& advance_field_units(std::uint64_t units);

    const NativeAnimationState& current() const { return current_; }
    // Cycles completed since the origin, counting a finished one-shot as one.
    std::uint64_t completions() const { return completions_; }

private:
    // Moves to where the accumulator, advanced from the clock's own, stands.
    const NativeAnimationState& settle(const NativeTickAccumulator& accumulator, const NativeTickCount& count);

    NativeAnimationState origin_;
    NativeAnimationState current_;
    NativeTickAccumulator accumulator_;
    std::uint64_t cycles_ = 0;
    std::uint64_t completions_ = 0;
};

}  // namespace velm::native_time
