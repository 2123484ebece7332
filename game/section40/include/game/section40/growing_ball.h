#pragma once
// Kind 292, the ball kind 291 grows: held 90 above and 200 ahead of its parent while it grows, then
// released at speed 25 along the parent's heading, pitched toward the player within 20 degrees of
// level, and destroyed with its drop on whatever it touches first.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION40_GROWING_BALL(F, ALIAS)     \
    F(velm_s40_kind292_state1, 0x8022EA64, 0x384) \
    F(velm_s40_kind292_behaviour, 0x8022EE20, 0x54)

VELM_SECTION_FUNCTIONS(section40, VELM_SECTION40_GROWING_BALL)
