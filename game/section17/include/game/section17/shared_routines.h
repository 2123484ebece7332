#pragma once
// The routines section 17's kinds share with the world and the other stage overlays, at this
// overlay's addresses: the standard contact of kind 393, the item giver's idle state and the empty
// entries.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/section03/object_kinds.h"
#include "game/stage_overlays/enemy_frame.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION17_SHARED_ROUTINES(F, ALIAS)            \
    ALIAS(velm_do_nothing, 0x8023E31C, 0x8)                 \
    ALIAS(velm_do_nothing, 0x8023E324, 0x8)                 \
    ALIAS(velm_do_nothing, 0x8023E428, 0x8)                 \
    ALIAS(velm_do_nothing, 0x8023E430, 0x8)                 \
    ALIAS(velm_do_nothing, 0x8023ED4C, 0x8)                 \
    ALIAS(velm_do_nothing, 0x8023ED54, 0x8)                 \
    ALIAS(velm_do_nothing, 0x8023F1CC, 0x8)                 \
    ALIAS(velm_do_nothing, 0x8023F754, 0x8)                 \
    ALIAS(velm_do_nothing, 0x8023FA4C, 0x8)                 \
    ALIAS(velm_do_nothing, 0x8023FA54, 0x8)                 \
    ALIAS(velm_current_object_start_once, 0x8023FD40, 0x40) \
    ALIAS(velm_enemy_contact_standard, 0x802403D8, 0x64)    \
    ALIAS(velm_do_nothing, 0x8024043C, 0x8)

VELM_SECTION_FUNCTIONS(section17, VELM_SECTION17_SHARED_ROUTINES)
