#pragma once
// How far each racer has come: checkpoints and laps booked from the zone steps, the snapshot the
// ranking reads, and which of two racers on one lap and checkpoint is further along the
// checkpoint's line, and the positions that follow from them.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION21_RACE_PROGRESS(F, ALIAS)                       \
    /* a0 player record, a1 the body. */                             \
    F(velm_s21_checkpoint_step, 0x801C9CA0, 0xA8)                    \
    /* a0 player n (0..3), a1 the body. */                           \
    F(velm_s21_progress_snapshot, 0x801C9D48, 0x44)                  \
    /* a0 record A, a1 record B; v0 nonzero when A is ahead of B. */ \
    F(velm_s21_is_ahead, 0x801C9D8C, 0x248)                          \
    /* Positions 1..4 from laps, checkpoints and the line. */        \
    F(velm_s21_update_positions, 0x801C9FD4, 0x3E4)                  \
    F(velm_s21_progress_step, 0x801CA96C, 0xB8)

VELM_SECTION_FUNCTIONS(section21, VELM_SECTION21_RACE_PROGRESS)
