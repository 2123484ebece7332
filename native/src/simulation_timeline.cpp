#include "native/simulation_timeline.h"

#include <algorithm>
#include <stdexcept>

namespace velm::native_time {

namespace {

// Clears the advancing flag however the advance ends, exceptions from callbacks included.
class AdvancingGuard {
public:
    explicit AdvancingGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~AdvancingGuard() { flag_ = false; }
    AdvancingGuard(const AdvancingGuard&) = delete;
    AdvancingGuard& operator=(const AdvancingGuard&) = delete;

private:
    bool& flag_;
};

}  // namespace

SimulationTimeline::SimulationTimeline(std::uint32_t divider) : divider_(divider), tick_length_(0) {
    if (!is_scene_tick_divider(divider)) {
        throw std::invalid_argument("Unreviewed scene tick divider");
    }
    tick_length_ = static_cast<std::uint64_t>(divider) * kFieldUnitsPerField;
}

void SimulationTimeline::advance(std::int64_t elapsed_nanoseconds, SliceCallback on_slice, TickCallback on_tick,
                                 KeepRunning keep_running, NextEvent next_event) {
    if (advancing_ || elapsed_nanoseconds < 0 || !on_slice || !on_tick || !keep_running) {
        throw std::invalid_argument("Invalid/reentrant simulation advance");
    }
    if (elapsed_nanoseconds > kMaxSimulationElapsedNanoseconds) {
        throw std::overflow_error("Simulation elapsed overflow");
    }
    advance_units(static_cast<std::uint64_t>(elapsed_nanoseconds) * kFieldUnitsPerNanosecond, on_slice, on_tick,
                  keep_running, next_event);
}

void SimulationTimeline::advance_units(std::uint64_t remaining, SliceCallback on_slice, TickCallback on_tick,
                                       KeepRunning keep_running, NextEvent next_event) {
    if (advancing_ || !on_slice || !on_tick || !keep_running) {
        throw std::invalid_argument("Invalid/reentrant simulation advance");
    }
    // A tick that keep-running stopped right at its end is still open; it closes before anything
    // else, so it counts towards the ticks this advance may complete.
    const bool tick_left_open = offset_ == tick_length_;
    const std::uint64_t ticks_ahead = remaining / tick_length_ + 1 + (tick_left_open ? 1 : 0);
    if (ticks_ahead > ~completed_ticks_) {
        throw std::overflow_error("Simulation tick overflow");
    }

    const AdvancingGuard guard(advancing_);
    if (tick_left_open) {
        offset_ = 0;
        ++completed_ticks_;
        on_tick(completed_ticks_);
    }
    while (remaining != 0) {
        if (!keep_running()) {
            return;
        }
        std::uint64_t step = std::min(tick_length_ - offset_, remaining);
        if (next_event) {
            const std::uint64_t until_event =
                next_event(SimulationSlice{step, tick_length_, completed_ticks_, offset_});
            if (until_event < 1 || until_event > step) {
                throw std::logic_error("Invalid continuous event boundary");
            }
            step = until_event;
            if (!keep_running()) {
                return;
            }
        }
        on_slice(SimulationSlice{step, tick_length_, completed_ticks_, offset_});
        offset_ += step;
        remaining -= step;
        if (!keep_running()) {
            return;
        }
        if (offset_ == tick_length_) {
            offset_ = 0;
            ++completed_ticks_;
            on_tick(completed_ticks_);
        }
    }
    advancing_ = false;
    keep_running();
}

}  // namespace velm::native_time
