#pragma once
// The creature's states on the ground: the approach (2), the charge (3), the weak-point shots (4)
// and the spray of particles (7).

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION35_CREATURE_ATTACKS(F, ALIAS)     \
    F(velm_s35_creature_approach, 0x8021F050, 0x124)  \
    F(velm_s35_creature_charge, 0x8021F174, 0x204)    \
    F(velm_s35_creature_arm_shots, 0x8021F378, 0x458) \
    F(velm_s35_creature_spray, 0x8022035C, 0x2F8)

VELM_SECTION_FUNCTIONS(section35, VELM_SECTION35_CREATURE_ATTACKS)
