#pragma once
// Every job table of section 3, the world module (game/function_table.h). A new job joins the
// section by one line here; its functions then have their declarations, their names in
// game::section03::fn and their entries in the section's function list.

#include "game/function_table.h"
#include "game/section03/area_changes.h"
#include "game/section03/demo_input_listing.h"
#include "game/section03/render_state.h"
#include "game/section03/room_scenery.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_module.h"

#define VELM_SECTION03_JOBS(F, ALIAS)     \
    VELM_SECTION03_WORLD_MODULE(F, ALIAS) \
    VELM_SECTION03_STAGE_SETUP(F, ALIAS)  \
    VELM_SECTION03_AREA_CHANGES(F, ALIAS) \
    VELM_SECTION03_ROOM_SCENERY(F, ALIAS) \
    VELM_SECTION03_RENDER_STATE(F, ALIAS) \
    VELM_SECTION03_DEMO_INPUT_LISTING(F, ALIAS)
