#pragma once
// Section 22's functions that built code names but that are not translated yet
// (game/pending_function.h).

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION22_PENDING(X)                                                    \
    X(velm_s22_course_map_init, 0x801C3AF4, "Minigames of sections 21 and 22")       \
    X(velm_s22_course_map_draw, 0x801C3B84, "Minigames of sections 21 and 22")       \
    X(velm_s22_map_markers_init, 0x801C3C10, "Minigames of sections 21 and 22")      \
    X(velm_s22_map_markers_draw, 0x801C3D34, "Minigames of sections 21 and 22")      \
    X(velm_s22_start_signal_init, 0x801C3E88, "Minigames of sections 21 and 22")     \
    X(velm_s22_start_signal_draw, 0x801C40A4, "Minigames of sections 21 and 22")     \
    X(velm_s22_place_update, 0x801C423C, "Minigames of sections 21 and 22")          \
    X(velm_s22_place_draw, 0x801C42DC, "Minigames of sections 21 and 22")            \
    X(velm_s22_swing_init, 0x801C4478, "Minigames of sections 21 and 22")            \
    X(velm_s22_swing_draw, 0x801C473C, "Minigames of sections 21 and 22")            \
    X(velm_s22_prompt_init, 0x801C49B4, "Minigames of sections 21 and 22")           \
    X(velm_s22_prompt_update, 0x801C4AD0, "Minigames of sections 21 and 22")         \
    X(velm_s22_prompt_draw, 0x801C4C34, "Minigames of sections 21 and 22")           \
    X(velm_s22_burst_init, 0x801C5590, "Minigames of sections 21 and 22")            \
    X(velm_s22_burst_update, 0x801C56C8, "Minigames of sections 21 and 22")          \
    X(velm_s22_burst_draw, 0x801C5884, "Minigames of sections 21 and 22")            \
    X(velm_s22_shadow_init, 0x801C59B4, "Minigames of sections 21 and 22")           \
    X(velm_s22_follower_init, 0x801C5DB8, "Minigames of sections 21 and 22")         \
    X(velm_s22_follower_draw_mode1, 0x801C5F3C, "Minigames of sections 21 and 22")   \
    X(velm_s22_follower_draw_mode2, 0x801C6034, "Minigames of sections 21 and 22")   \
    X(velm_s22_player_record_reset, 0x801C60D0, "Minigames of sections 21 and 22")   \
    X(velm_s22_player_init, 0x801C6178, "Minigames of sections 21 and 22")           \
    X(velm_s22_hud_draw_player_icons, 0x801C71FC, "Minigames of sections 21 and 22") \
    X(velm_s22_minigame_draw, 0x801C73F4, "Minigames of sections 21 and 22")         \
    X(velm_s22_mini_801C7CBC, 0x801C7CBC, "Minigames of sections 21 and 22")         \
    X(velm_s22_minigame_entry, 0x801C8148, "Minigames of sections 21 and 22")

VELM_PENDING_FUNCTIONS(section22, VELM_SECTION22_PENDING)
