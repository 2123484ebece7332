#include "native/animation_clock.h"

#include <cmath>
#include <stdexcept>

namespace velm::native_time {

namespace {

constexpr double kCycleCountLimit = 18446744073709551616.0;  // 2^64

}  // namespace

NativeAnimationClock::NativeAnimationClock(const NativeAnimationState& state, std::uint32_t divider)
    : origin_(state), current_(state), accumulator_(divider) {
    if (!std::isfinite(state.frame) || !std::isfinite(state.length) || !std::isfinite(state.rate) ||
        !(state.length > 0.0f) || !(state.frame >= 0.0f) || !(state.frame <= state.length)) {
        throw std::invalid_argument("Invalid Velm animation state");
    }
}

const NativeAnimationState& NativeAnimationClock::advance(std::int64_t elapsed_nanoseconds) {
    if (elapsed_nanoseconds < 0) {
        throw std::invalid_argument("Negative animation interval");
    }
    if (elapsed_nanoseconds == 0 || current_.playing == 0 || (current_.flags & kAnimationFrozen) != 0) {
        return current_;
    }
    NativeTickAccumulator accumulator = accumulator_;
    const NativeTickCount count = accumulator.add(elapsed_nanoseconds);
    return settle(accumulator, count);
}

const NativeAnimationState& NativeAnimationClock::advance_field_units(std::uint64_t units) {
    if (units == 0 || current_.playing == 0 || (current_.flags & kAnimationFrozen) != 0) {
        return current_;
    }
    NativeTickAccumulator accumulator = accumulator_;
    const NativeTickCount count = accumulator.add_field_units(units);
    return settle(accumulator, count);
}

const NativeAnimationState& NativeAnimationClock::settle(const NativeTickAccumulator& accumulator,
                                                         const NativeTickCount& count) {
    const double length = origin_.length;
    double position = (static_cast<double>(count.ticks) + accumulator.fraction()) * static_cast<double>(origin_.rate) +
                      static_cast<double>(origin_.frame);
    double cycles = 0.0;
    bool ended = false;
    if (position < 0.0) {
        cycles = std::ceil(-position / length);
        position += cycles * length;
    } else if (position >= length) {
        if ((origin_.flags & kAnimationOneShot) != 0) {
            position = length;
            cycles = 1.0;
            ended = true;
        } else {
            cycles = std::floor(position / length);
            position -= cycles * length;
        }
    }
    if (!std::isfinite(cycles) || cycles >= kCycleCountLimit) {
        throw std::overflow_error("Animation completion counter range");
    }
    const std::uint64_t whole_cycles = static_cast<std::uint64_t>(cycles);
    const bool cycle_changed = whole_cycles != cycles_;
    completions_ += whole_cycles - cycles_;
    cycles_ = whole_cycles;
    accumulator_ = accumulator;
    current_.frame = static_cast<float>(position);
    current_.flags = static_cast<std::uint8_t>((ended || cycle_changed) ? (origin_.flags | kAnimationCycleEnded)
                                                                        : (origin_.flags & ~kAnimationCycleEnded));
    return current_;
}

}  // namespace velm::native_time
