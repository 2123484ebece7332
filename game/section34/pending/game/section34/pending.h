#pragma once
// Section 34's functions that built code names but that are not translated yet
// (game/pending_function.h): the creature's later states, the companions' states beyond the
// attached one, and the subordinate kinds other than the one-shot object and the diver.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION34_PENDING(X)                                                                  \
    X(velm_s34_remaining_8021DDC8, 0x8021DDC8, "Stage overlays, main-creature overlays 34 and 38") \
    X(velm_s34_k411_solo, 0x8021E0B4, "Stage overlays, main-creature overlays 34 and 38")          \
    X(velm_s34_k411_shot_down, 0x8021E228, "Stage overlays, main-creature overlays 34 and 38")     \
    X(velm_s34_k411_smolder, 0x8021E530, "Stage overlays, main-creature overlays 34 and 38")       \
    X(velm_s34_k412_return, 0x8021F290, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k412_solo, 0x8021F5A8, "Stage overlays, main-creature overlays 34 and 38")          \
    X(velm_s34_k412_shot_down, 0x8021F838, "Stage overlays, main-creature overlays 34 and 38")     \
    X(velm_s34_k412_smolder, 0x8021FB28, "Stage overlays, main-creature overlays 34 and 38")       \
    X(velm_s34_k415_play, 0x80220560, "Stage overlays, main-creature overlays 34 and 38")          \
    X(velm_s34_k415_update, 0x802206B4, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k416_update, 0x80220718, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k418_fall, 0x80220864, "Stage overlays, main-creature overlays 34 and 38")          \
    X(velm_s34_k418_update, 0x80220988, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k419_run, 0x80220A3C, "Stage overlays, main-creature overlays 34 and 38")           \
    X(velm_s34_k419_update, 0x80220B28, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k420_show, 0x80220B8C, "Stage overlays, main-creature overlays 34 and 38")          \
    X(velm_s34_k420_close, 0x80220C98, "Stage overlays, main-creature overlays 34 and 38")         \
    X(velm_s34_k420_update, 0x80220D48, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k421_settle, 0x80220F38, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k421_update, 0x80220FA8, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k422_flight, 0x8022116C, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k422_burst, 0x8022129C, "Stage overlays, main-creature overlays 34 and 38")         \
    X(velm_s34_k422_update, 0x802212E0, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k423_swoop, 0x80221344, "Stage overlays, main-creature overlays 34 and 38")         \
    X(velm_s34_k423_wait_turn, 0x802214F0, "Stage overlays, main-creature overlays 34 and 38")     \
    X(velm_s34_k423_strike, 0x8022167C, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k423_regroup, 0x80221A44, "Stage overlays, main-creature overlays 34 and 38")       \
    X(velm_s34_k423_circle, 0x80221CDC, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_remaining_80221FE4, 0x80221FE4, "Stage overlays, main-creature overlays 34 and 38") \
    X(velm_s34_k424_flight, 0x8022214C, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k424_update, 0x8022223C, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k425_fade_in, 0x802222A0, "Stage overlays, main-creature overlays 34 and 38")       \
    X(velm_s34_k425_fade_out, 0x8022239C, "Stage overlays, main-creature overlays 34 and 38")      \
    X(velm_s34_k425_update, 0x8022245C, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k426_update, 0x802225BC, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_k427_update, 0x80222674, "Stage overlays, main-creature overlays 34 and 38")        \
    X(velm_s34_remaining_802257E0, 0x802257E0, "Stage overlays, main-creature overlays 34 and 38") \
    X(velm_s34_remaining_80226254, 0x80226254, "Stage overlays, main-creature overlays 34 and 38") \
    X(velm_s34_remaining_802270A4, 0x802270A4, "Stage overlays, main-creature overlays 34 and 38") \
    X(velm_s34_k410_tremble, 0x80227CEC, "Stage overlays, main-creature overlays 34 and 38")       \
    X(velm_s34_k410_defeat, 0x8022803C, "Stage overlays, main-creature overlays 34 and 38")

VELM_PENDING_FUNCTIONS(section34, VELM_SECTION34_PENDING)
