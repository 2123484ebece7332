#pragma once
// A racer's driving: the held buttons and the stick become drive, brake and slide, a turn of the
// body's facing, a heading that lags behind it in a drift, and the thrust and slide vectors the
// moves add to the body. The computer driver and the player tick call the turn measures too.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h). a0 player n
// (0..3), a1 the body.
#define VELM_SECTION21_DRIVING(F, ALIAS)                \
    F(velm_s21_player_thrust_vectors, 0x801C66FC, 0xCC) \
    /* v0 1, -1 or 0. */                                \
    F(velm_s21_turn_side, 0x801C67C8, 0xBC)             \
    /* f0 the angle from heading to facing, 0..360. */  \
    F(velm_s21_turn_gap, 0x801C6884, 0xC0)              \
    F(velm_s21_player_steer, 0x801C6944, 0x82C)         \
    /* the throttle */                                  \
    F(velm_s21_mini_801C7170, 0x801C7170, 0x3F4)        \
    F(velm_s21_player_brake, 0x801C7564, 0x194)         \
    F(velm_s21_player_slide, 0x801C76F8, 0x94)          \
    F(velm_s21_stick_shape, 0x801C778C, 0x68)

VELM_SECTION_FUNCTIONS(section21, VELM_SECTION21_DRIVING)
