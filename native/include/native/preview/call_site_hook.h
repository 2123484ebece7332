#pragma once
// The one native function the world's update code calls at its preview sites. It decides, site by
// site, whether the game's own snippet runs as written (0), is skipped because the native path did
// the work for this slice (1), or, at the two sites that know a third answer, takes 2. Where more
// than one family serves a site, the families are asked in a fixed order: enemy, object pass,
// pickup, flash, then the town and orbit answers.

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_preview {

std::int32_t native_preview_call_site_hook(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site);

}  // namespace velm::native_preview
