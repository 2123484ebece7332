#pragma once
// The boot-time controller-pak screen: with START held at power-on and a pak in controller 1, a
// full-screen list of the pak's notes with their sizes and the free space, where the player
// deletes notes, or repairs a pak without a valid ID. It draws straight into a 640 x 480 16-bit
// framebuffer with a bitmap font of its own, before the game's graphics exist.

#include "game/function_table.h"
#include "runtime/guest_memory.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_PAK_SCREEN(F, ALIAS)                                           \
    /* a0 kind 0-2, a1 row 0-16, a2 colour, a3 option colour, sp+16 shadow colour. */ \
    F(velm_pak_screen_draw_row, 0x800448E0, 0x294)                                    \
    /* a0 pages (low 16 bits). */                                                     \
    F(velm_pak_screen_draw_free_pages, 0x80044B74, 0xA0)                              \
    /* a0 serial queue, a1 retrace queue. */                                          \
    F(velm_pak_screen, 0x80044C14, 0x90C)                                             \
    /* a0 glyph table. */                                                             \
    F(velm_pak_screen_build_font, 0x80045520, 0x210)                                  \
    /* a0 value, a1 3-byte output. */                                                 \
    F(velm_pak_screen_format_number, 0x80045730, 0x6C)                                \
    /* a0 font code, a1 colour, a2 shadow colour. */                                  \
    F(velm_pak_screen_draw_char, 0x8004579C, 0xB0)                                    \
    /* a0 string, a1 maximum length, a2 colour, a3 shadow colour. */                  \
    F(velm_pak_screen_draw_string, 0x8004584C, 0x74)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_PAK_SCREEN)

namespace game::section00 {

// The screen's framebuffer: 640 x 480 pixels of 16 bits.
constexpr std::uint32_t kPakScreenFramebuffer = 0x80300000;
constexpr std::uint32_t kPakScreenWidth = 640;
constexpr std::uint32_t kPakScreenHeight = 480;
constexpr std::uint32_t kPakScreenLineBytes = 2 * kPakScreenWidth;

// The font's glyphs (16 rows of 16 bits each, bit 15 the leftmost pixel), the word holding their
// address and the text cursor: the framebuffer address of the next glyph's top-left pixel.
constexpr std::uint32_t kPakScreenFont = 0x80200000;
constexpr std::uint32_t kPakScreenGlyphTable = 0x8007FEA0;
constexpr std::uint32_t kPakScreenTextCursor = 0x8007FEA4;
constexpr std::uint32_t kPakScreenGlyphBytes = 32;
constexpr std::uint32_t kPakScreenGlyphSize = 16;  // pixels square

// What the screen knows of each note: its file state record and the state's result (0: the
// note exists; -1 once deleted).
constexpr std::uint32_t kPakScreenFileStates = 0x8007FC60;
constexpr std::uint32_t kPakScreenNoteStates = 0x8007FE60;

// Font codes: 15 is the blank, 16 + d the digit d; codes outside 15-148 draw as 59, and code 1
// only moves the cursor.
constexpr std::uint8_t kPakFontBlank = 15;
constexpr std::uint8_t kPakFontDigitZero = 16;
constexpr std::uint8_t kPakFontFirst = 15;
constexpr std::uint8_t kPakFontLast = 148;
constexpr std::uint8_t kPakFontUnknown = 59;
constexpr std::uint8_t kPakFontNarrowSpace = 1;

constexpr std::uint32_t kPakScreenExitRow = 16;

// Puts the text cursor at a pixel of the framebuffer.
void pak_screen_move_cursor(const GuestMemory& mem, std::uint32_t x, std::uint32_t y);

}  // namespace game::section00
