#pragma once
// The routines section 44's kinds share with the world and with section 18, at this overlay's
// addresses: the standing state of five kinds, the one empty routine, and section 18's rest, which
// the circle pacers take with its next state 1.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/section03/object_kinds.h"
#include "game/stage_overlays/character_talk.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION44_SHARED_ROUTINES(F, ALIAS)          \
    ALIAS(velm_current_object_start_once, 0x8022E4B8, 64) \
    ALIAS(velm_current_object_start_once, 0x8022EFDC, 64) \
    ALIAS(velm_do_nothing, 0x8022F918, 8)                 \
    ALIAS(velm_current_object_start_once, 0x80230080, 64) \
    ALIAS(velm_current_object_start_once, 0x80230F24, 64) \
    ALIAS(velm_s18_802307D4, 0x80231D64, 224)             \
    ALIAS(velm_current_object_start_once, 0x802323C8, 64)

VELM_SECTION_FUNCTIONS(section44, VELM_SECTION44_SHARED_ROUTINES)
