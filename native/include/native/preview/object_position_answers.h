#pragma once
// The native pass's answers at the object update's three position steps for the pickups it moves
// from their snapshot records: the position along the tick at the slice's end, in f0 with f2 = 0.

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_preview {

// True when f0 and f2 hold the answer.
bool native_preview_object_axis_answer(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site);

}  // namespace velm::native_preview
