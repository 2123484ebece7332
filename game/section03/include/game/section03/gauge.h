#pragma once
// The creature gauge near the bottom of the screen: a darkened, bevelled frame with a coloured bar
// of at most 135 pixels and a short fading tip. The main-creature stage overlays open it and set
// its value; the world's main draw draws it after the HUD.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_GAUGE(F, ALIAS)                           \
    /* a0-a2 red, green, blue (bytes), a3 bar length (float). */ \
    F(velm_gauge_draw_bar, 0x801BE7EC, 0x484)                    \
    F(velm_gauge_reset, 0x801BEC70, 0x34)                        \
    /* a0 maximum (halfword), a1-a3 red, green, blue. */         \
    F(velm_gauge_open, 0x801BECA4, 0x40)                         \
    /* a0 value (halfword). */                                   \
    F(velm_gauge_set_value, 0x801BECE4, 0x88)                    \
    F(velm_gauge_draw, 0x801BED6C, 0x44)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_GAUGE)

namespace game::section03 {

// The gauge's state (`velm_gauge_state`), globals of their own widths.
namespace gauge {
constexpr std::uint32_t kShown = 0x802171A8;    // s16
constexpr std::uint32_t kMaximum = 0x80218118;  // s16
constexpr std::uint32_t kBar = 0x802171A0;      // f32, pixels
constexpr std::uint32_t kRed = 0x802171E0;      // u8
constexpr std::uint32_t kGreen = 0x8021719C;    // u8
constexpr std::uint32_t kBlue = 0x80217188;     // u8
// The tip's doubles in the module's read-only data: the alpha next to the bar's end, its step
// per column outward, and the bias of the double-to-unsigned conversion.
constexpr std::uint32_t kTipAlpha = 0x80210538;
constexpr std::uint32_t kTipAlphaStep = 0x80210530;
constexpr std::uint32_t kUnsignedBias = 0x80210540;
}  // namespace gauge

}  // namespace game::section03
