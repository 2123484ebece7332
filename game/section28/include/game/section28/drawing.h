#pragma once
// The battle's drawing: the section's object draw with the minigame fog, the arena, the flying
// objects (a bomb's shadow at its height over the platforms or below them), the actors and their
// shadows, and the 2D overlay of portraits and life rows of half icons.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION28_DRAWING(F, ALIAS)                                                      \
    /* a0 object record, a1 pass (0 with the object's matrix, else at its anchor point). */   \
    F(velm_s28_draw_object, 0x801C3700, 0x8C)                                                 \
    /* a0 pass. */                                                                            \
    F(velm_s28_draw_arena, 0x801C3CBC, 0x30)                                                  \
    F(velm_s28_dl_icon_lost, 0x801C3E70, 0x2C)                                                \
    F(velm_s28_dl_icon_held, 0x801C3E9C, 0x2C)                                                \
    /* a0 alpha (its low byte). The world module carries the same routine as                \
       velm_dl_set_prim_white_alpha; host functions of two sections need names of their own. */ \
    F(velm_s28_dl_set_prim_white_alpha, 0x801C3EC8, 0x2C)                                     \
    /* a0 player. */                                                                          \
    F(velm_s28_draw_life_icons, 0x801C3EF4, 0x16C)                                            \
    /* a0 object record -> v0 the height a bomb's shadow is drawn at. */                      \
    F(velm_s28_shadow_draw_height, 0x801C4794, 0x1AC)                                         \
    /* a0 pass. */                                                                            \
    F(velm_s28_draw_flying_objects, 0x801C4EC8, 0xC0)                                         \
    F(velm_s28_draw_portraits, 0x801C5190, 0x150)                                             \
    /* a0 player, a1 pass. */                                                                 \
    F(velm_s28_draw_actor, 0x801C706C, 0x70)                                                  \
    /* a0 player, a1 pass. */                                                                 \
    F(velm_s28_draw_actor_shadow, 0x801C75EC, 0x50)

VELM_SECTION_FUNCTIONS(section28, VELM_SECTION28_DRAWING)
