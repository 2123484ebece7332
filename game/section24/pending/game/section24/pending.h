#pragma once
// Section 24's functions that built code names but that are not translated yet
// (game/pending_function.h): the bursts' step and the draws of the impact and hit effects.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION24_PENDING(X)                                                 \
    X(velm_s24_burst_step, 0x801C42C0, "minigames of sections 23 and 24")         \
    X(velm_s24_draw_impact_effect, 0x801C4730, "minigames of sections 23 and 24") \
    X(velm_s24_draw_hit_effect, 0x801C5820, "minigames of sections 23 and 24")

VELM_PENDING_FUNCTIONS(section24, VELM_SECTION24_PENDING)
// As the actor's side of the game names them: by the slots they run over and the flags they test.
VELM_PENDING_NAME_ALIAS(section24, velm_s24_update_objects_90, velm_s24_burst_step)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_draw_object_flagged_a, velm_s24_draw_impact_effect)
VELM_PENDING_NAME_ALIAS(section24, velm_s24_draw_object_flagged_b, velm_s24_draw_hit_effect)
