#pragma once
// Section 8's walking townsfolk when nobody talks to them: the wait of state 1 (40 frames, then the
// turning animation), the walk of state 2 to an end of the character's stretch (around its home or
// between two fixed ends), and the resting pose of state 100 beside a companion of kind 6.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). The resting
// routine of kinds 13, 14, 15 and 22 is one routine at four addresses, that of kinds 16 and 20 one
// at two.
#define VELM_SECTION08_TOWNSFOLK_WALKS(F, ALIAS)                       \
    /* The waits (state 1) of kinds 13, 14, 15, 16, 17, 20, 21, 22. */ \
    F(velm_s8_8022DE70, 0x8022DE70, 224)                               \
    F(velm_s8_8022E7D0, 0x8022E7D0, 224)                               \
    F(velm_s8_8022F0A0, 0x8022F0A0, 224)                               \
    F(velm_s8_8022F988, 0x8022F988, 224)                               \
    F(velm_s8_8023026C, 0x8023026C, 224)                               \
    F(velm_s8_80231270, 0x80231270, 224)                               \
    F(velm_s8_80231B1C, 0x80231B1C, 224)                               \
    F(velm_s8_80232654, 0x80232654, 224)                               \
    /* The walks (state 2) of the same kinds. */                       \
    F(velm_s8_8022DF50, 0x8022DF50, 344)                               \
    F(velm_s8_8022E8B0, 0x8022E8B0, 344)                               \
    F(velm_s8_8022F180, 0x8022F180, 344)                               \
    F(velm_s8_8022FA68, 0x8022FA68, 344)                               \
    F(velm_s8_8023034C, 0x8023034C, 344)                               \
    F(velm_s8_80231350, 0x80231350, 300)                               \
    F(velm_s8_80231BFC, 0x80231BFC, 344)                               \
    F(velm_s8_80232734, 0x80232734, 300)                               \
    /* The resting poses (state 100). */                               \
    F(velm_s8_8022E3F4, 0x8022E3F4, 140)                               \
    ALIAS(velm_s8_8022E3F4, 0x8022ECEC, 140)                           \
    ALIAS(velm_s8_8022E3F4, 0x8022F5BC, 140)                           \
    ALIAS(velm_s8_8022E3F4, 0x80232B44, 140)                           \
    F(velm_s8_8022FEB8, 0x8022FEB8, 140)                               \
    ALIAS(velm_s8_8022FEB8, 0x80231740, 140)                           \
    F(velm_s8_80230788, 0x80230788, 168)                               \
    F(velm_s8_80231FE4, 0x80231FE4, 140)

VELM_SECTION_FUNCTIONS(section08, VELM_SECTION08_TOWNSFOLK_WALKS)
