#pragma once
// The race's set-up from the persistent game state: the course, the second option and from them
// the computer drivers' look-ahead level, then the race state's starting values.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION21_RACE_OPTIONS(F, ALIAS)      \
    F(velm_s21_options_load, 0x801C91B8, 0xA0)     \
    F(velm_s21_options_reload, 0x801C9258, 0x98)   \
    /* v0 the level. */                            \
    F(velm_s21_options_load_alt, 0x801C92F0, 0x54) \
    F(velm_s21_race_state_reset, 0x801C9344, 0x68) \
    F(velm_s21_setup, 0x801C93AC, 0x24)            \
    ALIAS(velm_s21_setup, 0x801C93D0, 0x24)

VELM_SECTION_FUNCTIONS(section21, VELM_SECTION21_RACE_OPTIONS)

namespace game::section21 {

// The course comes from the persistent game state, which a save restores: a value outside the
// four courses is taken as course 0, with one line in the log, so no per-course table is read out
// of range.
std::int16_t checked_course(std::uint8_t* rdram);

}  // namespace game::section21
