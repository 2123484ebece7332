#pragma once
// The routines section 48's kinds share with the other stage overlays, at this overlay's
// addresses: the breakable object's standard contact and the empty contact and spare entries.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/stage_overlays/enemy_frame.h"
#include "game/stage_overlays/routine_names.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION48_SHARED_ROUTINES(F, ALIAS)         \
    ALIAS(velm_do_nothing, 0x8023D750, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023D930, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023DCC4, 0x8)              \
    ALIAS(velm_enemy_contact_standard, 0x8023DEB4, 0x64) \
    ALIAS(velm_do_nothing, 0x8023DF18, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023E0B0, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023E0B8, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023E24C, 0x8)

VELM_SECTION_FUNCTIONS(section48, VELM_SECTION48_SHARED_ROUTINES)
