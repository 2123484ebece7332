#pragma once
// The routines section 14's kinds share with the other stage overlays, at this overlay's
// addresses: the breakable object's standard contact and the empty spawn, contact and spare
// entries.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/stage_overlays/enemy_frame.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION14_SHARED_ROUTINES(F, ALIAS)         \
    ALIAS(velm_do_nothing, 0x8023D6D0, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023D6D8, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023D7C0, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023D7C8, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023D968, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023D970, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023DC9C, 0x8)              \
    ALIAS(velm_enemy_contact_standard, 0x8023E14C, 0x64) \
    ALIAS(velm_do_nothing, 0x8023E1B0, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023E2CC, 0x8)

VELM_SECTION_FUNCTIONS(section14, VELM_SECTION14_SHARED_ROUTINES)
