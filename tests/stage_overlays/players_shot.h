#pragma once
// The player's shot striking an object as the world's contact handling takes it: the hit costs
// the object, or the owner whose hit points it shares, one hit point, and the owner's contact
// routine runs with the code and the child index the handling sets. A stage run shoots with it
// where a kind waits for its hit points to change or for a hit on one of its children.

#include "runtime/guest_context.h"

#include <cstdint>

namespace stage_overlay_test {

// The shot's record lies in the first projectile slot with a work block of its own, which the
// contact handling marks. The slot's own work block is put back afterwards: in a played run the
// slot may hold a shot of the player's in flight, which would otherwise fly on as kind 0.
void hit_by_players_shot(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record);

}  // namespace stage_overlay_test
