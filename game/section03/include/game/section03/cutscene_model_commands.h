#pragma once
// The cutscene commands that dress and animate an actor's object: a further model in a part slot,
// the rotation axis order, the main model's animation, the object's resources, sprite animations
// and the links between model nodes. Each hands its parameters to the model library with the
// actor's object; none waits.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CUTSCENE_MODEL_COMMANDS(F, ALIAS)      \
    /* a0 the executing track, for every command. */          \
    F(velm_cutscene_cmd_model_create, 0x801E161C, 0x80)       \
    F(velm_cutscene_cmd_axis_order, 0x801E169C, 0xAC)         \
    F(velm_cutscene_cmd_animation_set, 0x801E1778, 0xB0)      \
    F(velm_cutscene_cmd_animation_time, 0x801E1828, 0x90)     \
    F(velm_cutscene_cmd_animation_pause, 0x801E18B8, 0x7C)    \
    F(velm_cutscene_cmd_resource1_load, 0x801E1934, 0x88)     \
    F(velm_cutscene_cmd_resource1_release, 0x801E19BC, 0x74)  \
    F(velm_cutscene_cmd_resource2_allocate, 0x801E1A30, 0x74) \
    F(velm_cutscene_cmd_resource2_load, 0x801E1AA4, 0xB8)     \
    F(velm_cutscene_cmd_resource2_release, 0x801E1B5C, 0x74)  \
    F(velm_cutscene_cmd_resource3_allocate, 0x801E1BD0, 0x74) \
    F(velm_cutscene_cmd_resource3_load, 0x801E1C44, 0xB8)     \
    F(velm_cutscene_cmd_resource3_release, 0x801E1CFC, 0x74)  \
    F(velm_cutscene_cmd_sprite_start, 0x801E1D70, 0xE4)       \
    F(velm_cutscene_cmd_sprite_run, 0x801E1E54, 0x8C)         \
    F(velm_cutscene_cmd_node_flag, 0x801E2A18, 0x88)          \
    F(velm_cutscene_cmd_node_attach, 0x801E2BE0, 0xD0)        \
    F(velm_cutscene_cmd_node_detach, 0x801E2CB0, 0x80)        \
    F(velm_s3_801E2D30, 0x801E2D30, 0x124)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CUTSCENE_MODEL_COMMANDS)
