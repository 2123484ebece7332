#pragma once
// The minigame's DRAW process, once a built frame: the projection and camera, the scenery, the
// actor and its shadow, the items within 1200 units and their shadows, the section's objects, the
// HUD and last the pause menu.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_DRAWING(F, ALIAS)             \
    /* a0 object slot. */                            \
    F(velm_s24_draw_item, 0x801C65D8, 0x108)         \
    /* a0 object slot. */                            \
    F(velm_s24_draw_item_mode2, 0x801C66E0, 0xAC)    \
    /* a0 object record. */                          \
    F(velm_s24_draw_shadow_under, 0x801C680C, 0x240) \
    /* a0 object slot. */                            \
    F(velm_s24_draw_shadow, 0x801C6A4C, 0x68)        \
    F(velm_s24_draw_process, 0x801C90C4, 0x290)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_DRAWING)

namespace game::section24 {

// The drop shadow's object.
constexpr std::uint32_t kShadowSlot = 2;
// The items drawn twice, in both draw modes.
constexpr std::uint32_t kTwiceDrawnEvery = 29;

}  // namespace game::section24
