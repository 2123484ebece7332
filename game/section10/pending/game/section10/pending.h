#pragma once
// Section 10's kind routines that are not translated yet (game/pending_function.h): the kind table
// names them by these addresses until their code moves into a job table.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION10_PENDING(X)                                \
    X(velm_s10_kind312_spawn, 0x8021D6D0, "stage overlays")      \
    X(velm_s10_kind312_contact, 0x8021D7DC, "stage overlays")    \
    X(velm_s10_kind312_wait, 0x8021D8A8, "stage overlays")       \
    X(velm_s10_kind312_move, 0x8021D9F4, "stage overlays")       \
    X(velm_s10_cave_8021E064, 0x8021E064, "stage overlays")      \
    X(velm_s10_kind312_spin_out, 0x8021E568, "stage overlays")   \
    X(velm_s10_kind312_behaviour, 0x8021E620, "stage overlays")  \
    X(velm_s10_kind313_wait, 0x8021E6C8, "stage overlays")       \
    X(velm_s10_kind313_grow, 0x8021E6D8, "stage overlays")       \
    X(velm_s10_kind313_shrink_out, 0x8021E7A4, "stage overlays") \
    X(velm_s10_kind313_behaviour, 0x8021E850, "stage overlays")  \
    X(velm_s10_kind314_spawn, 0x8021E8D0, "stage overlays")      \
    X(velm_s10_kind314_wait, 0x8021E9E0, "stage overlays")       \
    X(velm_s10_kind314_move, 0x8021EAD0, "stage overlays")       \
    X(velm_s10_cave_8021EF04, 0x8021EF04, "stage overlays")      \
    X(velm_s10_kind314_spin_out, 0x8021F2E4, "stage overlays")   \
    X(velm_s10_kind314_behaviour, 0x8021F39C, "stage overlays")  \
    X(velm_s10_kind315_fly, 0x8021F508, "stage overlays")        \
    X(velm_s10_kind315_behaviour, 0x8021F804, "stage overlays")

VELM_PENDING_FUNCTIONS(section10, VELM_SECTION10_PENDING)
