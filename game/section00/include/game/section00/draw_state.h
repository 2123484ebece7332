#pragma once
// The draw-state globals the object and scene code set before drawing models: the draw mode, the
// two material parameters and the colour override, and their reset at the start of every scene.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_DRAW_STATE(F, ALIAS)                                   \
    /* a0 value. */                                                           \
    F(velm_set_draw_mode, 0x8003B1B8, 0xC)                                    \
    /* a0 value. */                                                           \
    F(velm_set_draw_param, 0x8003B1C4, 0xC)                                   \
    /* a0 value. */                                                           \
    F(velm_set_draw_param2, 0x8003B1D0, 0xC)                                  \
    /* a0 mode (0 none, 1 flat colour, 2 tint), a1 red, a2 green, a3 blue. */ \
    F(velm_set_draw_colour, 0x8003B1DC, 0x24)                                 \
    F(velm_draw_state_reset, 0x8003B7D0, 0x89C)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_DRAW_STATE)

namespace game::section00 {

constexpr std::uint32_t kDrawMode = 0x800DAECC;
constexpr std::uint32_t kDrawParam = 0x80091640;
constexpr std::uint32_t kDrawParam2 = 0x800FE8C0;
// The colour override: a mode word and three bytes that lie apart.
constexpr std::uint32_t kDrawColourMode = 0x800DD418;
constexpr std::uint32_t kDrawColourRed = 0x80082978;
constexpr std::uint32_t kDrawColourGreen = 0x800DD41C;
constexpr std::uint32_t kDrawColourBlue = 0x800881C4;

}  // namespace game::section00
