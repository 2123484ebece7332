#pragma once
// Mode 90, the debug menu: six text pages over a turning backdrop, from which any game mode can
// be started. This job holds the mode's entry, its processes, the page dispatcher and pages 0
// (main) and 1 (modes 92 to 96).

#include "game/function_table.h"
#include "game/section49/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION49_DEBUG_MENU(F, ALIAS)           \
    /* a0 draw (nonzero) or input (0). */             \
    F(velm_s49_remaining_801B3798, 0x801B3798, 0x3D0) \
    /* a0 draw (nonzero) or input (0). */             \
    F(velm_s49_remaining_801B3B68, 0x801B3B68, 0x2B0) \
    /* a0 draw (nonzero) or input (0). */             \
    F(velm_s49_remaining_801B4F50, 0x801B4F50, 0x94)  \
    F(velm_debug_menu_update, 0x801B4FE4, 0x80)       \
    F(velm_debug_menu_draw, 0x801B5064, 0x8C)         \
    F(velm_debug_menu_entry, 0x801B50F0, 0x698)

VELM_SECTION_FUNCTIONS(section49, VELM_SECTION49_DEBUG_MENU)

namespace game::section49 {

// The menu's globals (signed words of the overlay's zero-initialised data).
constexpr std::uint32_t kMenuPage = 0x801B7D00;
constexpr std::uint32_t kMenuLeaveCounter = 0x801B7CF8;
constexpr std::uint32_t kMainRowValue = 0x801B7D20;
constexpr std::uint32_t kPage1Cursor = 0x801B7D48;
constexpr std::uint32_t kPage2Cursor = 0x801B7D38;
constexpr std::uint32_t kPage3Cursor = 0x801B7D04;
constexpr std::uint32_t kPage4Cursor = 0x801B7D44;
constexpr std::uint32_t kPage5Cursor = 0x801B7D3C;

// The pages of the dispatcher's jump table.
constexpr std::int32_t kPageMain = 0;
constexpr std::int32_t kPageTestModes = 1;
constexpr std::int32_t kPageSettings = 2;
constexpr std::int32_t kPageMinigames = 3;
constexpr std::int32_t kPageSoundTest = 4;
constexpr std::int32_t kPageMenuModes = 5;
constexpr std::int32_t kPageCount = 6;

// The backdrop turns in object record 0.
constexpr std::uint32_t kBackdropRecord = 0;

}  // namespace game::section49
