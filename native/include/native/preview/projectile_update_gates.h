#pragma once
// The projectile update's sites: its entry, each projectile's state change and the exit after its
// kind routine. The game's own pass hands the projectiles to the preview at its entry, where the
// grabs reaching back with a catch take their tick's step on the preview's road. The preview runs
// the projectile update once per slice with `projectiles_pass` set:
// only projectiles known at the tick's start change state inside a slice, a projectile born in a
// slice is registered once by the set-up run, and one that ended or was thrown in the slice that
// ends the tick is set up as on the game's own road before the loop goes on.

#include "runtime/guest_context.h"

#include <cstdint>
#include <optional>

namespace velm::native_preview {

// The answer at the gate, or nothing when `site` is not it.
std::optional<std::int32_t> native_preview_projectile_update_gate(std::uint8_t* rdram, guest_context* ctx,
                                                                  std::uint32_t site);

}  // namespace velm::native_preview
