#pragma once
// The built-in 8-pixel bitmap font (one character or the text buffer) and the debug timing meter
// that shows how long the update, the drawing and the graphics task took as coloured bars.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_TEXT_OUTPUT(F, ALIAS)                                                       \
    /* a0 x, a1 y, a2 scale divisor (1-256 spans of 760000 ticks over the meter). */               \
    F(velm_debug_perf_meter_draw, 0x800328E0, 0x8C4)                                               \
    F(velm_perf_reset, 0x800331A4, 0x54)                                                           \
    F(velm_perf_measure_draw, 0x80033270, 0x38)                                                    \
    F(velm_text_set_state, 0x800332A8, 0x208)                                                      \
    /* a0 red, a1 green, a2 blue (0-31). */                                                        \
    F(velm_text_set_palette_colour, 0x800334B0, 0x24)                                              \
    /* a0 character code, a1 x, a2 y (16-bit), a3 horizontal scale (float bits), stack word 5    \
       vertical scale (float bits). */ \
    F(velm_text_draw_char, 0x800334D4, 0x318)                                                      \
    /* a0 red, a1 green, a2 blue (0-255). */                                                       \
    F(velm_text_set_colour, 0x800337EC, 0x38)                                                      \
    /* a0 x, a1 y. */                                                                              \
    F(velm_text_draw_buffer, 0x80033824, 0x1CC)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_TEXT_OUTPUT)

namespace game::section00 {

// The font and the text buffer.
constexpr std::uint32_t kFontTexture = 0x8006FEB8;
constexpr std::uint32_t kFontPalette = 0x80070EB8;
constexpr std::uint32_t kTextColourEntry = 0x80070ED6;  // palette entry 15
constexpr std::uint32_t kFontCharacters = 0x80070ED8;   // 80 character codes, by glyph number
constexpr std::uint32_t kFontGlyphRows = 0x80070F2C;    // per glyph row: top line, height (s8)
constexpr std::uint32_t kTextBuffer = 0x801AEB90;

// The drawing time of the frame so far, in count-register ticks.
constexpr std::uint32_t kDrawDuration = 0x801AC6C0;

// What the meter prints: its format string and the doubles that turn ticks into its figures.
constexpr std::uint32_t kMeterFormat = 0x8007CEB0;
constexpr std::uint32_t kMeterUpdateFactors[2] = {0x8007CEE0, 0x8007CEE8};
constexpr std::uint32_t kMeterDrawFactors[2] = {0x8007CF00, 0x8007CF08};
constexpr std::uint32_t kMeterTotalFactor = 0x8007CF20;
constexpr std::uint32_t kMeterGeometryFactors[2] = {0x8007CF38, 0x8007CF40};
constexpr std::uint32_t kMeterRasterFactors[2] = {0x8007CF58, 0x8007CF60};

}  // namespace game::section00
