#pragma once
// The game's sprite animations at the native frame's moment: in the game's own ticks the source
// boundaries measure how far each animation has run in its cycle; inside a native frame the bind
// hook notes what the part's two segments hold and, when the next image is the current one moved,
// shifts the image by the part of that move the frame has reached (by the whole cycle's travel for
// an animation that scrolls through all its images); a colour cycle of the room scenery gets a
// palette between its two images. The material builder's exit then rewrites the
// commands through the slots (native/material_builder_boundary.h).

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_session {

// kind 2: a0 object, a1 part slot, the animation starts; kind 0 (same registers) before the game's
// step of it and kind 1 after.
void velm_native_sprite_anim_source_boundary(std::uint8_t* rdram, guest_context* ctx, std::uint32_t kind);
// caller 0: a0 object, a1 part slot; caller 1, the room scenery: s4 object, s2 part slot, its images
// from the room's asset slots.
void velm_native_bind_sprite_frame_texture(std::uint8_t* rdram, guest_context* ctx, std::uint32_t caller);

void install_sprite_frame_hooks();

}  // namespace velm::native_session
