#pragma once
// The timeline of one scene: elapsed host time is cut into slices that never cross a tick end or a
// continuous event, so per-tick game maths can run for each slice and still land on the game's
// own state at every tick boundary.

#include "native/function_ref.h"
#include "native/simulation_slice.h"

#include <cstdint>

namespace velm::native_time {

// The largest elapsed time whose product with 60 fits in 64 bits.
inline constexpr std::int64_t kMaxSimulationElapsedNanoseconds = 307445734561825860;

class SimulationTimeline {
public:
    using SliceCallback = FunctionRef<void(const SimulationSlice&)>;
    using TickCallback = FunctionRef<void(std::uint64_t completed_ticks)>;
    using KeepRunning = FunctionRef<bool()>;
    // Answers how much of a candidate slice may run before the next continuous event: 1..duration.
    using NextEvent = FunctionRef<std::uint64_t(const SimulationSlice& candidate)>;

    explicit SimulationTimeline(std::uint32_t divider);

    // Advances by `elapsed_nanoseconds` of host time. Slices go to `on_slice`, every completed tick
    // to `on_tick`; `keep_running` may stop the advance between steps. A tick that an earlier
    // advance reached but was stopped before closing is closed first.
    void advance(std::int64_t elapsed_nanoseconds, SliceCallback on_slice, TickCallback on_tick,
                 KeepRunning keep_running, NextEvent next_event = {});
    // The same by `units` of timeline time (60 a nanosecond), which reach a tick's end exactly.
    void advance_units(std::uint64_t units, SliceCallback on_slice, TickCallback on_tick, KeepRunning keep_running,
                       NextEvent next_event = {});
    // Where the timeline stands: its completed ticks' length and the open tick's offset.
    std::uint64_t position() const { return completed_ticks_ * tick_length_ + offset_; }

    std::uint32_t divider() const { return divider_; }
    std::uint64_t tick_length() const { return tick_length_; }
    std::uint64_t completed_ticks() const { return completed_ticks_; }
    std::uint64_t offset() const { return offset_; }
    bool advancing() const { return advancing_; }

private:
    std::uint32_t divider_;
    std::uint64_t tick_length_;
    std::uint64_t completed_ticks_ = 0;
    std::uint64_t offset_ = 0;
    bool advancing_ = false;
};

}  // namespace velm::native_time
