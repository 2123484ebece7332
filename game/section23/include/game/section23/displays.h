#pragma once
// The minigame's time and hit-count displays and the command panel's highlight: each display is
// split into its cells by the UPDATE process and drawn from the cells by the DRAW process.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION23_DISPLAYS(F, ALIAS)              \
    F(velm_s23_panel_highlight_step, 0x801C3890, 0xC8) \
    F(velm_s23_load_time_digits, 0x801C3C50, 0x1C)     \
    /* a0 tick count. */                               \
    F(velm_s23_split_time, 0x801C3C6C, 0xDC)           \
    F(velm_s23_time_display_step, 0x801C3D48, 0x68)    \
    F(velm_s23_draw_time, 0x801C3DB0, 0xA0)            \
    /* a0 number. */                                   \
    F(velm_s23_split_count, 0x801C3E6C, 0x48)          \
    F(velm_s23_count_display_step, 0x801C3EB4, 0x68)   \
    F(velm_s23_draw_count, 0x801C3F1C, 0xA4)

VELM_SECTION_FUNCTIONS(section23, VELM_SECTION23_DISPLAYS)

namespace game::section23 {

// The time's six cells (minutes, separator, tens of seconds, seconds, separator, tenths) and the
// count's two (tens, units), each as a work copy the split writes and a drawn copy.
constexpr std::uint32_t kTimeCells = 0x801C8348;
constexpr std::uint32_t kDrawnTimeCells = 0x801C8354;
constexpr std::uint32_t kTimeCellCount = 6;
constexpr std::uint32_t kCountCells = 0x801C8360;
constexpr std::uint32_t kDrawnCountCells = 0x801C8364;
constexpr std::uint32_t kCountCellCount = 2;

}  // namespace game::section23
