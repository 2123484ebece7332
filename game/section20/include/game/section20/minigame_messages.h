#pragma once
// The one message a minigame shows at a time, chosen by number from the message table, with its
// display time and fade, and the countdown display at the top of the screen with its fade-out.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION20_MINIGAME_MESSAGES(F, ALIAS)                                \
    F(velm_minigame_message_setup, 0x801BB4EC, 0x4C)                              \
    F(velm_minigame_message_step, 0x801BB538, 0x3C)                               \
    F(velm_s20_mini_801BB574, 0x801BB574, 0x148)                                  \
    /* a0 message, a1 show mode (1 higher, 2 lower). */                           \
    F(velm_minigame_message_show, 0x801BB6BC, 0xE8)                               \
    /* a0 message, a1 x, a2 y (float bits), a3 fade value, stack display time. */ \
    F(velm_minigame_message_show_at, 0x801BB7A4, 0x30)                            \
    F(velm_minigame_timer_setup, 0x801BB7D4, 0x3C)                                \
    F(velm_minigame_timer_step, 0x801BB810, 0x80)                                 \
    F(velm_minigame_timer_draw, 0x801BB890, 0x22C)                                \
    /* a0 time in steps, a1 state (its low halfword). */                          \
    F(velm_minigame_timer_show, 0x801BBABC, 0x38)

VELM_SECTION_FUNCTIONS(section20, VELM_SECTION20_MINIGAME_MESSAGES)
