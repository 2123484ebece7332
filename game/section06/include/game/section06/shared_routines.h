#pragma once
// The routines section 6's kinds share with the other stage overlays, at this overlay's addresses:
// the standard contact of enemy kind 357 and the empty spawn, contact and spare entries.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/stage_overlays/enemy_frame.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION06_SHARED_ROUTINES(F, ALIAS)         \
    ALIAS(velm_enemy_contact_standard, 0x8023E348, 0x64) \
    ALIAS(velm_do_nothing, 0x8023D750, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023D828, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023D9A0, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023D9A8, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023DE2C, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023DF58, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023E12C, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023E134, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023E594, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023E59C, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023E85C, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023EA44, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023EC90, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023EC98, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023ED2C, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023ED34, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023EFA8, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023F20C, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023F480, 0x8)              \
    ALIAS(velm_do_nothing, 0x8023F488, 0x8)

VELM_SECTION_FUNCTIONS(section06, VELM_SECTION06_SHARED_ROUTINES)
