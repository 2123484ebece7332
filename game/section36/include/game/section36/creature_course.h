#pragma once
// The creature's course before it circles: the set-up (1), the sway with its spit (2), the leap
// through the gate (3) and the hidden wait and swim up (4).

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION36_CREATURE_COURSE(F, ALIAS)  \
    F(velm_s36_creature_appear, 0x8021FA10, 0x78) \
    F(velm_s36_creature_sway, 0x8021FA88, 0x244)  \
    F(velm_s36_creature_leap, 0x8021FCCC, 0x17C)  \
    F(velm_s36_creature_resurface, 0x8021FE48, 0x23C)

VELM_SECTION_FUNCTIONS(section36, VELM_SECTION36_CREATURE_COURSE)
