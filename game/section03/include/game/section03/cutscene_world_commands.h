#pragma once
// The cutscene commands that reach into the world module: the letterbox, an event flag, leaving
// the world or changing area or room, the room backdrop, the room fog, and the screen's white
// fade or box wipe. Each completes at once.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CUTSCENE_WORLD_COMMANDS(F, ALIAS) \
    /* a0 the executing track, for every command. */     \
    F(velm_cutscene_cmd_letterbox, 0x801DDAD0, 0x28)     \
    F(velm_cutscene_cmd_flag_set, 0x801DDAF8, 0x28)      \
    F(velm_cutscene_cmd_area_change, 0x801DDB20, 0x84)   \
    F(velm_cutscene_cmd_room_change, 0x801DDBA4, 0x44)   \
    F(velm_cutscene_cmd_backdrop, 0x801DDBE8, 0x38)      \
    F(velm_cutscene_cmd_fog, 0x801DDC20, 0x7C)           \
    F(velm_cutscene_cmd_screen_transition, 0x801DDC9C, 0xD4)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CUTSCENE_WORLD_COMMANDS)
