#pragma once
// The images over the scene: the two-digit hit count at the bottom left, an icon in each bottom
// corner, the voice icon at the top right that tells whether the voice unit listens, and the
// banner at the bottom centre while the game starts.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_SCREEN_IMAGES(F, ALIAS)       \
    F(velm_s24_load_left_icon, 0x801C3710, 0x78)     \
    F(velm_s24_draw_left_icon, 0x801C3788, 0x64)     \
    F(velm_s24_load_right_icon, 0x801C37EC, 0x78)    \
    F(velm_s24_draw_right_icon, 0x801C3864, 0x64)    \
    F(velm_s24_load_voice_icons, 0x801C38C8, 0x80)   \
    F(velm_s24_draw_voice_icon, 0x801C3948, 0xE8)    \
    F(velm_s24_load_banners, 0x801C3A30, 0x80)       \
    F(velm_s24_draw_banner, 0x801C3AB0, 0x120)       \
    /* a0 the number. */                             \
    F(velm_s24_split_count, 0x801C3BEC, 0x48)        \
    F(velm_s24_count_display_step, 0x801C3C34, 0x68) \
    F(velm_s24_draw_count, 0x801C3C9C, 0xA4)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_SCREEN_IMAGES)
// The actor's side of the game names the images by what they show.
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_count_digits_update, velm_s24_count_display_step)
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_icon1_load, velm_s24_load_left_icon)
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_icon2_load, velm_s24_load_right_icon)
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_load_item_pair_a, velm_s24_load_voice_icons)
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_load_item_pair_b, velm_s24_load_banners)
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_draw_two_digits, velm_s24_draw_count)
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_draw_hud_left_image, velm_s24_draw_left_icon)
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_draw_hud_right_image, velm_s24_draw_right_icon)
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_draw_listen_indicator, velm_s24_draw_voice_icon)
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_draw_stuck_banner, velm_s24_draw_banner)

namespace game::section24 {

// The count's cells (s16): tens and units as split, then as drawn.
constexpr std::uint32_t kCountCells = 0x801C9D50;
constexpr std::uint32_t kDrawnCountCells = 0x801C9D54;
// The two voice icons' and the two banners' items (s32 each, ROM table 0), the section's data.
constexpr std::uint32_t kVoiceIconItems = 0x801C9D40;
constexpr std::uint32_t kBannerItems = 0x801C9D48;
// Their asset indices (two s32 each), as the entry loads them.
constexpr std::uint32_t kVoiceIconAssets = 0x801CA590;
constexpr std::uint32_t kBannerAssets = 0x801CA46C;

}  // namespace game::section24
