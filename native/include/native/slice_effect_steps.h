#pragma once
// Two of the world's per-tick effects stepped in fractions of a tick while a simulation slice
// runs: the rectangular screen wipe and the camera distance's exponential blend. Outside a slice
// both answer 0 and the game steps the effect itself once a tick.

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_session {

// At the entry of the game's wipe step; 1 when the slice took the step.
bool velm_native_screen_wipe_step(std::uint8_t* rdram);
// At the entry of the game's blend step, a0 the record whose float at +0x30 moves toward the
// target; 1 when the slice took the step.
// Alias: velm_native_camera_distance_approach, the slot it fills.
bool velm_native_blend_step(std::uint8_t* rdram, guest_context* ctx);

void install_slice_effect_steps();

}  // namespace velm::native_session
