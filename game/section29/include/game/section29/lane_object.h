#pragma once
// Section 29's copy of the lane object's place, which no routine calls: section 29 has no lane
// objects, but the routine stands at its address.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION29_LANE_OBJECT(F, ALIAS) \
    /* a0 player p; nothing calls it. */     \
    F(velm_s29_lane_object_place, 0x801C56F8, 0x5C)

VELM_SECTION_FUNCTIONS(section29, VELM_SECTION29_LANE_OBJECT)
