#pragma once
// The pictures the minigames share, each a pair of a load routine and a draw routine: six digit
// strips drawn cell by cell through the sprite routine, five single message images, the animated
// banner of the character messages with its player icon, name and suffix, and the still banner.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h). A strip's
// draw takes x in f12, y in f14, the scales in a2 and a3 (float bits) and the cell on the stack;
// an image's draw x in f12 and y in f14.
#define VELM_SECTION20_MINIGAME_PICTURES(F, ALIAS)         \
    F(velm_minigame_small_digits_load, 0x801B9F04, 0x78)   \
    F(velm_minigame_small_digits_draw, 0x801B9F7C, 0x70)   \
    F(velm_minigame_small_digits2_load, 0x801B9FEC, 0x78)  \
    F(velm_minigame_small_digits2_draw, 0x801BA064, 0x70)  \
    F(velm_minigame_medium_digits_load, 0x801BA0D4, 0x78)  \
    F(velm_minigame_medium_digits_draw, 0x801BA14C, 0x68)  \
    F(velm_minigame_medium_digits2_load, 0x801BA1B4, 0x78) \
    F(velm_minigame_medium_digits2_draw, 0x801BA22C, 0x68) \
    F(velm_minigame_large_digits_load, 0x801BA294, 0x78)   \
    F(velm_minigame_large_digits_draw, 0x801BA30C, 0x70)   \
    F(velm_minigame_large_digits2_load, 0x801BA37C, 0x78)  \
    F(velm_minigame_large_digits2_draw, 0x801BA3F4, 0x70)  \
    F(velm_minigame_message1_image_load, 0x801BA464, 0x78) \
    F(velm_minigame_message1_image_draw, 0x801BA4DC, 0x4C) \
    F(velm_minigame_message2_image_load, 0x801BA528, 0x78) \
    F(velm_minigame_message2_image_draw, 0x801BA5A0, 0x4C) \
    F(velm_minigame_message3_image_load, 0x801BA5EC, 0x78) \
    F(velm_minigame_message3_image_draw, 0x801BA664, 0x4C) \
    F(velm_minigame_load_label_image, 0x801BA6B0, 0x78)    \
    F(velm_minigame_draw_label_image, 0x801BA728, 0x4C)    \
    F(velm_minigame_message5_image_load, 0x801BA774, 0x78) \
    F(velm_minigame_message5_image_draw, 0x801BA7EC, 0x4C) \
    F(velm_minigame_banner_set_load, 0x801BA838, 0x3C0)    \
    /* a0 message 6..11, a1 x, a2 y (float bits). */       \
    F(velm_s20_mini_801BABF8, 0x801BABF8, 0x614)           \
    F(velm_minigame_still_banner_load, 0x801BB20C, 0x158)  \
    F(velm_minigame_still_banner_draw, 0x801BB364, 0x188)

VELM_SECTION_FUNCTIONS(section20, VELM_SECTION20_MINIGAME_PICTURES)
