#pragma once
// The routines section 9's kinds share with the world and the other stage overlays, at this
// overlay's addresses: the empty entries and the examinable object's idle state.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/section03/object_kinds.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION09_SHARED_ROUTINES(F, ALIAS) \
    ALIAS(velm_do_nothing, 0x8023D750, 0x8)      \
    ALIAS(velm_do_nothing, 0x8023D758, 0x8)      \
    ALIAS(velm_do_nothing, 0x8023D760, 0x8)      \
    ALIAS(velm_do_nothing, 0x8023D83C, 0x8)      \
    ALIAS(velm_do_nothing, 0x8023D84C, 0x8)      \
    ALIAS(velm_do_nothing, 0x8023D93C, 0x8)      \
    ALIAS(velm_do_nothing, 0x8023DB0C, 0x8)      \
    ALIAS(velm_do_nothing, 0x8023DC70, 0x8)      \
    ALIAS(velm_current_object_start_once, 0x8023DDC8, 0x40)

VELM_SECTION_FUNCTIONS(section09, VELM_SECTION09_SHARED_ROUTINES)
