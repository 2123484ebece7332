#pragma once
// The computer driver: one racer's controller tables for one tick, written as a human's would be,
// from a fan of road probes ahead of it and a look at whether it faces backwards.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION21_CPU_DRIVER(F, ALIAS) \
    /* a0 player n (0..3), a1 the body. */  \
    F(velm_s21_cpu_drive, 0x801C800C, 0xAA8)

VELM_SECTION_FUNCTIONS(section21, VELM_SECTION21_CPU_DRIVER)
