#pragma once
// The routines section 12's kinds share with section 6 and the other stage overlays, at this
// overlay's addresses: the ground standing of kind 354, the touch plate's contact of kind 489, the
// rider's end and the empty entries.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/stage_overlays/enemy_frame.h"
#include "game/stage_overlays/shared_stage_objects.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION12_SHARED_ROUTINES(F, ALIAS)                   \
    ALIAS(velm_do_nothing, 0x8023D6D0, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023D6D8, 0x8)                        \
    ALIAS(velm_current_object_clear_and_destroy, 0x8023D78C, 0x38) \
    ALIAS(velm_do_nothing, 0x8023D818, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023D820, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023D8D0, 0x8)                        \
    ALIAS(velm_s6_8023E3AC, 0x8023DB4C, 0x94)                      \
    ALIAS(velm_do_nothing, 0x8023DD74, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023DD7C, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023E104, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023E10C, 0x8)                        \
    ALIAS(velm_s6_8023E7C8, 0x8023E4D8, 0x94)                      \
    ALIAS(velm_do_nothing, 0x8023E8B4, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023E8BC, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023EB10, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023EC58, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023EC60, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023F100, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023F43C, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023F444, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023F69C, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023F6A4, 0x8)

VELM_SECTION_FUNCTIONS(section12, VELM_SECTION12_SHARED_ROUTINES)
