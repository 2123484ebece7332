#pragma once
// Kinds 370 and 371, the burst emitter and the hopper: the hidden emitter throws out nine hoppers
// as its children, one every five frames, then rests 60 frames; each hopper jumps out along the
// emitter's yaw turned by a random 0 to 40 degrees, at a random speed and size, and is removed when
// it lands, meets a wall or is near the ground again from its 14th frame on.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION41_BURST_EMITTER(F, ALIAS)       \
    F(velm_s41_kind370_behaviour, 0x8022FDD8, 0x228) \
    F(velm_s41_kind371_state1, 0x802300D4, 0x3B4)    \
    F(velm_s41_kind371_behaviour, 0x802304C0, 0x54)

VELM_SECTION_FUNCTIONS(section41, VELM_SECTION41_BURST_EMITTER)

namespace game::section41 {

// The hopper's state 2: removed on its next frame.
constexpr std::int32_t kHopperGone = 2;
// The hopper's division of its speed range (800 / (2 x +0x38)) traps on the console for a zero
// divisor at this pc; its overflow trap (0x80230178) needs a dividend of -2^31 and never fires.
constexpr std::uint32_t kHopperDivideByZeroBreak = 0x80230160;

// The hopper's random speed range for its earliest ground-test frame: 800 / (2 x frame) - 10, as
// the console divides; a divisor the console traps on ends the program through the runtime's
// fatal report, naming the routine and the break.
std::int32_t hopper_speed_range(std::int32_t earliest_ground_frame);

}  // namespace game::section41
