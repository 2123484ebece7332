#pragma once
// Every job table of section 3, the world module (game/function_table.h). A new job joins the
// section by one line here; its functions then have their declarations, their names in
// game::section03::fn and their entries in the section's function list.

#include "game/function_table.h"
#include "game/section03/area_changes.h"
#include "game/section03/carried_effects.h"
#include "game/section03/collision_boxes.h"
#include "game/section03/debug_text_pages.h"
#include "game/section03/demo_input_listing.h"
#include "game/section03/effect_creators.h"
#include "game/section03/effect_routines.h"
#include "game/section03/gauge.h"
#include "game/section03/hud.h"
#include "game/section03/hud_images.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section03/object_update.h"
#include "game/section03/player_air_states.h"
#include "game/section03/player_arrival.h"
#include "game/section03/player_collision.h"
#include "game/section03/player_exit_states.h"
#include "game/section03/player_free_states.h"
#include "game/section03/player_guards.h"
#include "game/section03/player_hit_states.h"
#include "game/section03/player_item_states.h"
#include "game/section03/player_items.h"
#include "game/section03/player_mode_states.h"
#include "game/section03/player_motion.h"
#include "game/section03/player_parts.h"
#include "game/section03/player_setup.h"
#include "game/section03/player_slopes.h"
#include "game/section03/player_update.h"
#include "game/section03/projectile_creators.h"
#include "game/section03/projectile_homing_shot.h"
#include "game/section03/projectile_jabs_and_grab.h"
#include "game/section03/projectile_lobbed_shots.h"
#include "game/section03/projectile_motion.h"
#include "game/section03/projectile_slots.h"
#include "game/section03/projectile_straight_shots.h"
#include "game/section03/render_state.h"
#include "game/section03/room_scenery.h"
#include "game/section03/screen_wipe.h"
#include "game/section03/shadows.h"
#include "game/section03/spawner.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_debug_pages.h"
#include "game/section03/world_module.h"

// One line per job; the closing comment lets a new job join by one added line.
#define VELM_SECTION03_JOBS(F, ALIAS)                  \
    VELM_SECTION03_WORLD_MODULE(F, ALIAS)              \
    VELM_SECTION03_STAGE_SETUP(F, ALIAS)               \
    VELM_SECTION03_AREA_CHANGES(F, ALIAS)              \
    VELM_SECTION03_ROOM_SCENERY(F, ALIAS)              \
    VELM_SECTION03_RENDER_STATE(F, ALIAS)              \
    VELM_SECTION03_DEMO_INPUT_LISTING(F, ALIAS)        \
    VELM_SECTION03_DEBUG_TEXT_PAGES(F, ALIAS)          \
    VELM_SECTION03_SCREEN_WIPE(F, ALIAS)               \
    VELM_SECTION03_GAUGE(F, ALIAS)                     \
    VELM_SECTION03_SPAWNER(F, ALIAS)                   \
    VELM_SECTION03_OBJECT_POOL(F, ALIAS)               \
    VELM_SECTION03_OBJECT_CREATION(F, ALIAS)           \
    VELM_SECTION03_SHADOWS(F, ALIAS)                   \
    VELM_SECTION03_OBJECT_UPDATE(F, ALIAS)             \
    VELM_SECTION03_COLLISION_BOXES(F, ALIAS)           \
    VELM_SECTION03_HUD_IMAGES(F, ALIAS)                \
    VELM_SECTION03_HUD(F, ALIAS)                       \
    VELM_SECTION03_WORLD_DEBUG_PAGES(F, ALIAS)         \
    VELM_SECTION03_PLAYER_SETUP(F, ALIAS)              \
    VELM_SECTION03_PLAYER_PARTS(F, ALIAS)              \
    VELM_SECTION03_PLAYER_ARRIVAL(F, ALIAS)            \
    VELM_SECTION03_PLAYER_UPDATE(F, ALIAS)             \
    VELM_SECTION03_PLAYER_MOTION(F, ALIAS)             \
    VELM_SECTION03_PLAYER_SLOPES(F, ALIAS)             \
    VELM_SECTION03_PLAYER_COLLISION(F, ALIAS)          \
    VELM_SECTION03_PLAYER_GUARDS(F, ALIAS)             \
    VELM_SECTION03_PLAYER_ITEMS(F, ALIAS)              \
    VELM_SECTION03_PLAYER_FREE_STATES(F, ALIAS)        \
    VELM_SECTION03_PLAYER_AIR_STATES(F, ALIAS)         \
    VELM_SECTION03_PLAYER_ITEM_STATES(F, ALIAS)        \
    VELM_SECTION03_PLAYER_HIT_STATES(F, ALIAS)         \
    VELM_SECTION03_PLAYER_EXIT_STATES(F, ALIAS)        \
    VELM_SECTION03_PLAYER_MODE_STATES(F, ALIAS)        \
    VELM_SECTION03_OBJECT_MOTION(F, ALIAS)             \
    VELM_SECTION03_OBJECT_ORIENTATION(F, ALIAS)        \
    VELM_SECTION03_CARRIED_EFFECTS(F, ALIAS)           \
    VELM_SECTION03_EFFECT_ROUTINES(F, ALIAS)           \
    VELM_SECTION03_EFFECT_CREATORS(F, ALIAS)           \
    VELM_SECTION03_PROJECTILE_MOTION(F, ALIAS)         \
    VELM_SECTION03_PROJECTILE_CREATORS(F, ALIAS)       \
    VELM_SECTION03_PROJECTILE_SLOTS(F, ALIAS)          \
    VELM_SECTION03_PROJECTILE_HOMING_SHOT(F, ALIAS)    \
    VELM_SECTION03_PROJECTILE_JABS_AND_GRAB(F, ALIAS)  \
    VELM_SECTION03_PROJECTILE_LOBBED_SHOTS(F, ALIAS)   \
    VELM_SECTION03_PROJECTILE_STRAIGHT_SHOTS(F, ALIAS) \
    /* end of the section's jobs */
