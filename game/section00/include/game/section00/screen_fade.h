#pragma once
// The screen fade: a rectangle of the screen covered with a flat colour whose opacity rises to
// full (fade out) or falls to nothing (fade in) by a fixed step per game tick, and the translucent
// rectangle it is drawn with.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_SCREEN_FADE(F, ALIAS)                                          \
    /* a0-a3 red, green, blue, alpha (low 8 bits); stack words 5-8 x0, y0, x1, y1. */ \
    F(velm_draw_translucent_rect, 0x80028688, 0x180)                                  \
    F(velm_fade_get_mode, 0x80028808, 0xC)                                            \
    F(velm_fade_init, 0x80028814, 0x64)                                               \
    /* a0-a3 red, green, blue, step (low 8 bits). */                                  \
    F(velm_fade_set_colour, 0x80028878, 0x24)                                         \
    /* a0-a3 x0, y0, x1, y1 (low 16 bits). */                                         \
    F(velm_fade_set_rect, 0x8002889C, 0x24)                                           \
    F(velm_fade_in_start, 0x800288C0, 0x2C)                                           \
    F(velm_fade_out_start, 0x800288EC, 0x28)                                          \
    F(velm_fade_set_covered, 0x80028914, 0x1C)                                        \
    F(velm_fade_set_clear, 0x80028930, 0x18)                                          \
    F(velm_fade_step, 0x80028948, 0x90)                                               \
    F(velm_fade_draw, 0x800289D8, 0x94)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_SCREEN_FADE)

namespace game::section00 {

// The fade's state, guest globals of their own widths.
namespace fade {
constexpr std::uint32_t kMode = 0x801A99A0;   // s8
constexpr std::uint32_t kLevel = 0x801AA660;  // s16, 0..255
constexpr std::uint32_t kRed = 0x801B1404;    // u8
constexpr std::uint32_t kGreen = 0x80171CB8;  // u8
constexpr std::uint32_t kBlue = 0x801A99B4;   // u8
constexpr std::uint32_t kStep = 0x80171580;   // u8, level change per tick
constexpr std::uint32_t kX0 = 0x801B1428;     // s16 each
constexpr std::uint32_t kY0 = 0x8017159E;
constexpr std::uint32_t kX1 = 0x801A6C58;
constexpr std::uint32_t kY1 = 0x801A48B6;

enum Mode : std::int8_t { kCleared = -2, kFadingIn = -1, kIdle = 0, kFadingOut = 1, kCovered = 2 };
}  // namespace fade

}  // namespace game::section00
