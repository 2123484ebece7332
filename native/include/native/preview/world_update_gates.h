#pragma once
// The world's main update runs the preview once per frame, and the entries of the player and camera
// updates hand those updates to the preview's slices: while it runs them, the game's own
// once-per-tick pass of each is skipped.

#include "runtime/guest_context.h"

#include <cstdint>
#include <optional>

namespace velm::native_preview {

// The answer at one of the gates, or nothing when `site` is none of them.
std::optional<std::int32_t> native_preview_world_update_gate(std::uint8_t* rdram, guest_context* ctx,
                                                             std::uint32_t site);

}  // namespace velm::native_preview
