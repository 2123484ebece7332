#pragma once
// The enemy's state at a presented frame: at the object update's three position sites, a recorded
// enemy's equations, fade, riders, yaw and heading are written for the frame's fraction of its
// tick, and the site's axis takes the evaluated position in place of the game's step.

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_enemy {

// The x site at 0x801E8E00, the y site at 0x801E8E10, the z site at any other address. True when
// the site is handled: f0 holds the position and f2 zero, so the game's own store writes it.
bool native_enemy_position_site(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site);

}  // namespace velm::native_enemy
