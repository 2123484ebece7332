#pragma once
// The screen wipe that hides area and room changes and exits: a square window centred on the
// 320 x 240 screen that opens from the centre or closes onto it over a number of ticks, drawn as an
// iris (the window under a stretched 32 x 32 intensity mask, the screen outside filled) or as a
// letterbox (soft bands closing in from the top and the bottom).

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_SCREEN_WIPE(F, ALIAS)                                                  \
    /* a0-a3 red, green, blue, alpha (low 8 bits); stack words 5-8 x0, y0, x1, y1; 9 kind. */ \
    F(velm_wipe_draw_box, 0x801BDAF0, 0x9CC)                                                  \
    F(velm_wipe_init, 0x801BE4BC, 0x9C)                                                       \
    /* -> v0 1 while a wipe runs. */                                                          \
    F(velm_wipe_is_running, 0x801BE558, 0x10)                                                 \
    /* a0 length in ticks, a1 kind (halfwords). */                                            \
    F(velm_wipe_start, 0x801BE568, 0x38)                                                      \
    F(velm_wipe_reset_to_kind_1, 0x801BE5A0, 0x28)                                            \
    F(velm_wipe_reset, 0x801BE5C8, 0x28)                                                      \
    F(velm_wipe_update, 0x801BE5F0, 0x13C)                                                    \
    F(velm_wipe_draw, 0x801BE72C, 0xC0)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_SCREEN_WIPE)

namespace game::section03 {

// The wipe's state (`velm_wipe_state`), globals of their own widths.
namespace wipe {
constexpr std::uint32_t kRunning = 0x8021811A;  // s16
constexpr std::uint32_t kLength = 0x80217186;   // s16, ticks
constexpr std::uint32_t kCounter = 0x802171A4;  // u16
constexpr std::uint32_t kKind = 0x8021719E;     // s16
constexpr std::uint32_t kX0 = 0x8021811C;       // f32 each
constexpr std::uint32_t kY0 = 0x80217194;
constexpr std::uint32_t kX1 = 0x802171E4;
constexpr std::uint32_t kY1 = 0x80217198;
constexpr std::uint32_t kRed = 0x802171A6;    // u8
constexpr std::uint32_t kGreen = 0x802171E8;  // u8
constexpr std::uint32_t kBlue = 0x80217184;   // u8
constexpr std::uint32_t kAlpha = 0x80217190;  // s16, low 8 bits used
constexpr std::uint32_t kMaskAsset = 0x8021718C;

// Kinds 0 and 2 open the window; the iris draws kinds below 2, the letterbox the others.
enum Kind : std::int16_t { kIrisOpening = 0, kIrisClosing = 1, kLetterboxOpening = 2, kLetterboxClosing = 3 };
}  // namespace wipe

}  // namespace game::section03
