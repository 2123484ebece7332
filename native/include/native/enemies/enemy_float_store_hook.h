#pragma once
// The hook before each float store of a recorded enemy routine: it turns the store into a time
// function of the tick, by the site's row, by the per-section kinds' site equations or by the
// families of the sites whose routines compute their value in steps.

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_enemy {

// Acts only while a routine is being recorded. A store no row or family covers is noted as
// unreviewed: the recording then keeps the tick as the game's own code leaves it.
void native_enemy_equation_hook(std::uint8_t* rdram, guest_context* ctx, std::uint32_t pc);

}  // namespace velm::native_enemy
