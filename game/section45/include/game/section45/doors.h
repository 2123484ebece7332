#pragma once
// The automatic doors' routines: none translated yet.

#include "game/function_table.h"

#define VELM_SECTION45_DOORS(F, ALIAS)

VELM_SECTION_FUNCTIONS(section45, VELM_SECTION45_DOORS)
