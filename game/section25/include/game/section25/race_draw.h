#pragma once
// The race's draw process: four quarter screens, each with its viewport, camera, background and
// objects drawn in two passes, and over them the players' icons, the shared HUD images and the
// framework's messages, timer and pause menu.

#include "game/function_table.h"
#include "game/section00/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION25_RACE_DRAW(F, ALIAS)                       \
    /* a0 player, a1 pass (0 full matrix, else anchor point). */ \
    F(velm_s25_draw_tiles, 0x801C5490, 0xAC)                     \
    F(velm_s25_draw_reveal_tiles, 0x801C589C, 0xAC)              \
    F(velm_s25_draw_cursor, 0x801C5EC4, 0x60)                    \
    F(velm_s25_draw_player_icons, 0x801C61EC, 0x1B0)             \
    /* a0 player. */                                             \
    F(velm_s25_draw_quadrant_background, 0x801C6448, 0xCC)       \
    F(velm_s25_draw_hud_images, 0x801C6564, 0x124)               \
    F(velm_s25_draw, 0x801C6A30, 0x244)

VELM_SECTION_FUNCTIONS(section25, VELM_SECTION25_RACE_DRAW)

namespace game::section25 {

// Cartridge tables: per player n the icon's and the background's x, y (floats) at + 8n; per HUD
// image k its x, y and its width, height (floats) at + 8k; the viewport display list of quarter n.
constexpr std::uint32_t kIconPositions = 0x801C6FE0;
constexpr std::uint32_t kBackgroundPositions = 0x801C7000;
constexpr std::uint32_t kHudPositions = 0x801C7020;
constexpr std::uint32_t kHudSizes = 0x801C7038;
constexpr std::uint32_t kQuarterViewports[4] = {0x801C7090, 0x801C70A8, 0x801C70C0, 0x801C70D8};
// Section 0's list that ends the quarter screens.
constexpr std::uint32_t kFullScreenList = game::section00::kFullScreenViewportList;

constexpr std::uint32_t kHudImageCount = 3;
constexpr std::int32_t kBackgroundWidth = 160;
constexpr std::int32_t kBackgroundHeight = 120;
constexpr std::int32_t kIconSide = 24;

// The character images a player's icon shows.
constexpr std::uint32_t kIconPlaying = 0;
constexpr std::uint32_t kIconPlaced = 1;
constexpr std::uint32_t kIconWinner = 2;
constexpr std::uint32_t kIconIdle = 4;
// Play ticks left below which a player whose A has not acted shows the idle icon.
constexpr std::int16_t kIdleAfter = 5700;

// The widescreen layers: the projection, and each object group of a quarter.
constexpr std::uint32_t kLayerProjection = 6;
constexpr std::uint32_t kLayerQuarterObjects = 5;

}  // namespace game::section25
