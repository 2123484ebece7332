#pragma once
// What the computer driver asks of the course: the surface at a point, and per course whether a
// racer is faster than its zone's target speed, when it lets go of A. The integer power beside
// them has no caller.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION21_CPU_SUPPORT(F, ALIAS)                         \
    /* a0 base, a1 exponent; v0 the power. */                        \
    F(velm_s21_int_power, 0x801C7BFC, 0x50)                          \
    /* f12 x, f14 y, a2 z (float bits); v0 the surface attribute. */ \
    F(velm_s21_surface_at, 0x801C7C4C, 0x50)                         \
    /* a0 player n (0..3), a1 the zone number. */                    \
    F(velm_s21_cpu_throttle_course0, 0x801C7C9C, 0xDC)               \
    F(velm_s21_cpu_throttle_course1, 0x801C7D78, 0xDC)               \
    F(velm_s21_cpu_throttle_course2, 0x801C7E54, 0xDC)               \
    F(velm_s21_cpu_throttle_course3, 0x801C7F30, 0xDC)

VELM_SECTION_FUNCTIONS(section21, VELM_SECTION21_CPU_SUPPORT)
