#pragma once
// The file screen's drawing: the header with the top menu, a card per save slot with the file's
// summary, the cursors' pointers and blinking frames, and the message window of each state.

#include "game/function_table.h"
#include "game/section02/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION02_FILE_SCREEN_DRAWING(F, ALIAS)                         \
    F(velm_file_screen_draw_message_window, 0x801BD970, 0x60)                \
    /* a0 which line (0 the first, clearing both; 1 the second), a1 text. */ \
    F(velm_file_screen_set_message_line, 0x801BD9D0, 0x9C)                   \
    F(velm_file_screen_draw_header, 0x801BDA88, 0x474)                       \
    /* a0 save slot. */                                                      \
    F(velm_s2_menu_801BDEFC, 0x801BDEFC, 0xB5C)                              \
    F(velm_file_screen_draw_pointers, 0x801BEA58, 0x350)                     \
    F(velm_s2_menu_801BEDA8, 0x801BEDA8, 0x204)                              \
    F(velm_file_screen_draw, 0x801BFC44, 0x74)

VELM_SECTION_FUNCTIONS(section02, VELM_SECTION02_FILE_SCREEN_DRAWING)

namespace game::section02 {

// The two 50-byte lines of the message window.
constexpr std::uint32_t kFileMessageLine1 = 0x801C6850;
constexpr std::uint32_t kFileMessageLine2 = 0x801C6708;
constexpr std::uint32_t kFileMessageLineBytes = 50;

// The highest play time a card can show, 99:59: the first hours digit has ten images.
constexpr std::int32_t kFileMostMinutesShown = 99 * 60 + 59;

}  // namespace game::section02
