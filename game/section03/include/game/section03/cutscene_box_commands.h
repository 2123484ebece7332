#pragma once
// The cutscene commands on the common overlay's window boxes and text slots: show, move, open,
// close and clear a box, open and clear a text slot. The box commands look at the box's active
// halfword first, so a script can repeat them safely.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CUTSCENE_BOX_COMMANDS(F, ALIAS) \
    /* a0 the executing track, for every command. */   \
    F(velm_cutscene_cmd_box_show, 0x801E380C, 0xAC)    \
    F(velm_cutscene_cmd_box_move, 0x801E38B8, 0xD0)    \
    F(velm_cutscene_cmd_box_clear, 0x801E3988, 0x28)   \
    F(velm_cutscene_cmd_box_open, 0x801E39B0, 0xEC)    \
    F(velm_cutscene_cmd_box_close, 0x801E3A9C, 0x80)   \
    F(velm_cutscene_cmd_text_open, 0x801E3B1C, 0xCC)   \
    F(velm_cutscene_cmd_text_clear, 0x801E3BE8, 0x28)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CUTSCENE_BOX_COMMANDS)
