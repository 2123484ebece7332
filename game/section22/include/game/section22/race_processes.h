#pragma once
// The race's processes: the entry of game mode 3, the update of process slot 0 and the draw of
// process slot 1.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION22_RACE_PROCESSES(F, ALIAS)  \
    F(velm_s22_minigame_draw, 0x801C73F4, 0x300) \
    F(velm_s22_mini_801C7CBC, 0x801C7CBC, 0x35C) \
    F(velm_s22_minigame_entry, 0x801C8148, 0x2B8)

VELM_SECTION_FUNCTIONS(section22, VELM_SECTION22_RACE_PROCESSES)
