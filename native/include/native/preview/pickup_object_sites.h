#pragma once
// The pickups' per-tick routines (scatter walk, settle, reveal, rise, shrink, spin, arc, idle turn)
// inside the preview's native pass: each routine's entry answers the pickup's state at the slice's
// end from the records taken when its tick began, writes it into the object and skips the routine,
// so the pickup advances once per tick however many slices run.

#include "runtime/guest_context.h"

#include <cstdint>
#include <optional>

namespace velm::native_preview {

// The answer at one of the sites, or nothing when `site` is none of them or the site does not act
// (outside the native pass or a slice): the call then goes on to the pickup and flash motion.
std::optional<std::int32_t> native_preview_pickup_object_site(std::uint8_t* rdram, guest_context* ctx,
                                                              std::uint32_t site);

}  // namespace velm::native_preview
