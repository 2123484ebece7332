#pragma once
// Section 0's functions that built code names but that are not translated yet
// (game/pending_function.h): a caller in any section names one by game::section00::fn::<name>.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION00_PENDING(X)                 \
    X(velm_s0_8003C06C, 0x8003C06C, "game modes") \
    X(velm_s0_8003EB28, 0x8003EB28, "game modes") \
    X(velm_s0_8003EF40, 0x8003EF40, "game modes") \
    X(velm_s0_8003F22C, 0x8003F22C, "game modes") \
    X(velm_s0_8003F824, 0x8003F824, "game modes")

VELM_PENDING_FUNCTIONS(section00, VELM_SECTION00_PENDING)
