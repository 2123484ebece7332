#pragma once
// Projectiles that appeared during a slice (the player threw one) are set up as on the game's own
// road: the game's projectile update runs once with simulated time hidden, and the model
// simulation then adopts the new projectiles' models.

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_preview {

void initialize_player_projectiles(std::uint8_t* rdram, const guest_context* ctx);
// A projectile launched at `site` (0x801CFA80 kind 101, 0x801D0074 kind 103, 0x801D0594 the
// reaching grab, whose routine the preview runs as in its own passes) takes its kind's routine and
// its model's animation and sprite steps once, on `regs`.
void native_preview_run_projectile_routine(guest_context* regs, std::uint32_t record, std::uint32_t work,
                                           std::uint32_t site, std::uint8_t* rdram);

}  // namespace velm::native_preview
