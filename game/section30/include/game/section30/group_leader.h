#pragma once
// Kind 348, the hidden group leader that walks and charges with pairs of children, and kind 349,
// the pair base that stands beside it, plays its animation requests and turns it off walls.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION30_GROUP_LEADER(F, ALIAS)   \
    F(velm_s30_k348_spawn, 0x8021D6D0, 0x1D4)   \
    F(velm_s30_k348_message, 0x8021D8A4, 0x110) \
    F(velm_s30_k348_patrol, 0x8021D9B4, 0x300)  \
    F(velm_s30_k348_charge, 0x8021DCB4, 0x42C)  \
    F(velm_s30_k348_update, 0x8021E118, 0x110)  \
    F(velm_s30_k349_follow, 0x8021E238, 0x4F0)  \
    F(velm_s30_k349_dying, 0x8021E728, 0xB8)    \
    F(velm_s30_k349_update, 0x8021E7E0, 0x54)

VELM_SECTION_FUNCTIONS(section30, VELM_SECTION30_GROUP_LEADER)

namespace game::section30 {

enum LeaderState : std::int32_t { kLeaderPatrol = 1, kLeaderCharge = 2 };

// The leader's and the pair bases' description lists, the pair base's sprite scripts of its parts
// 2 and 3 (overlay data).
constexpr std::uint32_t kLeaderList = 0x80221130;
constexpr std::uint32_t kPairBaseList = 0x8022116C;
constexpr std::uint32_t kPairBaseScripts[2] = {0x80221154, 0x80221160};

// Fifteen child slots hold at most seven pairs; a spawn parameter of 0 asks for two.
constexpr std::int16_t kDefaultPairs = 2;
constexpr std::int16_t kMostPairs = 7;

}  // namespace game::section30
