#pragma once
// Kind 282, the jumping glider: it looks around and walks off; near the player it leaps, glides
// toward the player 110 above the ground and drops onto the player or dives from afar. A hit in
// the air makes it hop back, one on the ground pushes it away; defeated in the air it flies up.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION31_JUMPING_GLIDER(F, ALIAS)       \
    F(velm_s31_k282_message, 0x80222564, 0xA4)        \
    F(velm_s31_k282_look_around, 0x80222608, 0x284)   \
    F(velm_s31_k282_walk, 0x8022288C, 0x1F0)          \
    F(velm_s31_remaining_80222A7C, 0x80222A7C, 0x79C) \
    F(velm_s31_k282_recoil, 0x80223218, 0x268)        \
    F(velm_s31_k282_knockback, 0x80223480, 0x150)     \
    F(velm_s31_k282_fly_death, 0x802235D0, 0x100)     \
    F(velm_s31_remaining_802236D0, 0x802236D0, 0x9C)

VELM_SECTION_FUNCTIONS(section31, VELM_SECTION31_JUMPING_GLIDER)

namespace game::section31 {

enum GliderState : std::int32_t {
    kGliderLookAround = 1,
    kGliderWalk = 2,
    kGliderJump = 3,
    kGliderRecoil = 4,
    kGliderKnockback = 5,
};

// The jump attack's sub-phases, work +0x38.
enum GliderJumpStep : std::int16_t {
    kJumpRise = 1,
    kJumpGlide = 2,
    kJumpFall = 3,
    kJumpTouchDown = 4,
    kJumpLaunch = 5,
    kJumpDive = 6,
    kJumpDrop = 7,
};

// Kind 282's jumps over its states 1 to 10 and over the jump attack's sub-phases 1 to 7, and the
// tables they jump through (overlay data).
constexpr std::uint32_t kKind282StateJump = 0x80223700;
constexpr std::uint32_t kKind282StateTable = 0x802239D0;
constexpr std::uint32_t kKind282JumpStepJump = 0x80222B28;
constexpr std::uint32_t kKind282JumpStepTable = 0x802239B0;

}  // namespace game::section31
