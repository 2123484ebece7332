#pragma once
// Every job table of section 3, the world module (game/function_table.h). A new job joins the
// section by one line here; its functions then have their declarations, their names in
// game::section03::fn and their entries in the section's function list.

#include "game/function_table.h"
#include "game/section03/area_changes.h"
#include "game/section03/carried_effects.h"
#include "game/section03/debug_text_pages.h"
#include "game/section03/demo_input_listing.h"
#include "game/section03/effect_creators.h"
#include "game/section03/effect_routines.h"
#include "game/section03/gauge.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section03/object_update.h"
#include "game/section03/render_state.h"
#include "game/section03/room_scenery.h"
#include "game/section03/screen_wipe.h"
#include "game/section03/shadows.h"
#include "game/section03/spawner.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_module.h"

// One line per job; the closing comment lets a new job join by one added line.
#define VELM_SECTION03_JOBS(F, ALIAS)           \
    VELM_SECTION03_WORLD_MODULE(F, ALIAS)       \
    VELM_SECTION03_STAGE_SETUP(F, ALIAS)        \
    VELM_SECTION03_AREA_CHANGES(F, ALIAS)       \
    VELM_SECTION03_ROOM_SCENERY(F, ALIAS)       \
    VELM_SECTION03_RENDER_STATE(F, ALIAS)       \
    VELM_SECTION03_DEMO_INPUT_LISTING(F, ALIAS) \
    VELM_SECTION03_DEBUG_TEXT_PAGES(F, ALIAS)   \
    VELM_SECTION03_SCREEN_WIPE(F, ALIAS)        \
    VELM_SECTION03_GAUGE(F, ALIAS)              \
    VELM_SECTION03_SPAWNER(F, ALIAS)            \
    VELM_SECTION03_OBJECT_POOL(F, ALIAS)        \
    VELM_SECTION03_OBJECT_CREATION(F, ALIAS)    \
    VELM_SECTION03_SHADOWS(F, ALIAS)            \
    VELM_SECTION03_OBJECT_UPDATE(F, ALIAS)      \
    VELM_SECTION03_OBJECT_MOTION(F, ALIAS)      \
    VELM_SECTION03_OBJECT_ORIENTATION(F, ALIAS) \
    VELM_SECTION03_CARRIED_EFFECTS(F, ALIAS)    \
    VELM_SECTION03_EFFECT_ROUTINES(F, ALIAS)    \
    VELM_SECTION03_EFFECT_CREATORS(F, ALIAS)    \
    /* end of the section's jobs */
