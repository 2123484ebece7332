#pragma once
// The object library's routines that must act otherwise for the enemies the layer evaluates: the
// hit flash's once-per-tick countdown, the camera-facing orientation run on an evaluated pose, and
// the model's animation-end flag while a routine is recorded.

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_enemy {

// also: velm_native_enemy_object_is_driven. True inside a slice that does not end its tick for an
// enemy the layer covers: its countdown waits for the tick's end.
bool native_enemy_skip_hit_flash(std::uint8_t* rdram);
// also: velm_native_enemy_rerun_orientation. While a native frame is built, runs the routine for a0
// when a0's record still describes it, and keeps the orientation it writes in the record.
bool native_enemy_run_and_refresh(std::uint8_t* rdram, guest_context* ctx, guest_func routine);
// also: velm_native_model_ended_state. v0 the model's flag byte; while a routine is recorded its
// ended bit follows the recording's sample.
void native_enemy_animation_end_flag(std::uint8_t* rdram, guest_context* ctx);

}  // namespace velm::native_enemy
