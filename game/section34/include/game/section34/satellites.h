#pragma once
// Kind 423, the satellites: their swoop, their turns at the player's circle, their regroup at the
// creature and their circle about it.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION34_SATELLITES(F, ALIAS)       \
    F(velm_s34_k423_swoop, 0x80221344, 0x1AC)     \
    F(velm_s34_k423_wait_turn, 0x802214F0, 0x18C) \
    F(velm_s34_k423_strike, 0x8022167C, 0x3C8)    \
    F(velm_s34_k423_regroup, 0x80221A44, 0x298)   \
    F(velm_s34_k423_circle, 0x80221CDC, 0x2E4)    \
    F(velm_s34_remaining_80221FE4, 0x80221FE4, 0xFC)

VELM_SECTION_FUNCTIONS(section34, VELM_SECTION34_SATELLITES)

namespace game::section34 {

// The behaviour's jump over states 1 to 10 and its table; the strike's bearing factor, the
// circle's angle factor and the bob's phase factor (doubles); the shot's list (overlay data).
constexpr std::uint32_t kSatelliteStateJump = 0x80222060;
constexpr std::uint32_t kSatelliteStateTable = 0x80229400;
constexpr std::uint32_t kStrikeFactor = 0x802293E8;
constexpr std::uint32_t kCircleAngleFactor = 0x802293F0;
constexpr std::uint32_t kBobFactor = 0x802293F8;
constexpr std::uint32_t kSatelliteShotList = 0x802290D8;

}  // namespace game::section34
