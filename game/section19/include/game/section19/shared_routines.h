#pragma once
// The routines section 19's kinds share with the other stage overlays, at this overlay's
// addresses: the creatures' standard contact and the empty contact routines.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/stage_overlays/enemy_frame.h"
#include "game/stage_overlays/routine_names.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION19_SHARED_ROUTINES(F, ALIAS)         \
    ALIAS(velm_do_nothing, 0x8023D8DC, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023D9CC, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023DDEC, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023DEBC, 0x8)              \
    ALIAS(velm_enemy_contact_standard, 0x8023E088, 0x68) \
    ALIAS(velm_enemy_contact_standard, 0x8023E990, 0x68)

VELM_SECTION_FUNCTIONS(section19, VELM_SECTION19_SHARED_ROUTINES)
