#pragma once
// Section 31's functions that built code names but that are not translated yet
// (game/pending_function.h): the jumping glider.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION31_PENDING(X)                                                           \
    X(velm_s31_k282_message, 0x80222564, "Stage overlays, further slot-A enemy sets")       \
    X(velm_s31_k282_look_around, 0x80222608, "Stage overlays, further slot-A enemy sets")   \
    X(velm_s31_k282_walk, 0x8022288C, "Stage overlays, further slot-A enemy sets")          \
    X(velm_s31_remaining_80222A7C, 0x80222A7C, "Stage overlays, further slot-A enemy sets") \
    X(velm_s31_k282_recoil, 0x80223218, "Stage overlays, further slot-A enemy sets")        \
    X(velm_s31_k282_knockback, 0x80223480, "Stage overlays, further slot-A enemy sets")     \
    X(velm_s31_k282_fly_death, 0x802235D0, "Stage overlays, further slot-A enemy sets")     \
    X(velm_s31_remaining_802236D0, 0x802236D0, "Stage overlays, further slot-A enemy sets")

VELM_PENDING_FUNCTIONS(section31, VELM_SECTION31_PENDING)
