#pragma once
// The game's material builder bracketed inside a native frame: at its entry the material's two
// segments are noted in the texture frame's slots, at its exit the commands it wrote are rewritten
// through the slots (native/display_list_rewrite.h) and each rewrite is logged, so the end of the
// frame build can put it back (native/texture_frames.h).

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_session {

// exit 0: a0 the address of the builder's display-list pointer, a2 the material resource;
// exit 1: v0 the display-list position after the builder's commands.
void velm_native_material_builder_boundary(std::uint8_t* rdram, guest_context* ctx, std::uint32_t exit);

void install_material_builder_boundary();

}  // namespace velm::native_session
