#pragma once
// Kinds 364 and 365, the returning chasers: each waits guarded until the player comes within 600,
// dashes off slowing down, then chases the player, recoiling from a contact or a wall. Down, it
// comes back as a fresh object at its creation point that dashes 20 frames later. 364 flies, 40
// above the ground where it meets it; 365 keeps 12 above the ground.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION42_RETURNING_CHASERS(F, ALIAS)  \
    F(velm_s42_kind364_state1, 0x8022D7E0, 0xEC)    \
    F(velm_s42_kind364_state2, 0x8022D8CC, 0x9C)    \
    F(velm_s42_kind364_state3, 0x8022D968, 0x494)   \
    F(velm_s42_kind364_state10, 0x8022DDFC, 0xAC)   \
    F(velm_s42_kind364_behaviour, 0x8022DEA8, 0x98) \
    F(velm_s42_kind365_state1, 0x8022E034, 0x108)   \
    F(velm_s42_kind365_state2, 0x8022E13C, 0xA8)    \
    F(velm_s42_kind365_state3, 0x8022E1E4, 0x1CC)   \
    F(velm_s42_kind365_state10, 0x8022E3B0, 0xB0)   \
    F(velm_s42_kind365_behaviour, 0x8022E460, 0x104)

VELM_SECTION_FUNCTIONS(section42, VELM_SECTION42_RETURNING_CHASERS)

namespace game::section42 {

constexpr std::int32_t kChaserWaiting = 1;
constexpr std::int32_t kChaserDashing = 2;
constexpr std::int32_t kChaserChasing = 3;
// The chase's modes, work +0x36.
enum ChaseMode : std::int16_t { kChase = 0, kRecoil = 1, kBounced = 2 };
// Work +0x44: 0 for a chaser from a spawn point, 1 for one its down state made.
constexpr std::int16_t kCameBack = 1;

}  // namespace game::section42
