#pragma once
// Section 11's functions that built code names but that are not translated yet
// (game/pending_function.h): the splitting-creature family, kinds 308 to 310.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION11_PENDING(X)                                                  \
    X(velm_s11_kind308_spawn, 0x8022EB04, "stage overlays, slot-B enemy sets")     \
    X(velm_s11_kind308_contact, 0x8022EC2C, "stage overlays, slot-B enemy sets")   \
    X(velm_s11_kind308_state1, 0x8022ED80, "stage overlays, slot-B enemy sets")    \
    X(velm_s11_kind308_state2, 0x8022EE9C, "stage overlays, slot-B enemy sets")    \
    X(velm_s11_kind308_state3, 0x8022F28C, "stage overlays, slot-B enemy sets")    \
    X(velm_s11_kind308_state10, 0x8022F460, "stage overlays, slot-B enemy sets")   \
    X(velm_s11_kind308_behaviour, 0x8022F598, "stage overlays, slot-B enemy sets") \
    X(velm_s11_kind309_contact, 0x8022F75C, "stage overlays, slot-B enemy sets")   \
    X(velm_s11_kind309_state4, 0x8022F8B8, "stage overlays, slot-B enemy sets")    \
    X(velm_s11_kind309_behaviour, 0x8022FB84, "stage overlays, slot-B enemy sets") \
    X(velm_s11_kind310_spawn, 0x8022FD04, "stage overlays, slot-B enemy sets")     \
    X(velm_s11_kind310_state1, 0x8022FE6C, "stage overlays, slot-B enemy sets")    \
    X(velm_s11_kind310_state3, 0x8023013C, "stage overlays, slot-B enemy sets")    \
    X(velm_s11_kind310_state10, 0x8023025C, "stage overlays, slot-B enemy sets")   \
    X(velm_s11_kind310_behaviour, 0x80230310, "stage overlays, slot-B enemy sets")

VELM_PENDING_FUNCTIONS(section11, VELM_SECTION11_PENDING)
