#pragma once
// The race's draw process: four quarter screens, each with its viewport, camera, background and
// objects drawn in two passes, then the target cube, the players' icons, the shared HUD images,
// the all-nine banners, the framework's screen set, timer and pause menu and the counted scores.

#include "game/function_table.h"
#include "game/section00/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION26_CUBE_RACE_DRAW(F, ALIAS)                  \
    /* a0 player, a1 pass (0 full matrix, else anchor point). */ \
    F(velm_s26_draw_player_cubes, 0x801C4E68, 0xDC)              \
    F(velm_s26_draw_column_markers, 0x801C52BC, 0x8C)            \
    F(velm_s26_draw_cursor, 0x801C56E4, 0x84)                    \
    F(velm_s26_draw_player_icons, 0x801C5A38, 0x214)             \
    /* a0 pass. */                                               \
    F(velm_s26_draw_target_cube, 0x801C5F78, 0xA0)               \
    F(velm_s26_draw_scores, 0x801C603C, 0x154)                   \
    /* a0 player. */                                             \
    F(velm_s26_draw_quadrant_background, 0x801C623C, 0xCC)       \
    F(velm_s26_draw_hud_images, 0x801C6358, 0x124)               \
    F(velm_s26_draw_all_nine_banners, 0x801C6664, 0x134)         \
    F(velm_s26_draw, 0x801C7048, 0x270)

VELM_SECTION_FUNCTIONS(section26, VELM_SECTION26_CUBE_RACE_DRAW)

namespace game::section26 {

// Cartridge tables: per player p the icon's x, y (floats), the score's x, y (words), the
// background's and the all-nine banner's x, y (floats) at + 8p; per HUD image i its x, y and its
// width, height (floats) at + 8i; the viewport display list of quarter p at + 24p.
constexpr std::uint32_t kIconPositions = 0x801C7910;
constexpr std::uint32_t kScorePositions = 0x801C7950;
constexpr std::uint32_t kBackgroundPositions = 0x801C7970;
constexpr std::uint32_t kHudPositions = 0x801C7990;
constexpr std::uint32_t kHudSizes = 0x801C79A8;
constexpr std::uint32_t kBannerPositions = 0x801C79C0;
constexpr std::uint32_t kQuarterViewports = 0x801C7A20;
constexpr std::uint32_t kQuarterViewportStride = 24;
// Section 0's list that ends the quarter screens.
constexpr std::uint32_t kFullScreenList = game::section00::kFullScreenViewportList;

constexpr std::uint32_t kHudImageCount = 3;
constexpr std::int32_t kBackgroundWidth = 160;
constexpr std::int32_t kBackgroundHeight = 120;
constexpr std::int32_t kIconSide = 24;
constexpr std::int32_t kBannerWidth = 88;
constexpr std::int32_t kBannerHeight = 12;
constexpr float kBannerScale = 1.2f;

// The character images a player's icon shows.
constexpr std::uint32_t kIconPlaying = 0;
constexpr std::uint32_t kIconLoser = 1;
constexpr std::uint32_t kIconWinner = 2;
constexpr std::uint32_t kIconIdle = 4;
constexpr std::uint32_t kIconAllNine = 5;
// Play ticks left below which a player with no column stopped shows the idle icon.
constexpr std::int16_t kIdleBelow = 300;
// The all-nine timer's start, in drawn play frames that follow a tick.
constexpr std::int16_t kAllNineFrames = 60;
constexpr std::int16_t kAllNineIdle = -1;
constexpr std::int16_t kAllNineScore = 9;

// The widescreen layers: the projection, and each object group.
constexpr std::uint32_t kLayerProjection = 6;
constexpr std::uint32_t kLayerObjects = 5;

}  // namespace game::section26
