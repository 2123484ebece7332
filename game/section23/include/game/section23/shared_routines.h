#pragma once
// Routines of the section-23 minigame whose code the section-24 minigame runs as well: one host
// function answers at both sections' addresses (section 24 lists its own address as an alias).

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION23_SHARED_ROUTINES(F, ALIAS) F(velm_s23_load_count_digits, 0x801C3E50, 0x1C)

VELM_SECTION_FUNCTIONS(section23, VELM_SECTION23_SHARED_ROUTINES)
