#pragma once
// The fixed-pitch 2D text of the common overlay: a font sheet of 12 x 12 cells, the table that maps
// the game's two-byte character codes to cells, one glyph as a textured rectangle, zero-terminated
// strings, the 2D prologue every text drawer writes first, and the text images' loader.

#include "game/function_table.h"
#include "game/section00/text_codes.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION01_TEXT_DRAWING(F, ALIAS)                                                     \
    F(velm_dl_emit_2d_setup, 0x801B5ED0, 0x120)                                                   \
    /* a0 cell x (12 x column), a1 cell y (12 x row), a2 screen x, a3 screen y (float bits),    \
       stack words 5 texels, 6 palette. */ \
    F(velm_text_draw_glyph, 0x801B5FF0, 0x3C8)                                                    \
    /* a0 address of a two-byte code -> v0 its cell, -1 when the code has none. */                \
    F(velm_text_code_to_cell, 0x801B6694, 0xBC)                                                   \
    /* a0 string of two-byte codes ended by 0, a1 x, a2 y. */                                     \
    F(velm_text_draw_string, 0x801B6750, 0xE0)                                                    \
    F(velm_text_load_assets, 0x801B6830, 0x12C)                                                   \
    F(velm_text_assets_add_ref, 0x801B695C, 0x48)

VELM_SECTION_FUNCTIONS(section01, VELM_SECTION01_TEXT_DRAWING)

namespace game::section01 {

// The font sheet: 16 cells a row, each 12 x 12 texels.
constexpr std::int32_t kCellPixels = 12;
constexpr std::int32_t kCellsPerRow = 16;
constexpr std::uint32_t kFontCodeTable = 0x801B8490;  // big-endian codes in cell order, ended by 0xFFFF
// The message window's defaults follow the table in the section's data, so that is all the room it
// has: a table a patch left without its end finds no cell past it instead of reading on.
constexpr std::uint32_t kMessageDefaults = 0x801B86B4;
constexpr std::uint32_t kFontCodeTableEntries = (kMessageDefaults - kFontCodeTable) / 2;
constexpr std::uint32_t kFontTexels = 0x801B8D90;
// The palette glyphs are drawn with: the data of one of the four text palettes.
constexpr std::uint32_t kFontPalette = 0x801B8D0C;
// Asset handles (words) of the four text palettes.
constexpr std::uint32_t kPaletteAHandle = 0x801B8D84;  // the default colour
constexpr std::uint32_t kPaletteBHandle = 0x801B8EC0;
constexpr std::uint32_t kPaletteCHandle = 0x801B8D1C;
constexpr std::uint32_t kPaletteDHandle = 0x801B8D20;
// The message indicator image.
constexpr std::uint32_t kIndicatorTexels = 0x801B8944;
constexpr std::uint32_t kIndicatorPalette = 0x801B8D14;

constexpr std::uint32_t kTextCodeBytes = section00::velm_text_code::kSize;
using section00::text_code;

// The data of a text palette, by the word that holds its handle.
std::uint32_t text_palette(GuestMemory mem, std::uint32_t handle_word);

// velm_text_draw_glyph from the font sheet with the current palette: the glyph at cell
// coordinates (cx, cy), or the glyph of a cell index.
void draw_font_glyph(std::uint8_t* rdram, guest_context* ctx, std::int32_t cx, std::int32_t cy, float x, float y);
void draw_cell_glyph(std::uint8_t* rdram, guest_context* ctx, std::int32_t cell, float x, float y);

}  // namespace game::section01
