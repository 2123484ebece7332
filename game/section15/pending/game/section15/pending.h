#pragma once
// Section 15's kind routines that are not translated yet (game/pending_function.h): the kind table
// names them by these addresses until their code moves into a job table.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION15_PENDING(X)                               \
    X(velm_s15_kind337_contact, 0x80221C6C, "stage overlays")   \
    X(velm_s15_kind337_behaviour, 0x80222AA0, "stage overlays") \
    X(velm_s15_kind338_behaviour, 0x80222C74, "stage overlays") \
    X(velm_s15_kind339_spawn, 0x80222CC8, "stage overlays")     \
    X(velm_s15_kind339_behaviour, 0x802234D0, "stage overlays") \
    X(velm_s15_kind340_behaviour, 0x802239C0, "stage overlays")

VELM_PENDING_FUNCTIONS(section15, VELM_SECTION15_PENDING)
