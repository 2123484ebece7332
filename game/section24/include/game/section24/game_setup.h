#pragma once
// The game's set-up before the entry builds the scene: the leave countdown cleared, then the game
// globals at their starting values and the course from the game state.

#include "game/function_table.h"
#include "game/section24/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_GAME_SETUP(F, ALIAS)                                       \
    F(velm_s24_leave_countdown_clear, 0x801C9730, 0xC)                            \
    /* Two routines that return at once; none of the section's own calls them. */ \
    F(velm_s24_mini_801C973C, 0x801C973C, 0x8)                                    \
    F(velm_s24_mini_801C9744, 0x801C9744, 0x8)                                    \
    F(velm_s24_game_globals_init, 0x801C974C, 0x5C)                               \
    F(velm_s24_game_init, 0x801C97A8, 0x2C)                                       \
    /* The second copy of the set-up, with the same code. */                      \
    ALIAS(velm_s24_game_init, 0x801C97D4, 0x2C)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_GAME_SETUP)

namespace game::section24 {

constexpr std::uint32_t kCourse = 0x801CA4A4;  // s32: 0 or 1, the game state's first minigame option
constexpr std::int32_t kStartPhaseTimer = 20;

}  // namespace game::section24
