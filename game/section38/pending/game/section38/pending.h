#pragma once
// Section 38's functions that built code names but that are not translated yet
// (game/pending_function.h): the creature's later states, the companions' states beyond the
// attached one, and the subordinate kinds other than the one-shot object and the diver. The routines section 38 shares keep section 34's names.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION38_PENDING(X)                                                                  \
    X(velm_s38_remaining_8021DCE8, 0x8021DCE8, "Stage overlays, main-creature overlays 34 and 38") \
    X(velm_s38_k455_solo, 0x8021DFD8, "Stage overlays, main-creature overlays 34 and 38")          \
    X(velm_s38_k455_shot_down, 0x8021E14C, "Stage overlays, main-creature overlays 34 and 38")     \
    X(velm_s38_k455_smolder, 0x8021E454, "Stage overlays, main-creature overlays 34 and 38")       \
    X(velm_s38_k456_return, 0x8021ED94, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s38_k456_solo, 0x8021F0B0, "Stage overlays, main-creature overlays 34 and 38")          \
    X(velm_s38_k456_shot_down, 0x8021F340, "Stage overlays, main-creature overlays 34 and 38")     \
    X(velm_s38_k456_smolder, 0x8021F630, "Stage overlays, main-creature overlays 34 and 38")       \
    X(velm_s34_k415_play, 0x80220068, "Stage overlays, main-creature overlays 34 and 38")          \
    X(velm_s38_k459_update, 0x802201BC, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s38_k460_update, 0x80220220, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s38_k462_fall, 0x8022036C, "Stage overlays, main-creature overlays 34 and 38")          \
    X(velm_s38_k462_update, 0x80220490, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k419_run, 0x80220544, "Stage overlays, main-creature overlays 34 and 38")           \
    X(velm_s38_k463_update, 0x80220630, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s38_k464_show, 0x80220694, "Stage overlays, main-creature overlays 34 and 38")          \
    X(velm_s34_k420_close, 0x802207A0, "Stage overlays, main-creature overlays 34 and 38")         \
    X(velm_s38_k464_update, 0x80220850, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k421_settle, 0x80220A40, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s38_k465_update, 0x80220AB0, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s38_k466_flight, 0x80220C74, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k422_burst, 0x80220DA4, "Stage overlays, main-creature overlays 34 and 38")         \
    X(velm_s38_k466_update, 0x80220DE8, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s38_k467_formation, 0x80220E4C, "Stage overlays, main-creature overlays 34 and 38")     \
    X(velm_s38_k467_delay, 0x80221258, "Stage overlays, main-creature overlays 34 and 38")         \
    X(velm_s38_k467_strike, 0x802212D8, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s38_k467_circle, 0x802216B0, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s38_k467_release, 0x802219A4, "Stage overlays, main-creature overlays 34 and 38")       \
    X(velm_s38_remaining_80221A1C, 0x80221A1C, "Stage overlays, main-creature overlays 34 and 38") \
    X(velm_s34_k424_flight, 0x80221B64, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s38_k468_update, 0x80221C54, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s38_k469_fade_in, 0x80221CB8, "Stage overlays, main-creature overlays 34 and 38")       \
    X(velm_s38_k469_fade_out, 0x80221DB4, "Stage overlays, main-creature overlays 34 and 38")      \
    X(velm_s38_k469_update, 0x80221E74, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s38_k470_update, 0x80221FD4, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s38_k471_update, 0x8022208C, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s38_remaining_80224D98, 0x80224D98, "Stage overlays, main-creature overlays 34 and 38") \
    X(velm_s38_remaining_80225900, 0x80225900, "Stage overlays, main-creature overlays 34 and 38") \
    X(velm_s38_remaining_802267AC, 0x802267AC, "Stage overlays, main-creature overlays 34 and 38") \
    X(velm_s38_k454_tremble, 0x802273F4, "Stage overlays, main-creature overlays 34 and 38")       \
    X(velm_s38_k454_defeat, 0x80227740, "Stage overlays, main-creature overlays 34 and 38")

VELM_PENDING_FUNCTIONS(section38, VELM_SECTION38_PENDING)
