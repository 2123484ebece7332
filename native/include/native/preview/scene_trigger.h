#pragma once
// The town walker's scene change at the end of each object's iteration in the native pass. The
// walker that reached its scene trigger in a slice (its area-event record) takes the change only
// at the end of its iteration in the slice that ends the tick, when nothing stopped it meanwhile:
// the preview then sets event flag 91 and requests area 373 as the game would, and publishes every
// object as this slice left it, so that the game's own pass, which follows while the area change
// runs, leaves them so once.

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_preview {

// For the object of pool slot `slot`, inside a slice of the native pass.
void native_preview_scene_trigger(std::uint8_t* rdram, const guest_context* ctx, std::uint32_t object,
                                  std::uint32_t slot);

}  // namespace velm::native_preview
