#pragma once
// Section 3's functions that built code names but that are not translated yet
// (game/pending_function.h): a caller in any section names one by game::section03::fn::<name>.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION03_PENDING(X)                                \
    X(velm_world_open_screen, 0x801EF5B0, "in-world screens")    \
    X(velm_selector_load_images, 0x801EF81C, "in-world screens") \
    X(velm_selector_keep_images, 0x801EF898, "in-world screens") \
    X(velm_selector_draw, 0x801EFA50, "in-world screens")        \
    X(velm_selector_update, 0x801EFCE8, "in-world screens")      \
    X(velm_s3_801F31F4, 0x801F31F4, "in-world screens")          \
    X(velm_item_screen_draw, 0x801F3358, "in-world screens")     \
    X(velm_s3_801F5AC8, 0x801F5AC8, "in-world screens")          \
    X(velm_s3_801F5C2C, 0x801F5C2C, "in-world screens")          \
    X(velm_screen_c_update, 0x801F6DF8, "in-world screens")      \
    X(velm_s3_801F6F44, 0x801F6F44, "in-world screens")

VELM_PENDING_FUNCTIONS(section03, VELM_SECTION03_PENDING)
// Further names the game's documentation gives some of them (game/pending_function.h).
VELM_PENDING_NAME_ALIAS(section03, velm_world_screen_request_step, velm_selector_update)
VELM_PENDING_NAME_ALIAS(section03, velm_world_screen_overlay_draw, velm_selector_draw)
VELM_PENDING_NAME_ALIAS(section03, velm_world_screen_assets_load, velm_selector_load_images)
VELM_PENDING_NAME_ALIAS(section03, velm_world_screen_assets_release, velm_selector_keep_images)
