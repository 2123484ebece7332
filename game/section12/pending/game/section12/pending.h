#pragma once
// Section 12's functions that built code names but that are not translated yet
// (game/pending_function.h): the plates, risers, slider, switches and trigger-driven objects.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION12_PENDING(X)                     \
    X(velm_s12_8023DCB0, 0x8023DCB0, "stage objects") \
    X(velm_s12_8023DD84, 0x8023DD84, "stage objects") \
    X(velm_s12_8023DE40, 0x8023DE40, "stage objects") \
    X(velm_s12_8023DF60, 0x8023DF60, "stage objects") \
    X(velm_s12_8023E040, 0x8023E040, "stage objects") \
    X(velm_s12_8023E114, 0x8023E114, "stage objects") \
    X(velm_s12_8023E1D0, 0x8023E1D0, "stage objects") \
    X(velm_s12_8023E330, 0x8023E330, "stage objects") \
    X(velm_s12_8023E410, 0x8023E410, "stage objects") \
    X(velm_s12_8023E56C, 0x8023E56C, "stage objects") \
    X(velm_s12_8023E60C, 0x8023E60C, "stage objects") \
    X(velm_s12_8023E704, 0x8023E704, "stage objects") \
    X(velm_s12_8023E798, 0x8023E798, "stage objects") \
    X(velm_s12_8023E824, 0x8023E824, "stage objects") \
    X(velm_s12_8023E8C4, 0x8023E8C4, "stage objects") \
    X(velm_s12_8023E9A8, 0x8023E9A8, "stage objects") \
    X(velm_s12_8023EA5C, 0x8023EA5C, "stage objects") \
    X(velm_s12_8023EB18, 0x8023EB18, "stage objects") \
    X(velm_s12_8023EB7C, 0x8023EB7C, "stage objects") \
    X(velm_s12_8023EC68, 0x8023EC68, "stage objects") \
    X(velm_s12_8023EDA4, 0x8023EDA4, "stage objects") \
    X(velm_s12_8023EE58, 0x8023EE58, "stage objects") \
    X(velm_s12_8023EF40, 0x8023EF40, "stage objects") \
    X(velm_s12_8023F028, 0x8023F028, "stage objects") \
    X(velm_s12_8023F108, 0x8023F108, "stage objects") \
    X(velm_s12_8023F1C8, 0x8023F1C8, "stage objects") \
    X(velm_s12_8023F228, 0x8023F228, "stage objects") \
    X(velm_s12_8023F44C, 0x8023F44C, "stage objects") \
    X(velm_s12_8023F61C, 0x8023F61C, "stage objects") \
    X(velm_s12_8023F6AC, 0x8023F6AC, "stage objects")

VELM_PENDING_FUNCTIONS(section12, VELM_SECTION12_PENDING)
