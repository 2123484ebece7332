#pragma once
// Two per-tick routines of the battle's update that stand apart from the actors: the pass over the
// flying objects, each run through the routine its kind names, and the life rows, which turn each
// actor's hit points into the half icons the draw shows.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION28_OBJECT_PASS(F, ALIAS)       \
    /* a0 player. */                               \
    F(velm_s28_life_rows_update, 0x801C3D88, 0xE8) \
    F(velm_s28_object_pass, 0x801C4E24, 0xA4)

VELM_SECTION_FUNCTIONS(section28, VELM_SECTION28_OBJECT_PASS)
