#pragma once
// The race's life: its entry, which builds the scene and installs the update and draw processes;
// the set-up of the four players with their grids, tiles, cursors and pictures; the pick of the
// one computer player that may retrace its scramble; and the leave, which fades out and chooses
// the next game mode.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION25_RACE_LIFECYCLE(F, ALIAS)                  \
    F(velm_s25_leave, 0x801C3680, 0x80)                          \
    /* Two empty counting loops; v0 0. */                        \
    F(velm_s25_empty_loops, 0x801C3A48, 0x48)                    \
    /* a0 player record. */                                      \
    F(velm_s25_grid_reset, 0x801C4090, 0xD0)                     \
    /* a0 column, a1 row; v0 the solved grid's value there. */   \
    F(velm_s25_grid_cell_tile, 0x801C4160, 0x60)                 \
    F(velm_s25_pick_computer_variant, 0x801C44E4, 0x170)         \
    /* a0 player, a1 character. */                               \
    F(velm_s25_player_init, 0x801C4C94, 0xF8)                    \
    /* a0 player, for each of the creators and loaders below. */ \
    F(velm_s25_create_tiles, 0x801C4EE0, 0x1E0)                  \
    F(velm_s25_create_reveal_tiles, 0x801C553C, 0x220)           \
    F(velm_s25_create_cursor, 0x801C5948, 0xA0)                  \
    F(velm_s25_mini_801C5F24, 0x801C5F24, 0x2C8)                 \
    F(velm_s25_load_quadrant_background, 0x801C639C, 0xAC)       \
    F(velm_s25_load_hud_images, 0x801C6514, 0x50)                \
    F(velm_s25_setup, 0x801C6688, 0xE4)                          \
    F(velm_s25_setup_call, 0x801C676C, 0x1C)                     \
    ALIAS(velm_s25_setup_call, 0x801C6788, 0x1C)                 \
    F(velm_s25_entry, 0x801C6C74, 0x144)

VELM_SECTION_FUNCTIONS(section25, VELM_SECTION25_RACE_LIFECYCLE)

namespace game::section25 {

// The wrapper the entry calls for every mode byte but 1.
constexpr std::uint32_t kSetupCallOther = 0x801C6788;

}  // namespace game::section25
