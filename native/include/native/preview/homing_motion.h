#pragma once
// The homing shot inside a slice: the shot flies along the curve of its tick's source sample, the
// game's weave, turns and target search read the sample instead of the half-moved shot, and the
// last slice of the tick leaves the velocity the game's own tick would.

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_preview {

// a0 the shot's record, a1 its work block: places the shot at the slice's end.
void native_preview_homing_motion(std::uint8_t* rdram, guest_context* ctx);
// a0 the shot's record: 0-2 the end-of-tick x, y, z; 3 the work's +0x04 angle; 4 the base angle;
// 5 the base angle with the share of its correction the slice has reached.
float native_preview_homing_sample_field(std::uint8_t* rdram, guest_context* ctx, std::int32_t field);
// a0 the shot's record: the game's target search run at the tick's end position; the shot's words
// are as before afterwards. Answers the search's v0.
std::uint32_t native_preview_homing_target_search(std::uint8_t* rdram, guest_context* ctx);
// The shot's record: its sample is used up to the slice's end.
void native_preview_homing_commit(std::uint8_t* rdram, std::uint32_t object);

}  // namespace velm::native_preview
