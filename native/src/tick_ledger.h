#pragma once
// What a hook handed out so far in the tick in progress, per owner: the slices of a tick share out
// a smooth curve, and when a clamp binds inside the tick that curve's whole-tick sum misses the
// game's own tick, so the slice that closes the tick gives whatever is still missing.

#include "native/simulation_slice.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace velm::native_time {

// The inputs of one hook call besides the value it advances, as bits: a tick continues only while
// they stay the same.
using TickInputs = std::array<std::uint32_t, 4>;

struct TickProgress {
    double tick_start_value;  // the value the game's tick starts from
    double handed_out;        // the displacement of the tick's earlier slices, as the game received it
};

class TickLedger {
public:
    // The progress of `owner`'s tick when this call takes up exactly where its last slice ended:
    // the same tick, the same inputs, and `value` is what that slice returned. Null otherwise.
    std::optional<TickProgress> resume(std::int32_t owner, const SimulationSlice& slice, float value,
                                       const TickInputs& inputs);
    // Notes the slice's result on top of `progress`, the tick's progress before it; a slice that
    // closes its tick, or one without known progress, ends what was noted for `owner`.
    void note(std::int32_t owner, const SimulationSlice& slice, const TickInputs& inputs,
              const std::optional<TickProgress>& progress, float returned_value, float handed_out);

private:
    struct Entry {
        std::int32_t owner;
        std::uint64_t reached_offset;
        std::uint32_t returned_bits;
        TickInputs inputs;
        TickProgress progress;
    };
    // Entries belong to one tick; a slice of another tick finds them useless and drops them all.
    void enter_tick(const SimulationSlice& slice);

    std::uint64_t tick_index_ = 0;
    std::uint64_t tick_length_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace velm::native_time
