#pragma once
// The world's two developer pages, drawn over the picture at the end of the main draw and edited
// with the first controller's d-pad: page 1 the world's debug switches (room fog, the debug text
// page, the draw-pass selector, the timing meter), page 2 a fog editor. Nothing in the game sets
// the page word, so in normal play neither page shows.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_WORLD_DEBUG_PAGES(F, ALIAS) \
    F(velm_world_debug_clear, 0x801BA804, 0x2C)    \
    /* a0 mode: nonzero draws, 0 edits. */         \
    F(velm_world_debug_page_1, 0x801BA830, 0x404)  \
    /* The fog editor; a0 mode as page 1. */       \
    F(velm_s3_801BAC34, 0x801BAC34, 0x3D8)         \
    /* a0 mode: the page the page word selects. */ \
    F(velm_world_debug_page, 0x801BB00C, 0x50)     \
    F(velm_world_debug_text_page, 0x801BB05C, 0x24)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_WORLD_DEBUG_PAGES)

namespace game::section03::velm_world_globals {
// s32, 0-9: the line both pages' cursors stand on.
constexpr std::uint32_t kDebugCursor = 0x802170E8;
// s32, 0-2: the page the debug text-page drawer shows.
constexpr std::uint32_t kDebugTextPage = 0x80217114;
}  // namespace game::section03::velm_world_globals

namespace game::section03::world_debug_format {
// Section 3's format strings of the pages' lines.
constexpr std::uint32_t kBlankLine = 0x80210450;
constexpr std::uint32_t kFogOn = 0x80210454;
constexpr std::uint32_t kTextPage = 0x80210460;
constexpr std::uint32_t kBothPasses = 0x80210470;
constexpr std::uint32_t kFirstPassOnly = 0x80210484;
constexpr std::uint32_t kSecondPassOnly = 0x80210498;
constexpr std::uint32_t kTimingMeter = 0x802104AC;
constexpr std::uint32_t kCursorMark = 0x802104BC;
constexpr std::uint32_t kFogRed = 0x802104C0;
constexpr std::uint32_t kFogGreen = 0x802104CC;
constexpr std::uint32_t kFogBlue = 0x802104D8;
constexpr std::uint32_t kFogNear = 0x802104E4;
constexpr std::uint32_t kFogFar = 0x802104F0;
}  // namespace game::section03::world_debug_format
