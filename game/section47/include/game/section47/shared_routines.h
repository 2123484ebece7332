#pragma once
// The routines section 47's kinds share with the other stage overlays, at this overlay's
// addresses: the weaving mover's standard contact and its end, and the empty entries.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/section03/object_update.h"
#include "game/stage_overlays/enemy_frame.h"
#include "game/stage_overlays/routine_names.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION47_SHARED_ROUTINES(F, ALIAS)                   \
    ALIAS(velm_do_nothing, 0x8023E018, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023E4B8, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023E6F8, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023E964, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023EBD0, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023EF14, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023F260, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8023F350, 0x8)                        \
    ALIAS(velm_enemy_contact_standard, 0x8023F358, 0x68)           \
    ALIAS(velm_current_object_destroy_with_drop, 0x8023F5C0, 0x24) \
    ALIAS(velm_do_nothing, 0x8023F800, 0x8)

VELM_SECTION_FUNCTIONS(section47, VELM_SECTION47_SHARED_ROUTINES)
