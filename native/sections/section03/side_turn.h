#pragma once
// The world's turn of an object toward the player, run on the side: on a private register file,
// with the preview's time hidden, so the heading the object reaches this tick is known before the
// tick's own run of its routine. The town characters and the orbiting kinds ask it alike.

#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace velm::native_preview::side_turn {

struct SideTurn {
    // The heading the turn of `step` degrees reaches.
    float turned;
    // a1 as the routine left it, for a site that hands it on as the game's own call would.
    std::uint64_t a1;
};

SideTurn turn_toward_player(const guest_context* ctx, GuestMemory mem, std::uint32_t object, float step);

}  // namespace velm::native_preview::side_turn
