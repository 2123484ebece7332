#pragma once
// Counts scene ticks in elapsed steady-clock time exactly: whole ticks plus a remainder in field
// units, so no rounding builds up however many steps are added.

#include <cstdint>

namespace velm::native_time {

struct NativeTickCount {
    std::uint64_t ticks;
    std::uint64_t remainder;    // field units into the current tick
    std::uint64_t tick_length;  // field units
};

class NativeTickAccumulator {
public:
    explicit NativeTickAccumulator(std::uint32_t divider);

    NativeTickCount add(std::int64_t elapsed_nanoseconds);
    // The same for simulated time given in field units, which a share of a tick is exactly.
    NativeTickCount add_field_units(std::uint64_t units);
    // The part of the current tick that has passed.
    double fraction() const;

    std::uint64_t ticks() const { return ticks_; }
    std::uint64_t remainder() const { return remainder_; }
    std::uint64_t tick_length() const { return tick_length_; }

private:
    std::uint64_t ticks_ = 0;
    std::uint64_t remainder_ = 0;
    std::uint64_t tick_length_;
};

}  // namespace velm::native_time
