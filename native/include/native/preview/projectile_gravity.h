#pragma once
// A falling projectile's vertical speed inside a slice: the fall under gravity integrated over the
// slice, and for the preview's own projectiles the speed along the tick from its tick-start value,
// with the slice's displacement published for the game's position step.

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_preview {

// At the game's projectile fall step: a0 the work block, f0 its vertical speed, f2 its gravity.
float native_preview_projectile_gravity(std::uint8_t* rdram, guest_context* ctx);

}  // namespace velm::native_preview
