#pragma once
// The object update's pass gates: the routine's entry, the spawn context reset, the fade steps with
// the fading flag's once-per-tick clear and the exit after an object's per-frame routine. The
// preview runs the object update once per slice with `objects_pass` set, and the game still runs it
// once per tick.

#include "runtime/guest_context.h"

#include <cstdint>
#include <optional>

namespace velm::native_preview {

// The answer at one of the gates, or nothing when `site` is none of them.
std::optional<std::int32_t> native_preview_object_update_gate(std::uint8_t* rdram, guest_context* ctx,
                                                              std::uint32_t site);

}  // namespace velm::native_preview
