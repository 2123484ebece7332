#pragma once
// The projectile update's exit after a projectile's kind routine. The preview runs the projectile
// update once per slice with `projectiles_pass` set; a projectile that ended or was thrown in the
// slice that ends the tick is set up as on the game's own road before the loop goes on.

#include "runtime/guest_context.h"

#include <cstdint>
#include <optional>

namespace velm::native_preview {

// The answer at the gate, or nothing when `site` is not it.
std::optional<std::int32_t> native_preview_projectile_update_gate(std::uint8_t* rdram, guest_context* ctx,
                                                                  std::uint32_t site);

}  // namespace velm::native_preview
