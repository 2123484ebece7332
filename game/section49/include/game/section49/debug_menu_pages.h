#pragma once
// The debug menu's settings and launcher pages: page 2 edits values of the game state and starts
// the world or the spawn-point editor, page 3 prepares a minigame's settings and starts it, page 5
// starts one of the menu modes.

#include "game/function_table.h"
#include "game/section49/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION49_DEBUG_MENU_PAGES(F, ALIAS)     \
    /* a0 draw (nonzero) or input (0). */             \
    F(velm_s49_remaining_801B3E18, 0x801B3E18, 0x548) \
    /* a0 draw (nonzero) or input (0). */             \
    F(velm_s49_remaining_801B4360, 0x801B4360, 0x8B8) \
    /* a0 draw (nonzero) or input (0). */             \
    F(velm_s49_remaining_801B4C18, 0x801B4C18, 0x338)

VELM_SECTION_FUNCTIONS(section49, VELM_SECTION49_DEBUG_MENU_PAGES)

namespace game::section49 {

// Page 3's settings (overlay words): the minigame choice, then the ten values a start copies
// into the game state.
constexpr std::uint32_t kMinigameChoice = 0x801B7D40;
constexpr std::uint32_t kMinigameLevels = 0x801B7D08;    // four words, 0..5
constexpr std::uint32_t kMinigameSwitches = 0x801B7D28;  // four words, 0 or 1
constexpr std::uint32_t kMinigameFlag = 0x801B7CFC;      // 0 or 1
constexpr std::uint32_t kMinigameRank = 0x801B7CF4;      // 0..3

}  // namespace game::section49
