#pragma once
// Kind 362, the flying shooter: it drops in, hovers 150 above the ground moving toward the player,
// stops to aim and shoots within 500 at most once every 21 ticks, wanders beyond 900 until the
// player is within 800 again, and defeated hops and is destroyed on landing; and kind 363, its
// shot, which flies straight at 25 until it meets anything.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Kind 362's
// spawn routine is a group spawn (shared_routines.h).
#define VELM_SECTION07_FLYING_SHOOTER(F, ALIAS)    \
    F(velm_s7_kind362_chase, 0x8021F8D8, 0x474)    \
    F(velm_s7_kind362_wander, 0x8021FD4C, 0x340)   \
    F(velm_s7_kind362_shoot, 0x8022008C, 0x420)    \
    F(velm_s7_kind362_defeat, 0x802204AC, 0x8C)    \
    F(velm_s7_kind362_behaviour, 0x80220538, 0x98) \
    F(velm_s7_kind363_contact, 0x802205D8, 0x64)   \
    F(velm_s7_kind363_flight, 0x8022063C, 0x154)   \
    F(velm_s7_kind363_behaviour, 0x802207C8, 0x54)

VELM_SECTION_FUNCTIONS(section07, VELM_SECTION07_FLYING_SHOOTER)

namespace game::section07 {

enum FlyerState : std::int32_t { kFlyerChase = 1, kFlyerWander = 2, kFlyerShoot = 3 };
// Work byte +0x28 when the chase is entered from the shooting state: no new drop.
constexpr std::uint8_t kFlyerBackFromShooting = 10;

// Overlay data: the part-2 scripts of chasing and wandering, the shot's list and the double that
// weighs the shooting state's within-500 test.
constexpr std::uint32_t kKind362ChaseScript = 0x802243C8;
constexpr std::uint32_t kKind362WanderScript = 0x802243BC;
constexpr std::uint32_t kKind362ShotList = 0x802243F8;
constexpr std::uint32_t kKind362NearWeight = 0x802246C8;

}  // namespace game::section07
