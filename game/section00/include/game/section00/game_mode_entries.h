#pragma once
// The game modes this section starts (game/game_mode_entries.h): mode, entry.

#include "game/game_mode_entries.h"
#include "game/section00/pending.h"

#define VELM_SECTION00_GAME_MODE_ENTRIES(X) \
    X(92, fn::velm_s0_8003EB28)             \
    X(93, fn::velm_s0_8003EF40)             \
    X(94, fn::velm_s0_8003F22C)             \
    X(95, fn::velm_s0_8003F824)             \
    X(96, fn::velm_s0_8003C06C)
