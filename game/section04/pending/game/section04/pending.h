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
    X(velm_s4_kind297_spawn, 0x80220D24, "stage overlays")         \
    X(velm_s4_kind297_contact, 0x80220DD8, "stage overlays")       \
    X(velm_s4_kind297_idle, 0x80220E88, "stage overlays")          \
    X(velm_s4_kind297_approach, 0x80221028, "stage overlays")      \
    X(velm_s4_kind297_attack, 0x8022121C, "stage overlays")        \
    X(velm_s4_kind297_defeated_spin, 0x802215C8, "stage overlays") \
    X(velm_s4_kind297_knocked_away, 0x802216B4, "stage overlays")  \
    X(velm_s4_demo_80221898, 0x80221898, "stage overlays")         \
    X(velm_s4_kind298_spawn, 0x80221A20, "stage overlays")         \
    /* Kind 297's contact routine again, at kind 298's address. */ \
    X(velm_s4_kind298_contact, 0x80221AD4, "stage overlays")       \
    X(velm_s4_kind298_idle, 0x80221B84, "stage overlays")          \
    X(velm_s4_kind298_hop, 0x80221C80, "stage overlays")           \
    X(velm_s4_kind298_attack, 0x80221DE0, "stage overlays")        \
    X(velm_s4_kind298_defeated_spin, 0x80222114, "stage overlays") \
    X(velm_s4_kind298_knocked_away, 0x80222200, "stage overlays")  \
    X(velm_s4_demo_802223E4, 0x802223E4, "stage overlays")         \
    X(velm_s4_kind299_flight, 0x802224F0, "stage overlays")        \
    X(velm_s4_kind299_behaviour, 0x80222A74, "stage overlays")     \

VELM_PENDING_FUNCTIONS(section04, VELM_SECTION04_PENDING)
