#pragma once
// Leaving the race: a white fade over the screen, the exit countdown, the next game mode and the
// music's fade-out.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION21_RACE_EXIT(F, ALIAS) F(velm_s21_exit_to_mode, 0x801C3680, 0x80)

VELM_SECTION_FUNCTIONS(section21, VELM_SECTION21_RACE_EXIT)
