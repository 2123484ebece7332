#pragma once
// The routines section 18's kinds share with the world and the other stage overlays, at this
// overlay's addresses: the idle state of every standing kind and the empty contact routines.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/section03/object_kinds.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION18_SHARED_ROUTINES(F, ALIAS)          \
    ALIAS(velm_current_object_start_once, 0x8022DB0C, 64) \
    ALIAS(velm_do_nothing, 0x8022E9A0, 8)                 \
    ALIAS(velm_current_object_start_once, 0x8022EF0C, 64) \
    ALIAS(velm_current_object_start_once, 0x8023014C, 64) \
    ALIAS(velm_do_nothing, 0x80230D54, 8)                 \
    ALIAS(velm_do_nothing, 0x80230F40, 8)                 \
    ALIAS(velm_current_object_start_once, 0x802313A0, 64) \
    ALIAS(velm_current_object_start_once, 0x80231ED8, 64) \
    ALIAS(velm_current_object_start_once, 0x8023247C, 64) \
    ALIAS(velm_current_object_start_once, 0x80232904, 64)

VELM_SECTION_FUNCTIONS(section18, VELM_SECTION18_SHARED_ROUTINES)
