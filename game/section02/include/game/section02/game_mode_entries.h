#pragma once
// The game modes this section starts (game/game_mode_entries.h): mode, entry.

#include "game/game_mode_entries.h"
#include "game/section02/boot_screen.h"
#include "game/section02/continue_screen.h"
#include "game/section02/ending_screen.h"
#include "game/section02/file_screen.h"
#include "game/section02/stage_map_setup.h"
#include "game/section02/title_screen.h"

#define VELM_SECTION02_GAME_MODE_ENTRIES(X) \
    X(30, fn::velm_s2_menu_801BB704)        \
    X(31, fn::velm_title_screen_init)       \
    X(32, fn::velm_file_screen_init)        \
    X(33, fn::velm_continue_init)           \
    X(34, fn::velm_boot_screen_init)        \
    X(38, fn::velm_ending_init)
