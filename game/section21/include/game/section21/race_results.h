#pragma once
// Who finishes where: the race-phase step that places each racer whose laps run out and orders
// those of one tick, the winner's cheer, the end once every human is home, and the results that
// settle shared places, book the course record and copy the progress into the save image.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION21_RACE_RESULTS(F, ALIAS)                            \
    /* a0 first place of the group, a1 the number in the finish list. */ \
    F(velm_s21_order_tied_finishers, 0x801CA3B8, 0x220)                  \
    F(velm_s21_mini_801CA5D8, 0x801CA5D8, 0x394)                         \
    F(velm_s21_results, 0x801CAA24, 0x288)

VELM_SECTION_FUNCTIONS(section21, VELM_SECTION21_RACE_RESULTS)
