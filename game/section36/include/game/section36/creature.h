#pragma once
// Kind 435, the main creature: its spawn, its message routine (hit flashes, stage requests, beaten
// children, the defeat), the behaviour routine around the state dispatch, the stage change of
// state 9 and the defeat of state 10.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION36_CREATURE(F, ALIAS)                \
    F(velm_s36_spawn_creature, 0x8021F720, 0xAC)         \
    F(velm_s36_remaining_8021F7CC, 0x8021F7CC, 0x244)    \
    F(velm_s36_creature_stage_change, 0x80221B40, 0x498) \
    F(velm_s36_creature_defeat, 0x80221FD8, 0x464)       \
    F(velm_s36_remaining_8022243C, 0x8022243C, 0x1D4)

VELM_SECTION_FUNCTIONS(section36, VELM_SECTION36_CREATURE)

namespace game::section36 {

constexpr std::uint32_t kEncounterFlag = 125;
// The tables of the state dispatch and of the message routine's hit-point switch (overlay data).
constexpr std::uint32_t kStateTable = 0x802229A8;
constexpr std::uint32_t kHitPointTable = 0x80222928;
constexpr std::uint32_t kHitPointCases = 20;

}  // namespace game::section36
