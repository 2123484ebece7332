#pragma once
// Projectiles that appeared during a slice (the player threw one) are set up as on the game's own
// road: the game's projectile update runs once with simulated time hidden, and the model
// simulation then adopts the new projectiles' models.

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_preview {

void initialize_player_projectiles(std::uint8_t* rdram, const guest_context* ctx);

}  // namespace velm::native_preview
