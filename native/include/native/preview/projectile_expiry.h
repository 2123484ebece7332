#pragma once
// The end of a projectile's life inside the preview's slices. The projectile update runs once per
// slice, but a projectile's animation may end only once per tick: at its expiry site (after the
// animation step) the preview runs the reaching grab for the slice and lets the other shots that
// end with their animation end only in the slice that ends the tick, and at the reaching grab's own
// end test it reports the end of an animation the model simulation already saw end in this tick.

#include "runtime/guest_context.h"

#include <cstdint>
#include <optional>

namespace velm::native_preview {

// The answer at 0x801D117C (2 leaves the projectile loop, 1 skips the sprite step, 0 runs the
// game's code) or at 0x801D0924, or nothing when `site` is neither.
std::optional<std::int32_t> native_preview_projectile_expiry_site(std::uint8_t* rdram, guest_context* ctx,
                                                                  std::uint32_t site);

}  // namespace velm::native_preview
