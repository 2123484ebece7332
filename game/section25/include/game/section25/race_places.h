#pragma once
// The places at the end of play: finishers by the time they had left, the others behind them,
// ties in a random order; or, when nobody finished, the no-winner flag.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION25_RACE_PLACES(F, ALIAS) F(velm_s25_assign_places, 0x801C4724, 0x570)

VELM_SECTION_FUNCTIONS(section25, VELM_SECTION25_RACE_PLACES)
