#include "tick_ledger.h"

#include <algorithm>
#include <bit>

namespace velm::native_time {

void TickLedger::enter_tick(const SimulationSlice& slice) {
    if (slice.tick_index != tick_index_ || slice.tick_length != tick_length_) {
        entries_.clear();
        tick_index_ = slice.tick_index;
        tick_length_ = slice.tick_length;
    }
}

std::optional<TickProgress> TickLedger::resume(std::int32_t owner, const SimulationSlice& slice, float value,
                                               const TickInputs& inputs) {
    enter_tick(slice);
    for (const Entry& entry : entries_) {
        if (entry.owner == owner) {
            if (entry.reached_offset == slice.offset && entry.returned_bits == std::bit_cast<std::uint32_t>(value) &&
                entry.inputs == inputs) {
                return entry.progress;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void TickLedger::note(std::int32_t owner, const SimulationSlice& slice, const TickInputs& inputs,
                      const std::optional<TickProgress>& progress, float returned_value, float handed_out) {
    enter_tick(slice);
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.owner == owner; });
    if (slice.ends_source_tick() || !progress) {
        if (it != entries_.end()) {
            entries_.erase(it);
        }
        return;
    }
    const Entry entry{owner,
                      slice.offset + slice.duration,
                      std::bit_cast<std::uint32_t>(returned_value),
                      inputs,
                      {progress->tick_start_value, progress->handed_out + static_cast<double>(handed_out)}};
    if (it != entries_.end()) {
        *it = entry;
    } else {
        entries_.push_back(entry);
    }
}

}  // namespace velm::native_time
