#pragma once
// Section 34's functions that built code names but that are not translated yet
// (game/pending_function.h): the creature's later states, the companions' states beyond the
// attached one, and the satellites.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION34_PENDING(X)                                                                  \
    X(velm_s34_remaining_8021DDC8, 0x8021DDC8, "Stage overlays, main-creature overlays 34 and 38") \
    X(velm_s34_k411_solo, 0x8021E0B4, "Stage overlays, main-creature overlays 34 and 38")          \
    X(velm_s34_k412_return, 0x8021F290, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k412_solo, 0x8021F5A8, "Stage overlays, main-creature overlays 34 and 38")          \
    X(velm_s34_k423_swoop, 0x80221344, "Stage overlays, main-creature overlays 34 and 38")         \
    X(velm_s34_k423_wait_turn, 0x802214F0, "Stage overlays, main-creature overlays 34 and 38")     \
    X(velm_s34_k423_strike, 0x8022167C, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k423_regroup, 0x80221A44, "Stage overlays, main-creature overlays 34 and 38")       \
    X(velm_s34_k423_circle, 0x80221CDC, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_remaining_80221FE4, 0x80221FE4, "Stage overlays, main-creature overlays 34 and 38") \
    X(velm_s34_remaining_802257E0, 0x802257E0, "Stage overlays, main-creature overlays 34 and 38") \
    X(velm_s34_remaining_80226254, 0x80226254, "Stage overlays, main-creature overlays 34 and 38") \
    X(velm_s34_remaining_802270A4, 0x802270A4, "Stage overlays, main-creature overlays 34 and 38")

VELM_PENDING_FUNCTIONS(section34, VELM_SECTION34_PENDING)
