#pragma once
// The routines section 46's kinds share with the other stage overlays, at this overlay's
// addresses: the switch's sinking, and the empty contact and spare entries.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/stage_overlays/shared_stage_objects.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION46_SHARED_ROUTINES(F, ALIAS) \
    ALIAS(velm_do_nothing, 0x8023D750, 0x8)      \
    ALIAS(velm_do_nothing, 0x8023D758, 0x8)      \
    ALIAS(velm_do_nothing, 0x8023D760, 0x8)      \
    ALIAS(velm_do_nothing, 0x8023D83C, 0x8)      \
    ALIAS(velm_do_nothing, 0x8023DE98, 0x8)      \
    ALIAS(velm_do_nothing, 0x8023E3D8, 0x8)      \
    ALIAS(velm_s12_8023F108, 0x8023E3E0, 0xC0)   \
    ALIAS(velm_do_nothing, 0x8023E5D8, 0x8)      \
    ALIAS(velm_do_nothing, 0x8023E5E0, 0x8)

VELM_SECTION_FUNCTIONS(section46, VELM_SECTION46_SHARED_ROUTINES)
