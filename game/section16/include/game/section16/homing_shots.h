#pragma once
// Kinds 369 and 384, the homing shots: each flies along its heading and pitch, steers toward the
// player for its first frames (40 and 30), then flies straight, and ends on a contact, a wall or
// the surface below it; 384 sets its own speed of 20 and ends in an effect.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION16_HOMING_SHOTS(F, ALIAS)       \
    F(velm_s16_kind369_state1, 0x8022FEB0, 0x198)   \
    F(velm_s16_kind369_behaviour, 0x80230080, 0x54) \
    F(velm_s16_kind384_state1, 0x8023068C, 0x1AC)   \
    F(velm_s16_kind384_behaviour, 0x80230878, 0x54)

VELM_SECTION_FUNCTIONS(section16, VELM_SECTION16_HOMING_SHOTS)
