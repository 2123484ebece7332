#pragma once
// The race's three processes: the entry that builds the scene and installs the other two, the
// update that runs one game tick through the phases, and the draw of the four views and the HUD.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION21_RACE_PROCESSES(F, ALIAS)  \
    F(velm_s21_mini_801CACAC, 0x801CACAC, 0x4B4) \
    F(velm_s21_draw, 0x801CB160, 0x360)          \
    F(velm_s21_entry, 0x801CB4C0, 0x3C0)

VELM_SECTION_FUNCTIONS(section21, VELM_SECTION21_RACE_PROCESSES)
