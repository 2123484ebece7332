#pragma once
// Every job table of section 3, the world module (game/function_table.h). A new job joins the
// section by one line here; its functions then have their declarations, their names in
// game::section03::fn and their entries in the section's function list.

#include "game/function_table.h"
#include "game/section03/object_update.h"
#include "game/section03/shadows.h"

#define VELM_SECTION03_JOBS(F, ALIAS) \
    VELM_SECTION03_SHADOWS(F, ALIAS)  \
    VELM_SECTION03_OBJECT_UPDATE(F, ALIAS)
