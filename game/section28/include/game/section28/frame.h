#pragma once
// The battle's frame outside the recorded update: the mode's entry, which sets up the scene and
// installs the update and draw processes, the set-up list behind its two stubs, and the draw
// process, which builds each frame from the state the update leaves.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION28_FRAME(F, ALIAS)                \
    F(velm_s28_setup_list, 0x801C7DD0, 0xEC)          \
    /* Two copies of one routine: the set-up list. */ \
    F(velm_s28_setup_stub, 0x801C7EBC, 0x1C)          \
    ALIAS(velm_s28_setup_stub, 0x801C7ED8, 0x1C)      \
    F(velm_s28_draw_process, 0x801C8270, 0x13C)       \
    F(velm_s28_entry, 0x801C83AC, 0x144)

VELM_SECTION_FUNCTIONS(section28, VELM_SECTION28_FRAME)
