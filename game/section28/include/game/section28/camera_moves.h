#pragma once
// The battle's camera moves on the main camera record: the intro's sweep, and the planned moves
// to the finish view and to the first winner, stepped one share of the way per tick.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION28_CAMERA_MOVES(F, ALIAS)       \
    /* a0 camera. */                                \
    F(velm_s28_camera_intro_step, 0x801C763C, 0x78) \
    /* a0 camera, a1 number of steps. */            \
    F(velm_s28_camera_plan, 0x801C76B4, 0x2E0)      \
    /* a0 camera. */                                \
    F(velm_s28_camera_step, 0x801C7994, 0xCC)

VELM_SECTION_FUNCTIONS(section28, VELM_SECTION28_CAMERA_MOVES)

namespace game::section28 {

// The offsets of the ten camera values a move changes, in the order of the move's arrays.
constexpr std::uint32_t kCameraValueCount = 10;
constexpr std::uint32_t kCameraValueOffsets[kCameraValueCount] = {0x00, 0x04, 0x08, 0x0C, 0x10,
                                                                  0x14, 0x18, 0x1C, 0x20, 0x30};

}  // namespace game::section28
