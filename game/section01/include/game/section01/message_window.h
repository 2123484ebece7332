#pragma once
// The message window: the dialogue box at the bottom of the screen in which the pages of a message
// appear glyph by glyph or at once, with per-character variants, colours, a page arrow, one-way
// jumps and two-way choices.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION01_MESSAGE_WINDOW(F, ALIAS)                          \
    F(velm_message_indicator_draw, 0x801B63B8, 0x2DC)                    \
    F(velm_message_reset, 0x801B7028, 0xD8)                              \
    /* -> v0 1 when the last answer was the first one. */                \
    F(velm_text_flag_is_clear, 0x801B7100, 0x10)                         \
    F(velm_message_close, 0x801B7110, 0x20)                              \
    /* -> v0 the open byte. */                                           \
    F(velm_message_is_open, 0x801B7130, 0xC)                             \
    /* a0 message: the array of its pages' text addresses. */            \
    F(velm_message_open, 0x801B713C, 0x180)                              \
    /* a0 window record. */                                              \
    F(velm_message_next_page, 0x801B72BC, 0x124)                         \
    /* a0 window record: the text of the current character's variant. */ \
    F(velm_s1_801B73E0, 0x801B73E0, 0xE8)                                \
    /* a0 window record, a1 nonzero: stop after one character. */        \
    F(velm_message_parse, 0x801B74C8, 0x570)                             \
    /* a0 window record. */                                              \
    F(velm_message_advance, 0x801B7A38, 0x17C)                           \
    F(velm_message_update, 0x801B7BB4, 0x218)                            \
    F(velm_message_draw, 0x801B7DCC, 0x5A4)

VELM_SECTION_FUNCTIONS(section01, VELM_SECTION01_MESSAGE_WINDOW)

namespace game::section01 {

// The bobbing of the page indicator, the page arrow and the choice cursor, which their draws
// advance: the first word of each, and the cursor's offset.
constexpr std::uint32_t kIndicatorBobDirection = 0x801B8D10;
constexpr std::uint32_t kArrowBobDirection = 0x801B8D38;
constexpr std::uint32_t kCursorBobDirection = 0x801B8D08;
constexpr std::uint32_t kCursorBobOffset = 0x801B8D88;

constexpr std::uint32_t kMessageWindow = 0x801B8D50;
constexpr std::uint32_t kMessageCells = 0x801B8950;
constexpr std::uint32_t kMessageCellCount = 100;
constexpr std::int32_t kEmptyCell = -9999;

// The text codes the window and the text slots act on.
namespace text {
constexpr std::uint16_t kCommonMarker = 0x8BA4;  // the variant for every character
constexpr std::uint16_t kPageEnd = 0x8F49;
constexpr std::uint16_t kMessageEnd = 0x8AAE;
constexpr std::uint16_t kContinue = 0x91B1;
constexpr std::uint16_t kColourA = 0x9492;
constexpr std::uint16_t kColourB = 0x90D4;
constexpr std::uint16_t kColourC = 0x90C2;
constexpr std::uint16_t kColourD = 0x89A9;
constexpr std::uint16_t kPageArrow = 0x8E9F;
constexpr std::uint16_t kJump = 0x94F2;
constexpr std::uint16_t kChoice = 0x939A;
constexpr std::uint16_t kFirstAnswerJump = 0x905E;
constexpr std::uint16_t kSecondAnswerJump = 0x8B55;
constexpr std::uint16_t kIndicator = 0x897E;
}  // namespace text

enum MessageRevealMode : std::int16_t { kRevealIdle = 0, kRevealPage = 1, kRevealOneCode = 2, kRevealRest = 3 };
enum MessagePageEnd : std::int16_t { kNoPageEnd = 0, kEndsMessage = 1, kEndsPage = 2 };
enum MessageJump : std::int16_t { kNoJump = 0, kOneWayJump = 1, kTwoWayChoice = 2 };

struct velm_message_window : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> active{this, 0x00};  // 0 requests the close
    GuestField<std::int32_t> x0{this, 0x04};
    GuestField<std::int32_t> y0{this, 0x08};
    GuestField<std::int32_t> advance{this, 0x0C};  // per glyph
    GuestField<std::int32_t> line{this, 0x10};     // per line
    GuestField<std::uint32_t> text{this, 0x14};    // the next code to parse
    GuestField<std::int16_t> auto_ticks{this, 0x18};
    GuestField<std::int16_t> auto_counter{this, 0x1A};
    GuestField<std::int16_t> reveal{this, 0x1C};  // nonzero: one code per tick
    GuestField<std::int16_t> reveal_ticks{this, 0x1E};
    GuestField<std::int16_t> page_spare{this, 0x20};  // only ever cleared with the page state
    GuestField<std::int16_t> cell_count{this, 0x22};
    GuestField<std::int16_t> reveal_mode{this, 0x24};
    GuestField<std::int16_t> page_end{this, 0x26};
    GuestField<std::int16_t> jump{this, 0x28};
    GuestField<std::int16_t> choice_shown{this, 0x2A};
    GuestField<std::int16_t> selection{this, 0x2C};  // 0 the first (left) answer, 1 the second
};

// What a message opens with (kMessageDefaults, in the section's data): the window's corner, its
// glyph advance and line height, and its automatic-page and reveal words, of which the window keeps
// the low halves.
struct velm_message_defaults : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 24;
    GuestField<std::int32_t> x0{this, 0x00};
    GuestField<std::int32_t> y0{this, 0x04};
    GuestField<std::int32_t> advance{this, 0x08};
    GuestField<std::int32_t> line{this, 0x0C};
    GuestField<std::uint32_t> auto_ticks{this, 0x10};
    GuestField<std::uint32_t> reveal{this, 0x14};
};

// The text of the current character's variant of the text at `text`: the two bytes after the
// first marker that is that character's or the common one. A text without either within the
// longest a variant list can be is left as it stands, so a damaged text cannot run the scan on.
std::uint32_t text_variant(GuestMemory mem, std::uint32_t text);

}  // namespace game::section01
