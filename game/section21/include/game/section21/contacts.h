#pragma once
// One contact pass of the race: each racer moved from the tick's start by its vectors and kept
// inside the course's boundary boxes and out of its obstacles, then every pair of racers closer
// than the bump distance pushed apart.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION21_CONTACTS(F, ALIAS)              \
    /* a0 player n (0..3). */                          \
    F(velm_s21_course_box_contacts, 0x801C93F4, 0x334) \
    /* a0 player n (0..3), a1 the body. */             \
    F(velm_s21_player_move, 0x801C9728, 0xD4)          \
    F(velm_s21_player_bumps, 0x801C97FC, 0x304)

VELM_SECTION_FUNCTIONS(section21, VELM_SECTION21_CONTACTS)
