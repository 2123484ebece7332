#pragma once
// One tick of a player's motion along the course, between its floor and ceiling, out of the race
// in the ground band, onto the goal platform; and the rocking of a player who is out.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION22_COURSE_MOTION(F, ALIAS)         \
    /* a0 player i, a1 player object. */               \
    F(velm_s22_player_track_course, 0x801C654C, 0x360) \
    /* a0 player i, a1 player object. */               \
    F(velm_s22_player_turn, 0x801C68AC, 0x120)

VELM_SECTION_FUNCTIONS(section22, VELM_SECTION22_COURSE_MOTION)

namespace game::section22 {

constexpr float kGroundBandLow = 202.0f;
constexpr float kGroundBandHigh = 242.0f;
constexpr float kCeiling = 842.0f;
constexpr float kPlatformFront = -4725.0f;
constexpr float kPlatformTop = 642.0f;

}  // namespace game::section22
