#pragma once
// The battle's standing objects, made once before the first tick: each player's actor with its
// player record, the actor's shadow, the portrait set and the life row's half icons; the arena
// and the camera's first view.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION28_SCENE_SETUP(F, ALIAS)       \
    F(velm_s28_arena_setup, 0x801C3C2C, 0x88)      \
    /* a0 player. */                               \
    F(velm_s28_life_icons_setup, 0x801C3CEC, 0x9C) \
    /* a0 player, a1 its player record. */         \
    F(velm_s28_mini_801C4F88, 0x801C4F88, 0x208)   \
    /* a0 player, a1 character. */                 \
    F(velm_s28_player_setup, 0x801C6818, 0x4D4)    \
    /* a0 player: the actor's shadow. */           \
    F(velm_s28_mini_801C7444, 0x801C7444, 0x12C)   \
    /* a0 camera number. */                        \
    F(velm_s28_camera_setup, 0x801C7D5C, 0x74)

VELM_SECTION_FUNCTIONS(section28, VELM_SECTION28_SCENE_SETUP)
