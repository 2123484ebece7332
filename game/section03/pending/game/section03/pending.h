#pragma once
// Section 3's functions that built code names but that are not translated yet
// (game/pending_function.h): a caller in any section names one by game::section03::fn::<name>.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION03_PENDING(X)                                    \
    X(velm_cutscene_cmd_model_create, 0x801E161C, "cutscenes")       \
    X(velm_cutscene_cmd_axis_order, 0x801E169C, "cutscenes")         \
    X(velm_cutscene_cmd_animation_set, 0x801E1778, "cutscenes")      \
    X(velm_cutscene_cmd_animation_time, 0x801E1828, "cutscenes")     \
    X(velm_cutscene_cmd_animation_pause, 0x801E18B8, "cutscenes")    \
    X(velm_cutscene_cmd_resource1_load, 0x801E1934, "cutscenes")     \
    X(velm_cutscene_cmd_resource1_release, 0x801E19BC, "cutscenes")  \
    X(velm_cutscene_cmd_resource2_allocate, 0x801E1A30, "cutscenes") \
    X(velm_cutscene_cmd_resource2_load, 0x801E1AA4, "cutscenes")     \
    X(velm_cutscene_cmd_resource2_release, 0x801E1B5C, "cutscenes")  \
    X(velm_cutscene_cmd_resource3_allocate, 0x801E1BD0, "cutscenes") \
    X(velm_cutscene_cmd_resource3_load, 0x801E1C44, "cutscenes")     \
    X(velm_cutscene_cmd_resource3_release, 0x801E1CFC, "cutscenes")  \
    X(velm_cutscene_cmd_sprite_start, 0x801E1D70, "cutscenes")       \
    X(velm_cutscene_cmd_sprite_run, 0x801E1E54, "cutscenes")         \
    X(velm_cutscene_cmd_node_flag, 0x801E2A18, "cutscenes")          \
    X(velm_cutscene_cmd_node_attach, 0x801E2BE0, "cutscenes")        \
    X(velm_cutscene_cmd_node_detach, 0x801E2CB0, "cutscenes")        \
    X(velm_s3_801E2D30, 0x801E2D30, "cutscenes")                     \
    X(velm_cutscene_cmd_box_show, 0x801E380C, "cutscenes")           \
    X(velm_cutscene_cmd_box_move, 0x801E38B8, "cutscenes")           \
    X(velm_cutscene_cmd_box_clear, 0x801E3988, "cutscenes")          \
    X(velm_cutscene_cmd_box_open, 0x801E39B0, "cutscenes")           \
    X(velm_cutscene_cmd_box_close, 0x801E3A9C, "cutscenes")          \
    X(velm_cutscene_cmd_text_open, 0x801E3B1C, "cutscenes")          \
    X(velm_cutscene_cmd_text_clear, 0x801E3BE8, "cutscenes")         \
    X(velm_world_open_screen, 0x801EF5B0, "in-world screens")        \
    X(velm_selector_load_images, 0x801EF81C, "in-world screens")     \
    X(velm_selector_keep_images, 0x801EF898, "in-world screens")     \
    X(velm_selector_draw, 0x801EFA50, "in-world screens")            \
    X(velm_selector_update, 0x801EFCE8, "in-world screens")          \
    X(velm_s3_801F31F4, 0x801F31F4, "in-world screens")              \
    X(velm_item_screen_draw, 0x801F3358, "in-world screens")         \
    X(velm_s3_801F5AC8, 0x801F5AC8, "in-world screens")              \
    X(velm_s3_801F5C2C, 0x801F5C2C, "in-world screens")              \
    X(velm_screen_c_update, 0x801F6DF8, "in-world screens")          \
    X(velm_s3_801F6F44, 0x801F6F44, "in-world screens")              \
    X(velm_spawn_editor_entry, 0x801F9DC4, "spawn editor")

VELM_PENDING_FUNCTIONS(section03, VELM_SECTION03_PENDING)
// Further names the game's documentation gives some of them (game/pending_function.h).
VELM_PENDING_NAME_ALIAS(section03, velm_world_screen_request_step, velm_selector_update)
VELM_PENDING_NAME_ALIAS(section03, velm_world_screen_overlay_draw, velm_selector_draw)
VELM_PENDING_NAME_ALIAS(section03, velm_world_screen_assets_load, velm_selector_load_images)
VELM_PENDING_NAME_ALIAS(section03, velm_world_screen_assets_release, velm_selector_keep_images)
