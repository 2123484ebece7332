#pragma once
// Kind 428, the main creature: its spawn with the two risers, its message routine (weak points,
// phases, the sprite variant, its children's hits), the behaviour routine around the state
// dispatch, the choice of state 1 and the finish of state 10.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION35_CREATURE(F, ALIAS)           \
    F(velm_s35_creature_spawn, 0x8021E6D8, 0x190)   \
    F(velm_s35_creature_message, 0x8021E868, 0x4B8) \
    F(velm_s35_creature_choose, 0x8021ED20, 0x330)  \
    F(velm_s35_creature_finish, 0x80220C5C, 0x250)  \
    F(velm_s35_remaining_80220EAC, 0x80220EAC, 0x174)

VELM_SECTION_FUNCTIONS(section35, VELM_SECTION35_CREATURE)

namespace game::section35 {

constexpr std::uint32_t kEncounterFlag = 124;
// The state dispatch: its jump and its table (overlay data).
constexpr std::uint32_t kStateDispatchJump = 0x80220F08;
constexpr std::uint32_t kStateTable = 0x802212F8;

}  // namespace game::section35
