#pragma once
// Section 33's functions that built code names but that are not translated yet
// (game/pending_function.h): the routines of its kinds 400, 402, 404 and 407 to 409.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION33_PENDING(X)                                                                            \
    X(velm_s33_companion_spawn, 0x8021EC8C, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")  \
    X(velm_s33_companion_idle, 0x8021ED24, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")   \
    X(velm_s33_companion_finish, 0x8021ED78, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39") \
    X(velm_s33_companion_update, 0x8021EDF0, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39") \
    X(velm_s33_shot_message, 0x8021F2C8, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")     \
    X(velm_s33_shot_fly, 0x8021F320, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")         \
    X(velm_s33_shot_update, 0x8021F464, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")      \
    X(velm_s33_impact_play, 0x8021FE30, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")      \
    X(velm_s33_impact_update, 0x8021FE94, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")    \
    X(velm_s33_fan_shot_fly, 0x802206B8, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")     \
    X(velm_s33_fan_shot_update, 0x802208D8, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")  \
    X(velm_s33_ending_play, 0x8022093C, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")      \
    X(velm_s33_ending_update, 0x80220A14, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")    \
    X(velm_s33_decoration_spawn, 0x80220A48, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39") \
    X(velm_s33_decoration_idle, 0x80220AD0, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")  \
    X(velm_s33_decoration_update, 0x80220B28, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")

VELM_PENDING_FUNCTIONS(section33, VELM_SECTION33_PENDING)
