#pragma once
// The collision pass: every thrown object against every target, once per unpaused tick after the
// objects have stepped. A touch with a target of the throw's own kind hits the target; a touch
// with one of another kind makes the throw burst.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION23_COLLISION(F, ALIAS) F(velm_s23_collision_pass, 0x801C7A8C, 0x218)

VELM_SECTION_FUNCTIONS(section23, VELM_SECTION23_COLLISION)
