#pragma once
// The race clock: tick counts split into minutes, tens of seconds, seconds and tenths for the
// running time at the top of the screen and each finished player's time.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION22_RACE_CLOCK(F, ALIAS)     \
    F(velm_s22_clock_init, 0x801C3700, 0x1C)    \
    /* a0 tick count. */                        \
    F(velm_s22_time_split, 0x801C371C, 0xDC)    \
    F(velm_s22_clock_update, 0x801C37F8, 0x148) \
    F(velm_s22_clock_draw, 0x801C3940, 0x1B4)

VELM_SECTION_FUNCTIONS(section22, VELM_SECTION22_RACE_CLOCK)

namespace game::section22 {

// Six s16 cells each: minutes, a separator, tens of seconds, seconds, a separator, tenths. The
// separators come with the section image and are never written.
constexpr std::uint32_t kSplitCells = 0x801C8478;
constexpr std::uint32_t kRunningCells = 0x801C8484;
constexpr std::uint32_t kFinishCells = 0x801C8490;  // 12 bytes a player
constexpr std::uint32_t kClockCells = 6;

}  // namespace game::section22
