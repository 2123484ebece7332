#pragma once
// Section 7's kind routines that are not translated yet (game/pending_function.h): the kind table
// names them by these addresses until their code moves into a job table.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION07_PENDING(X)                            \
    X(velm_s7_kind390_spawn, 0x8022271C, "stage overlays")   \
    X(velm_s7_kind390_contact, 0x80222818, "stage overlays") \
    X(velm_s7_kind390_behaviour, 0x80223744, "stage overlays")

VELM_PENDING_FUNCTIONS(section07, VELM_SECTION07_PENDING)
