#pragma once
// Kind 467, the satellites: their formation legs, their delay and strike runs, their circle about
// the creature and their release.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION38_SATELLITES(F, ALIAS)       \
    F(velm_s38_k467_formation, 0x80220E4C, 0x40C) \
    F(velm_s38_k467_delay, 0x80221258, 0x80)      \
    F(velm_s38_k467_strike, 0x802212D8, 0x3D8)    \
    F(velm_s38_k467_circle, 0x802216B0, 0x2F4)    \
    F(velm_s38_k467_release, 0x802219A4, 0x78)    \
    F(velm_s38_remaining_80221A1C, 0x80221A1C, 0xDC)

VELM_SECTION_FUNCTIONS(section38, VELM_SECTION38_SATELLITES)

namespace game::section38 {

// The behaviour's jump over states 1 to 10 and its table; the strike's bearing factor, the
// circle's angle factor and the bob's phase factor (doubles); the shot's list (overlay data).
constexpr std::uint32_t kSatelliteStateJump = 0x80221A88;
constexpr std::uint32_t kSatelliteStateTable = 0x80228AB0;
constexpr std::uint32_t kStrikeFactor = 0x80228A98;
constexpr std::uint32_t kCircleAngleFactor = 0x80228AA0;
constexpr std::uint32_t kBobFactor = 0x80228AA8;
constexpr std::uint32_t kSatelliteShotList = 0x802287D8;

}  // namespace game::section38
