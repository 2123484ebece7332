#pragma once
// The blasts' hits on the actors, tested once per tick before the actors move: a hit knocks the
// actor back away from the blast, costs a hit point and may knock it out.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION28_BLAST_HITS(F, ALIAS)                                \
    /* a0 object record -> v0 1 for a live harmful blast. */               \
    F(velm_s28_is_harmful_object, 0x801C70DC, 0x3C)                        \
    /* a0 object record -> v0 1 for a live actor that can be hit. */       \
    F(velm_s28_is_vulnerable_actor, 0x801C7118, 0x24)                      \
    /* a0 blast, a1 actor, a2 player -> v0 1 when the blast reaches it. */ \
    F(velm_s28_hit_test, 0x801C713C, 0x1C8)                                \
    F(velm_s28_hit_pass, 0x801C7304, 0xBC)

VELM_SECTION_FUNCTIONS(section28, VELM_SECTION28_BLAST_HITS)
