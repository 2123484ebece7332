#pragma once
// Section 21's functions that built code names but that are not translated yet
// (game/pending_function.h): the race's cameras, ground and checkpoints, computer driver, effects,
// moves and bumps, progress, results, HUD drawing and its processes.

#include "game/pending_function.h"

#define VELM_SECTION21_RACE_PART_2 "race cameras, driver, progress, HUD drawing and processes"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION21_PENDING(X)                                     \
    X(velm_s21_mini_801CACAC, 0x801CACAC, VELM_SECTION21_RACE_PART_2) \
    X(velm_s21_draw, 0x801CB160, VELM_SECTION21_RACE_PART_2)          \
    X(velm_s21_entry, 0x801CB4C0, VELM_SECTION21_RACE_PART_2)

VELM_PENDING_FUNCTIONS(section21, VELM_SECTION21_PENDING)
