#pragma once
// The race's 2D layer: the place display, the swing meters and button prompts with their
// blinking, and the HUD icons; with the images each loads at the entry.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION22_RACE_DISPLAYS(F, ALIAS)   \
    F(velm_s22_place_update, 0x801C423C, 0xA0)   \
    F(velm_s22_place_draw, 0x801C42DC, 0x19C)    \
    F(velm_s22_swing_init, 0x801C4478, 0x158)    \
    F(velm_s22_swing_draw, 0x801C473C, 0x278)    \
    F(velm_s22_prompt_init, 0x801C49B4, 0x11C)   \
    F(velm_s22_prompt_update, 0x801C4AD0, 0x164) \
    F(velm_s22_prompt_draw, 0x801C4C34, 0x224)   \
    F(velm_s22_hud_draw_player_icons, 0x801C71FC, 0x1F8)

VELM_SECTION_FUNCTIONS(section22, VELM_SECTION22_RACE_DISPLAYS)
