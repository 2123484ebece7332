#pragma once
// Section 37's functions that built code names but that are not translated yet
// (game/pending_function.h): the creature's alternate-body state and the routines of its kinds 448
// to 450.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION37_PENDING(X)                                                                              \
    X(velm_s37_missile_live, 0x8021D778, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")       \
    X(velm_s37_missile_update, 0x8021DA94, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")     \
    X(velm_s37_growth_grow, 0x8021DAF8, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")        \
    X(velm_s37_growth_wither, 0x8021DC28, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")      \
    X(velm_s37_growth_update, 0x8021DD18, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")      \
    X(velm_s37_back_effect_play, 0x8021DF40, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")   \
    X(velm_s37_back_effect_update, 0x8021E100, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39") \
    X(velm_s37_remaining_8022019C, 0x8022019C, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")

VELM_PENDING_FUNCTIONS(section37, VELM_SECTION37_PENDING)
