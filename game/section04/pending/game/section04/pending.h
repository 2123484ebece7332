#pragma once
// Section 4's kind routines that are not translated yet (game/pending_function.h): the kind table
// names them by these addresses until their code moves into a job table.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION04_PENDING(X)                                  \
    X(velm_s4_kind266_spawn, 0x8021F0F4, "stage overlays")         \
    X(velm_s4_kind266_watch, 0x8021F234, "stage overlays")         \
    X(velm_s4_kind266_hop, 0x8021F47C, "stage overlays")           \
    X(velm_s4_kind266_knocked_away, 0x8021F8F4, "stage overlays")  \
    X(velm_s4_kind266_behaviour, 0x8021FAE4, "stage overlays")     \
    X(velm_s4_kind267_spawn, 0x8021FB64, "stage overlays")         \
    X(velm_s4_kind267_watch, 0x8021FC60, "stage overlays")         \
    X(velm_s4_kind267_hop, 0x8021FEAC, "stage overlays")           \
    X(velm_s4_kind267_throw, 0x8022036C, "stage overlays")         \
    X(velm_s4_kind267_knocked_away, 0x80220618, "stage overlays")  \
    X(velm_s4_kind267_behaviour, 0x80220830, "stage overlays")     \
    X(velm_s4_kind268_carried, 0x80220948, "stage overlays")       \
    X(velm_s4_kind268_behaviour, 0x80220CD0, "stage overlays")     \

VELM_PENDING_FUNCTIONS(section04, VELM_SECTION04_PENDING)
