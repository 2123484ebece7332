#pragma once
// Section 28's routines that built code names but that are not translated yet
// (game/pending_function.h): the battle's actors, bombs, camera moves, set-up and drawing, which
// the frame calls.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION28_PENDING(X)                                        \
    X(velm_s28_no_human_in_play, 0x801C378C, "Minigame of section 28")   \
    X(velm_s28_two_cpus_in_play, 0x801C37CC, "Minigame of section 28")   \
    X(velm_s28_flight_velocity, 0x801C4218, "Minigame of section 28")    \
    X(velm_s28_flight_move, 0x801C4300, "Minigame of section 28")        \
    X(velm_s28_off_platform, 0x801C4334, "Minigame of section 28")       \
    X(velm_s28_flight_landed, 0x801C449C, "Minigame of section 28")      \
    X(velm_s28_bomb_shadow_update, 0x801C46B4, "Minigame of section 28") \
    X(velm_s28_blast_spawn, 0x801C4940, "Minigame of section 28")        \
    X(velm_s28_blast_update, 0x801C4AF8, "Minigame of section 28")       \
    X(velm_s28_bomb_update, 0x801C4D74, "Minigame of section 28")        \
    X(velm_s28_cpu_wander_heading, 0x801C5554, "Minigame of section 28") \
    X(velm_s28_heading_to, 0x801C5A14, "Minigame of section 28")         \
    X(velm_s28_within_range, 0x801C5A44, "Minigame of section 28")       \
    X(velm_s28_throw_reach, 0x801C5A98, "Minigame of section 28")        \
    X(velm_s28_in_throw_band, 0x801C5AF8, "Minigame of section 28")      \
    X(velm_s28_cpu_pick_target, 0x801C5BC4, "Minigame of section 28")    \
    X(velm_s28_cpu_dodge, 0x801C5E88, "Minigame of section 28")          \
    X(velm_s28_cpu_think, 0x801C62D4, "Minigame of section 28")

VELM_PENDING_FUNCTIONS(section28, VELM_SECTION28_PENDING)
