#pragma once
// The player's per-tick code runs once per slice while the preview drives the player, but some of
// it may happen only once per game tick: state-entry actions, action requests, a step counter. A
// latch records that the first pass of a tick did the work; later passes of the same tick by the
// same player skip it. A latch of another tick never matches, so none is cleared at a tick's end.

#include "native/simulation_slice.h"
#include "runtime/guest_context.h"

#include <cstdint>
#include <optional>

namespace velm::native_preview {

struct PlayerTickIdentity {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t registration_serial = 0;
    std::uint64_t animation_serial = 0;
    std::uint64_t tick_index = 0;
    std::uint64_t tick_length = 0;
    bool operator==(const PlayerTickIdentity&) const = default;
};

struct PlayerTickLatch {
    PlayerTickIdentity identity;
    std::int32_t key = 0;    // the player state, or the first value a latch keeps
    std::int32_t value = 0;  // a second value the latch keeps
    std::uint32_t word = 0;  // a third value the latch keeps
    bool valid = false;
};

struct PlayerTickLatches {
    PlayerTickLatch state_entry;
    PlayerTickLatch action_request;
    PlayerTickLatch step_counter;
    PlayerTickLatch counter_read;
    PlayerTickLatch counter_step;
    PlayerTickLatch input_word;
    PlayerTickLatch update_body;
    PlayerTickLatch paired_a;
    PlayerTickLatch paired_b;
    PlayerTickLatch rumble_a;
    PlayerTickLatch rumble_b;
    PlayerTickLatch speed;
    PlayerTickLatch timer;
};
PlayerTickLatches& player_tick_latches();

// The player as it stands now, in the slice's tick.
PlayerTickIdentity native_preview_player_tick_identity(std::uint8_t* rdram, const native_time::SimulationSlice& slice);

// The answer at one of the latch sites, or nothing when `site` is none of them.
std::optional<std::int32_t> native_preview_player_tick_latch(std::uint8_t* rdram, guest_context* ctx,
                                                             std::uint32_t site);

}  // namespace velm::native_preview
