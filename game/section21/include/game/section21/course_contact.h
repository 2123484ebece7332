#pragma once
// The race's per-tick contact with its course: the body kept on the ground and tilted to it with
// the surface under it noted, the checkpoint zones a racer moves through, and each view's camera
// chosen by the phase.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION21_COURSE_CONTACT(F, ALIAS)                                                       \
    /* a0 view v. */                                                                                  \
    F(velm_s21_mini_801C5B64, 0x801C5B64, 0xD0)                                                       \
    /* a0 player n (0..3), a1 the body. */                                                            \
    F(velm_s21_player_follow_ground, 0x801C77F4, 0x108)                                               \
    /* a0 player record, a1 the body; v0 0 back or skipped, 1 forward, 2 across the lap line, 3 in */ \
    /* the same zone. */                                                                              \
    F(velm_s21_checkpoint_zone_step, 0x801C78FC, 0x300)

VELM_SECTION_FUNCTIONS(section21, VELM_SECTION21_COURSE_CONTACT)
