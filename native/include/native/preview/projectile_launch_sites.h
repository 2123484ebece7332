#pragma once
// Where projectiles are born outside the projectile update's own loop: the launches of the reaching
// jabs, the lobbed shot's impact and the player's probe ahead. Each new projectile ages from the
// instant it was born in the slice, so it advances once per tick on its own grid.

#include "runtime/guest_context.h"

#include <cstdint>
#include <optional>

namespace velm::native_preview {

// The answer at one of these sites, or nothing when `site` is none of them.
std::optional<std::int32_t> native_preview_projectile_launch_site(std::uint8_t* rdram, guest_context* ctx,
                                                                  std::uint32_t site);

}  // namespace velm::native_preview
