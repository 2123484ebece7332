#pragma once
// Every job table of section 3, the world module (game/function_table.h). A new job joins the
// section by one line here; its functions then have their declarations, their names in
// game::section03::fn and their entries in the section's function list.

#include "game/function_table.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_pool.h"
#include "game/section03/spawner.h"

#define VELM_SECTION03_JOBS(F, ALIAS)    \
    VELM_SECTION03_SPAWNER(F, ALIAS)     \
    VELM_SECTION03_OBJECT_POOL(F, ALIAS) \
    VELM_SECTION03_OBJECT_CREATION(F, ALIAS)
