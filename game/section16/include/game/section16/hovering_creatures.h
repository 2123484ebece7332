#pragma once
// Kinds 366 and 368, the hovering and leaping creatures: both wander in bursts, chase the player
// when it comes near, stop closer in to fire shots at it within 30 degrees of facing it, recoil from
// touches and walls, and go down tilting over with two effects. Kind 366 hovers 65 above the surface;
// kind 368 waits, leaps out when the player comes within 1000 and chases in three dimensions.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION16_HOVERING_CREATURES(F, ALIAS)  \
    F(velm_s16_kind366_state1, 0x8022E08C, 0x2D8)    \
    F(velm_s16_kind366_state2, 0x8022E364, 0x298)    \
    F(velm_s16_kind366_state3, 0x8022E5FC, 0x38C)    \
    F(velm_s16_kind366_state10, 0x8022E988, 0x2F8)   \
    F(velm_s16_kind366_behaviour, 0x8022EC80, 0x104) \
    F(velm_s16_kind368_state1, 0x8022EFCC, 0xEC)     \
    F(velm_s16_kind368_state2, 0x8022F0B8, 0x2E8)    \
    F(velm_s16_kind368_state3, 0x8022F3A0, 0x394)    \
    F(velm_s16_kind368_state4, 0x8022F734, 0x38C)    \
    F(velm_s16_kind368_state10, 0x8022FAC0, 0x2F8)   \
    /* The behaviour routine of kind 368. */         \
    F(velm_s16_lake_8022FDB8, 0x8022FDB8, 0x8C)

VELM_SECTION_FUNCTIONS(section16, VELM_SECTION16_HOVERING_CREATURES)

namespace game::section16 {

// Overlay data: the shot both creatures fire, the down state's tilt and yaw approach factors of
// each, and kind 368's jump table of its states 1 to 10.
constexpr std::uint32_t kCreatureShotList = 0x802319C0;
constexpr std::uint32_t kKind366TiltFactor = 0x80231BC0;
constexpr std::uint32_t kKind366YawFactor = 0x80231BC8;
constexpr std::uint32_t kKind368TiltFactor = 0x80231BD0;
constexpr std::uint32_t kKind368YawFactor = 0x80231BD8;
constexpr std::uint32_t kKind368StateTable = 0x80231BE0;
constexpr std::uint32_t kKind368StateJump = 0x8022FDE8;

}  // namespace game::section16
