#pragma once
// Section 12's functions that built code names but that are not translated yet
// (game/pending_function.h): the trigger-driven objects.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION12_PENDING(X)                     \
    X(velm_s12_8023F228, 0x8023F228, "stage objects") \
    X(velm_s12_8023F44C, 0x8023F44C, "stage objects") \
    X(velm_s12_8023F61C, 0x8023F61C, "stage objects")

VELM_PENDING_FUNCTIONS(section12, VELM_SECTION12_PENDING)
