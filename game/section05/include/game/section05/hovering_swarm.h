#pragma once
// Kinds 374, 375 and 376, the hovering swarm: one routine for three looks. Each hovers at a height
// above the ground that wanders between 50 and 150 in steps of 5, and on about every other tick
// takes a new random heading at a constant speed. It has no states and ignores contacts.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION05_HOVERING_SWARM(F, ALIAS) F(velm_s5_kind374_behaviour, 0x80230558, 0x188)

VELM_SECTION_FUNCTIONS(section05, VELM_SECTION05_HOVERING_SWARM)
