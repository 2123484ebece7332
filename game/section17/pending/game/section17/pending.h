#pragma once
// Section 17's functions that built code names but that are not translated yet
// (game/pending_function.h): the stage objects.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION17_PENDING(X)                     \
    X(velm_s17_8023F67C, 0x8023F67C, "stage objects") \
    X(velm_s17_8023F75C, 0x8023F75C, "stage objects") \
    X(velm_s17_8023F854, 0x8023F854, "stage objects") \
    X(velm_s17_8023F8CC, 0x8023F8CC, "stage objects") \
    X(velm_s17_8023F93C, 0x8023F93C, "stage objects") \
    X(velm_s17_8023F9BC, 0x8023F9BC, "stage objects") \
    X(velm_s17_8023FA5C, 0x8023FA5C, "stage objects") \
    X(velm_s17_8023FB30, 0x8023FB30, "stage objects") \
    X(velm_s17_8023FB84, 0x8023FB84, "stage objects") \
    X(velm_s17_8023FCA0, 0x8023FCA0, "stage objects") \
    X(velm_s17_8023FD80, 0x8023FD80, "stage objects") \
    X(velm_s17_8023FDC0, 0x8023FDC0, "stage objects") \
    X(velm_s17_8023FF44, 0x8023FF44, "stage objects") \
    X(velm_s17_802401A0, 0x802401A0, "stage objects") \
    X(velm_s17_802402E8, 0x802402E8, "stage objects") \
    X(velm_s17_80240444, 0x80240444, "stage objects") \
    X(velm_s17_8024046C, 0x8024046C, "stage objects") \
    X(velm_s17_802404C0, 0x802404C0, "stage objects")

VELM_PENDING_FUNCTIONS(section17, VELM_SECTION17_PENDING)
