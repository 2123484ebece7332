#pragma once
// Kind 352, the bomb: it falls, lies ten frames on the ground and bursts, or bursts at once on a
// touch, a wall or a defeating hit.

#include "game/function_table.h"
#include "game/stage_overlays/enemy_frame.h"

// The bomb's burst: effect B at scale 1.0, then the bomb destroyed.
inline constexpr guest_func velm_s30_k352_burst = velm_current_object_puff_and_destroy;

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION30_BOMB(F, ALIAS)            \
    F(velm_s30_k352_fall, 0x80220320, 0x1E4)     \
    ALIAS(velm_s30_k352_burst, 0x80220504, 0x40) \
    F(velm_s30_k352_update, 0x80220544, 0x54)

VELM_SECTION_FUNCTIONS(section30, VELM_SECTION30_BOMB)
