#pragma once
// The computer players: each picks the free panel of the highest value, steps its cursor toward
// it every 40 frames (20 with the option word set), and throws when the panel under its resting
// cursor is worth it.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION29_COMPUTER(F, ALIAS)                                    \
    /* a0 player record R, a1 panel record -> v0 1 when worth a throw. */    \
    F(velm_s29_cpu_panel_ok, 0x801C3904, 0xA0)                               \
    /* a0 panel c -> v0 1 when some computer player has it as its target. */ \
    F(velm_s29_cpu_panel_taken, 0x801C39A4, 0x70)                            \
    /* a0 player record R: its target panel and target level. */             \
    F(velm_s29_cpu_pick_target, 0x801C3A14, 0x160)                           \
    /* a0 target panel t, a1 current panel k -> v0 direction code. */        \
    F(velm_s29_cpu_direction, 0x801C3B74, 0xD4)                              \
    /* a0 player p -> v0 1 when its cursor makes no move. */                 \
    F(velm_s29_cursor_at_rest, 0x801C4538, 0x28)                             \
    /* a0 player p, a1 the panel k under its cursor. */                      \
    F(velm_s29_mini_801C4560, 0x801C4560, 0x248)

VELM_SECTION_FUNCTIONS(section29, VELM_SECTION29_COMPUTER)
