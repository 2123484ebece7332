#pragma once
// The routines section 45's kinds share with the other stage overlays, at this overlay's addresses:
// the empty contact routine of every door.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION45_SHARED_ROUTINES(F, ALIAS) \
    ALIAS(velm_do_nothing, 0x8023D824, 0x8)      \
    ALIAS(velm_do_nothing, 0x8023DB98, 0x8)      \
    ALIAS(velm_do_nothing, 0x8023DEE4, 0x8)      \
    ALIAS(velm_do_nothing, 0x8023E230, 0x8)      \
    ALIAS(velm_do_nothing, 0x8023E5C8, 0x8)      \
    ALIAS(velm_do_nothing, 0x8023E978, 0x8)      \
    ALIAS(velm_do_nothing, 0x8023ECEC, 0x8)

VELM_SECTION_FUNCTIONS(section45, VELM_SECTION45_SHARED_ROUTINES)
