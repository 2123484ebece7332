#pragma once
// Section 32's functions that built code names but that are not translated yet
// (game/pending_function.h): the behaviour, state and contact routines of its kinds.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION32_PENDING(X)                                                    \
    X(velm_s32_k285_follow, 0x802214B8, "Stage overlays, further slot-A enemy sets") \
    X(velm_s32_k285_update, 0x80221740, "Stage overlays, further slot-A enemy sets") \
    X(velm_s32_k286_follow, 0x802217E8, "Stage overlays, further slot-A enemy sets") \
    X(velm_s32_k286_update, 0x802218BC, "Stage overlays, further slot-A enemy sets") \
    X(velm_s32_k294_update, 0x80222AB4, "Stage overlays, further slot-A enemy sets") \
    X(velm_s32_k296_update, 0x80222B68, "Stage overlays, further slot-A enemy sets")

VELM_PENDING_FUNCTIONS(section32, VELM_SECTION32_PENDING)
