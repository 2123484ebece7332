#pragma once
// Object kinds 525, 527 and 528, the turntable and its buttons: the turntable, made with four
// buttons about it and a top at its centre, takes the orientation a quarter turn from the player
// when it first runs and turns 3 degrees a frame to the orientation of an active button the player
// touches. Buttons 0 and 1 are active from the start, 2 and 3 once flags 71 and 69 are set; the
// button of the orientation chosen sits 40 below the turntable, the others 20; the top turns with it.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION42_TURNTABLE(F, ALIAS)           \
    F(velm_s42_kind525_spawn, 0x8022E564, 0x21C)     \
    F(velm_s42_kind525_contact, 0x8022E780, 0xDC)    \
    F(velm_s42_kind525_state1, 0x8022E85C, 0x2E8)    \
    F(velm_s42_kind525_behaviour, 0x8022EB44, 0x34)  \
    F(velm_s42_kind527_behaviour, 0x8022EC18, 0x174) \
    F(velm_s42_kind528_behaviour, 0x8022ED9C, 0x48)

VELM_SECTION_FUNCTIONS(section42, VELM_SECTION42_TURNTABLE)

namespace game::section42 {

constexpr std::uint32_t kButtons = 4;
// The top is the turntable's child 4.
constexpr std::uint32_t kTopChild = 4;
// A button's mark of 4 or more: not active yet.
constexpr std::int16_t kFirstInactiveMark = 4;

}  // namespace game::section42
