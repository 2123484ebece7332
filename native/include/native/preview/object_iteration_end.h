#pragma once
// The end of each object's iteration of the object update: the records of the object learn what
// its run left (native pass) or settle and end (game's own pass), and in the native pass the town
// walker's scene change is taken.

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_preview {

void native_preview_object_iteration_end(std::uint8_t* rdram, const guest_context* ctx);

}  // namespace velm::native_preview
