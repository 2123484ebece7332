#pragma once
// Section 17's lift, object 495, which rises 350 units while the player is within 500 and sinks
// back once the player is more than 600 away, and its sinking block, object 578, which sinks for
// 14 calls of the scene an area trigger hands it, sets event flag 33 and is gone for good.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION17_LIFT_AND_BLOCK(F, ALIAS) \
    F(velm_s17_8023F67C, 0x8023F67C, 0xD8)      \
    F(velm_s17_8023F75C, 0x8023F75C, 0xF8)      \
    F(velm_s17_8023F854, 0x8023F854, 0x78)      \
    F(velm_s17_8023F8CC, 0x8023F8CC, 0x70)      \
    F(velm_s17_8023F93C, 0x8023F93C, 0x80)      \
    F(velm_s17_8023F9BC, 0x8023F9BC, 0x90)      \
    F(velm_s17_8023FA5C, 0x8023FA5C, 0xD4)      \
    F(velm_s17_8023FB30, 0x8023FB30, 0x54)

VELM_SECTION_FUNCTIONS(section17, VELM_SECTION17_LIFT_AND_BLOCK)

namespace game::section17 {

constexpr std::int32_t kLiftRising = 2;
constexpr std::int32_t kLiftSinking = 3;
constexpr std::int32_t kBlockSinking = 100;
constexpr std::uint32_t kBlockGoneFlag = 33;
// The sound slot and effect of the lift's and the block's motion.
constexpr std::uint32_t kMotionSoundSlot = 2;
constexpr std::uint32_t kMotionSound = 237;

// Overlay data: the description lists of objects 495 and 578.
constexpr std::uint32_t kLiftList = 0x80240704;
constexpr std::uint32_t kBlockList = 0x80240718;

}  // namespace game::section17
