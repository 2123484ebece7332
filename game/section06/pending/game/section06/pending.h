#pragma once
// Section 6's functions that built code names but that are not translated yet
// (game/pending_function.h): the turning wheel, the flag-59 machine and the flag-60 objects.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION06_PENDING(X)                    \
    X(velm_s6_8023EADC, 0x8023EADC, "stage objects") \
    X(velm_s6_8023EBE8, 0x8023EBE8, "stage objects") \
    X(velm_s6_8023ECA0, 0x8023ECA0, "stage objects") \
    X(velm_s6_8023ECD8, 0x8023ECD8, "stage objects") \
    X(velm_s6_8023ED3C, 0x8023ED3C, "stage objects") \
    X(velm_s6_8023EED8, 0x8023EED8, "stage objects") \
    X(velm_s6_8023EFB0, 0x8023EFB0, "stage objects") \
    X(velm_s6_8023F050, 0x8023F050, "stage objects") \
    X(velm_s6_8023F138, 0x8023F138, "stage objects") \
    X(velm_s6_8023F18C, 0x8023F18C, "stage objects") \
    X(velm_s6_8023F214, 0x8023F214, "stage objects") \
    X(velm_s6_8023F21C, 0x8023F21C, "stage objects") \
    X(velm_s6_8023F324, 0x8023F324, "stage objects") \
    X(velm_s6_8023F3D0, 0x8023F3D0, "stage objects") \
    X(velm_s6_8023F3D8, 0x8023F3D8, "stage objects") \
    X(velm_s6_8023F490, 0x8023F490, "stage objects") \
    X(velm_s6_8023F59C, 0x8023F59C, "stage objects")

VELM_PENDING_FUNCTIONS(section06, VELM_SECTION06_PENDING)
