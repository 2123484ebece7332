#include "native/tick_accumulator.h"

#include "native/simulation_slice.h"

#include <stdexcept>

namespace velm::native_time {

NativeTickAccumulator::NativeTickAccumulator(std::uint32_t divider) : tick_length_(0) {
    if (!is_scene_tick_divider(divider)) {
        throw std::invalid_argument("Unverified Velm scene retrace divider");
    }
    tick_length_ = static_cast<std::uint64_t>(divider) * kFieldUnitsPerField;
}

NativeTickCount NativeTickAccumulator::add(std::int64_t elapsed_nanoseconds) {
    if (elapsed_nanoseconds < 0) {
        throw std::invalid_argument("Negative simulation interval");
    }
    // Split before multiplying by 60 so that no elapsed time can overflow.
    const std::uint64_t elapsed = static_cast<std::uint64_t>(elapsed_nanoseconds);
    const std::uint64_t part = (elapsed % tick_length_) * kFieldUnitsPerNanosecond + remainder_;
    ticks_ += (elapsed / tick_length_) * kFieldUnitsPerNanosecond + part / tick_length_;
    remainder_ = part % tick_length_;
    return {ticks_, remainder_, tick_length_};
}

NativeTickCount NativeTickAccumulator::add_field_units(std::uint64_t units) {
    const std::uint64_t part = units % tick_length_ + remainder_;
    ticks_ += units / tick_length_ + part / tick_length_;
    remainder_ = part % tick_length_;
    return {ticks_, remainder_, tick_length_};
}

double NativeTickAccumulator::fraction() const {
    return static_cast<double>(remainder_) / static_cast<double>(tick_length_);
}

}  // namespace velm::native_time
