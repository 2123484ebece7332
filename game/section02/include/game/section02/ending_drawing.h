#pragma once
// What the ending screen draws each frame: its 3D scene, the shutter closing over it, the pictures
// with their cross-fades, the credit lines fading at the top and bottom, and the end title.

#include "game/function_table.h"
#include "game/section02/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION02_ENDING_DRAWING(F, ALIAS)     \
    F(velm_ending_dl_opaque, 0x801C0E00, 0x2C)      \
    F(velm_ending_dl_translucent, 0x801C0E2C, 0x2C) \
    F(velm_ending_draw_credits, 0x801C1B7C, 0x124)  \
    F(velm_ending_draw_title, 0x801C1CF0, 0xFC)     \
    F(velm_ending_draw_pictures, 0x801C1EAC, 0x418) \
    F(velm_ending_draw_shutter, 0x801C22C4, 0x1E0)  \
    F(velm_ending_draw, 0x801C267C, 0x164)

VELM_SECTION_FUNCTIONS(section02, VELM_SECTION02_ENDING_DRAWING)

namespace game::section02 {

// The screen's static display lists in the section's data: the 2D state for opaque and for
// translucent drawing, and the 3D scene's opening and closing state.
constexpr std::uint32_t kEndingOpaqueList = 0x801C4138;
constexpr std::uint32_t kEndingTranslucentList = 0x801C4198;
constexpr std::uint32_t kEndingSceneOpenList = 0x801C3F38;
constexpr std::uint32_t kEndingSceneCloseList = 0x801C3F10;

}  // namespace game::section02
