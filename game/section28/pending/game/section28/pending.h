#pragma once
// Section 28's routines that built code names but that are not translated yet
// (game/pending_function.h): the battle's actors, bombs, camera moves, set-up and drawing, which
// the frame calls.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION28_PENDING(X)                                            \
    X(velm_s28_draw_object, 0x801C3700, "Minigame of section 28")            \
    X(velm_s28_draw_arena, 0x801C3CBC, "Minigame of section 28")             \
    X(velm_s28_dl_icon_lost, 0x801C3E70, "Minigame of section 28")           \
    X(velm_s28_dl_icon_held, 0x801C3E9C, "Minigame of section 28")           \
    X(velm_s28_draw_life_icons, 0x801C3EF4, "Minigame of section 28")        \
    X(velm_s28_actor_yaw, 0x801C4060, "Minigame of section 28")              \
    X(velm_s28_mini_801C4084, 0x801C4084, "Minigame of section 28")          \
    X(velm_s28_apply_gravity, 0x801C42C8, "Minigame of section 28")          \
    X(velm_s28_find_free_object, 0x801C4520, "Minigame of section 28")       \
    X(velm_s28_has_bomb_in_flight, 0x801C4558, "Minigame of section 28")     \
    X(velm_s28_spawn_companion_object, 0x801C45AC, "Minigame of section 28") \
    X(velm_s28_shadow_draw_height, 0x801C4794, "Minigame of section 28")     \
    X(velm_s28_spawn_thrown_object, 0x801C4BD4, "Minigame of section 28")    \
    X(velm_s28_draw_flying_objects, 0x801C4EC8, "Minigame of section 28")    \
    X(velm_s28_draw_portraits, 0x801C5190, "Minigame of section 28")         \
    X(velm_s28_heading_velocity, 0x801C52E0, "Minigame of section 28")       \
    X(velm_s28_band_clamp, 0x801C5350, "Minigame of section 28")             \
    X(velm_s28_mini_801C5720, 0x801C5720, "Minigame of section 28")          \
    X(velm_s28_actor_anim_events, 0x801C592C, "Minigame of section 28")      \
    X(velm_s28_stick_speed, 0x801C5D74, "Minigame of section 28")            \
    X(velm_s28_scripted_stick, 0x801C6094, "Minigame of section 28")         \
    X(velm_s28_human_stick, 0x801C64A4, "Minigame of section 28")            \
    X(velm_s28_player_steer, 0x801C64E8, "Minigame of section 28")           \
    X(velm_s28_throw_input, 0x801C66C0, "Minigame of section 28")            \
    X(velm_s28_mini_801C6CEC, 0x801C6CEC, "Minigame of section 28")          \
    X(velm_s28_draw_actor, 0x801C706C, "Minigame of section 28")             \
    X(velm_s28_draw_actor_shadow, 0x801C75EC, "Minigame of section 28")      \
    X(velm_s28_debug_camera, 0x801C7A60, "Minigame of section 28")

VELM_PENDING_FUNCTIONS(section28, VELM_SECTION28_PENDING)
