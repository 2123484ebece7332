// The message window. A page's codes are parsed into the cells (the whole page at once, or one
// character per tick), drawn from the cells each frame, and the page ends at its page-end or
// message-end code, where A (or B on a choice) moves on. Texts may come from translations, so the
// parser never writes past the cells: a page with more than the cells hold ends the message at its
// last cell, which also bounds a page whose end code is missing.
#include "game/section01/message_window.h"

#include "game/section00/sound_interface.h"

#include "game/section00/controller_tables.h"
#include "game/section00/damaged_data.h"
#include "game/section00/display_list.h"
#include "game/section01/game_state.h"
#include "game/section01/text_drawing.h"
#include "game/section01/window_frames.h"
#include "osemu/errors.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/windows_and_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>

using namespace game::section01;
using game::section00::dl_append;
namespace gbi = game::section00::gbi;

namespace {

constexpr std::uint32_t kOpen = 0x801B8EB8;  // byte
constexpr std::uint32_t kMessage = 0x801B8D04;
constexpr std::uint32_t kPageIndex = 0x801B8D8C;
constexpr std::uint32_t kTextDelay = 0x801B8948;   // the page is parsed and drawn only at 0
constexpr std::uint32_t kInputDelay = 0x801B8D48;  // the buttons are read only at 0
constexpr std::uint32_t kFirstJump = 0x801B8D00;   // the one-way jump or the first answer's
constexpr std::uint32_t kSecondJump = 0x801B8D30;
constexpr std::uint32_t kLastSelection = 0x801B8D34;  // byte; survives the close
constexpr std::uint32_t kIndicatorShown = 0x801B8D2C;
constexpr std::uint32_t kIndicatorBobOffset = 0x801B8D18;
constexpr std::uint32_t kIndicatorSoundPlayed = 0x801B8D3C;
constexpr std::uint32_t kArrowBobOffset = 0x801B8D40;

// Cartridge data: X0, Y0, ADV, LINE, the auto-advance ticks and the reveal flag (the low halves
// of the last two words); the choice row's eight glyphs as (font column, font row) word pairs.
constexpr std::uint32_t kChoiceCells = 0x801B86CC;
constexpr std::uint32_t kChoiceGlyphs = 8;

constexpr std::uint16_t kCharacterMarkers[] = {0x9378, 0x9363, 0x90C3, 0x94F6, 0x8D84, 0x8CA9};
// Six variants of a full page with their markers and end codes fit well inside this.
constexpr std::uint32_t kMaxVariantScanBytes = 0x800;
// A 32-bit jump number has at most ten digits.
constexpr std::uint32_t kMaxDigits = 10;

constexpr std::uint32_t kOpenSound = 230;
constexpr std::uint32_t kIndicatorSound = 229;

// Cell values of the codes that have no font cell.
enum Cell : std::int32_t {
    kCellNoGlyph = -1,
    kCellColourA = -100,
    kCellColourB = -99,
    kCellColourC = -98,
    kCellColourD = -97,
    kCellPageArrow = -96,
    kCellJump = -95,
    kCellChoice = -94,
    kCellFirstAnswerJump = -93,
    kCellSecondAnswerJump = -92,
    kCellContinue = -91,
    kCellPageEnd = -90,
    kCellMessageEnd = -89,
    kCellIndicator = -88,
};

// The frame, and where the page arrow, the choice row and its cursor stand from (X0, Y0).
constexpr std::int32_t kFrame[4] = {32, 176, 288, 228};
constexpr std::int32_t kArrowX = 218;
constexpr std::int32_t kChoiceX = 112;
constexpr std::int32_t kCursorX = 156;
constexpr std::int32_t kCursorFirstAnswerShift = 48;
constexpr std::int32_t kRowBelow = 24;
constexpr std::int32_t kArrowCell[2] = {0, 144};
constexpr std::int32_t kCursorCell[2] = {12, 144};

// The indicator image: 24 x 24 texels.
// 8-bit indexed, 12 bytes a row
constexpr std::uint32_t kIndicatorImage = gbi::set_texture_image(gbi::texel::kColorIndex, gbi::texel::k8Bit, 12);
constexpr std::uint32_t kIndicatorLoadTile = gbi::set_tile_w0(gbi::texel::kColorIndex, gbi::texel::k8Bit, 2, 0);
constexpr std::uint32_t kIndicatorLoadExtent = gbi::tile_coordinates_w1(7, 0x2E, 0x5C);  // 10.2
constexpr std::uint32_t kIndicatorRenderTile = gbi::set_tile_w0(gbi::texel::kColorIndex, gbi::texel::k4Bit, 2, 0);
constexpr std::uint32_t kIndicatorTileSize = gbi::tile_coordinates_w1(0, 0x5C, 0x5C);
constexpr std::int32_t kIndicatorX = 48;
constexpr std::int32_t kIndicatorY = 154;
constexpr std::int32_t kIndicatorSize = 24;

velm_message_window window(std::uint8_t* rdram) { return velm_message_window{GuestMemory{rdram}, kMessageWindow}; }

void clear_cells(GuestMemory mem) {
    for (std::uint32_t i = 0; i < kMessageCellCount; ++i) {
        mem.set_s32(kMessageCells + 4 * i, kEmptyCell);
    }
}

// The text of the current page, from the message's page list; `routine` is the one turning the page.
std::uint32_t page_text(GuestMemory mem, const char* routine) {
    const std::uint32_t word = mem.u32(kMessage) + 4 * mem.u32(kPageIndex);
    return game::section00::record_word(mem, word, kTextCodeBytes, {routine, "message's page list"});
}

// The page state every new page starts from.
void start_page(GuestMemory mem, const velm_message_window& w) {
    w.auto_counter = 0;
    w.reveal_ticks = 0;
    w.page_spare = 0;
    w.cell_count = 0;
    w.reveal_mode = w.reveal != 0 ? kRevealOneCode : kRevealPage;
    w.page_end = kNoPageEnd;
    w.jump = kNoJump;
    w.choice_shown = 0;
    w.selection = 1;
    clear_cells(mem);
}

void count_down(GuestMemory mem, std::uint32_t word) { mem.set_s32(word, std::max(mem.s32(word) - 1, 0)); }

// The first byte after a number's code is always a digit; further ones while they are '0'..'9'.
std::uint32_t read_number(GuestMemory mem, std::uint32_t address, std::uint32_t word) {
    std::uint32_t value = mem.u8(address) - static_cast<std::uint32_t>('0');
    ++address;
    for (std::uint32_t digits = 1; digits < kMaxDigits; ++digits) {
        const std::uint8_t byte = mem.u8(address);
        if (byte < '0' || byte > '9') {
            break;
        }
        value = value * 10 + (byte - static_cast<std::uint32_t>('0'));
        ++address;
    }
    mem.set_u32(word, value);
    return address;
}

// False when the page has not ended.
bool end_page_by_button(std::uint8_t* rdram, guest_context* ctx, const velm_message_window& w) {
    if (w.page_end == kEndsMessage) {
        w.active = 0;
        return true;
    }
    if (w.page_end == kEndsPage) {
        GuestCall{rdram, ctx}.arg(kMessageWindow).call(velm_message_next_page);
        return true;
    }
    return false;
}

// Once per drawn frame the offset takes a step toward one limit, and at the limit turns back.
std::int32_t bob(GuestMemory mem, std::uint32_t direction_word, std::uint32_t offset_word, std::int32_t limit,
                 bool rising_while_set) {
    const bool set = mem.s32(direction_word) != 0;
    std::int32_t offset = mem.s32(offset_word);
    const bool turned = set == rising_while_set ? ++offset > limit : --offset < -limit;
    if (turned) {
        offset = set == rising_while_set ? limit : -limit;
        mem.set_s32(direction_word, set ? 0 : 1);
    }
    mem.set_s32(offset_word, offset);
    return offset;
}

float screen(std::int32_t v) { return static_cast<float>(v); }

void draw_choice_row(std::uint8_t* rdram, guest_context* ctx, const velm_message_window& w) {
    const GuestMemory mem{rdram};
    const std::int32_t x0 = w.x0;
    const std::int32_t y = w.y0 + kRowBelow;
    for (std::uint32_t k = 0; k < kChoiceGlyphs; ++k) {
        const float x = screen(x0 + kChoiceX + kCellPixels * static_cast<std::int32_t>(k));
        std::int32_t cx = kCellPixels * mem.s32(kChoiceCells + 8 * k);
        std::int32_t cy = kCellPixels * mem.s32(kChoiceCells + 8 * k + 4);
        {
            NativeHookSite site{ctx};
            site.s0 = k;
            site.a0 = static_cast<std::uint32_t>(cx);
            site.a1 = static_cast<std::uint32_t>(cy);
            site.a2 = std::bit_cast<std::uint32_t>(x);
            site.a3 = std::bit_cast<std::uint32_t>(screen(y));
            velm_native_localized_choice_cell(rdram, ctx);
            cx = static_cast<std::int32_t>(static_cast<std::uint32_t>(site.a0));
            cy = static_cast<std::int32_t>(static_cast<std::uint32_t>(site.a1));
        }
        draw_font_glyph(rdram, ctx, cx, cy, x, screen(y));
    }
    const std::int32_t o = bob(mem, kCursorBobDirection, kCursorBobOffset, 1, true);
    const std::int32_t shift = w.selection == 0 ? kCursorFirstAnswerShift : 0;
    draw_font_glyph(rdram, ctx, kCursorCell[0], kCursorCell[1], screen(x0 + kCursorX + o - shift), screen(y));
}

void draw_cells(std::uint8_t* rdram, guest_context* ctx, const velm_message_window& w) {
    const GuestMemory mem{rdram};
    mem.set_u32(kFontPalette, text_palette(mem, kPaletteAHandle));
    std::int32_t column = 0;
    std::int32_t line = 0;
    const std::int32_t count = w.cell_count;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t v = mem.s32(kMessageCells + 4 * static_cast<std::uint32_t>(i));
        if (v == kCellPageEnd || v == kCellMessageEnd) {
            return;
        }
        if (v >= 0) {
            draw_cell_glyph(rdram, ctx, v, screen(w.x0 + column * w.advance), screen(w.y0 + line * w.line));
            ++column;
            continue;
        }
        switch (v) {
            case kCellContinue:
                column = 0;
                ++line;
                break;
            case kCellColourA:
                mem.set_u32(kFontPalette, text_palette(mem, kPaletteAHandle));
                break;
            case kCellColourB:
                mem.set_u32(kFontPalette, text_palette(mem, kPaletteBHandle));
                break;
            case kCellColourC:
                mem.set_u32(kFontPalette, text_palette(mem, kPaletteCHandle));
                break;
            case kCellColourD:
                mem.set_u32(kFontPalette, text_palette(mem, kPaletteDHandle));
                break;
            case kCellPageArrow: {
                const std::int32_t o = bob(mem, kArrowBobDirection, kArrowBobOffset, 1, true);
                draw_font_glyph(rdram, ctx, kArrowCell[0], kArrowCell[1], screen(w.x0 + kArrowX),
                                screen(w.y0 + kRowBelow + o));
                break;
            }
            case kCellChoice:
                draw_choice_row(rdram, ctx, w);
                break;
            case kCellNoGlyph:
                ++column;
                break;
            default:
                break;
        }
    }
}

}  // namespace

std::uint32_t game::section01::text_variant(GuestMemory mem, std::uint32_t text) {
    const std::uint8_t character = velm_game_state{mem}.current_character;
    // A character outside the six has no marker of its own: only the common variant answers.
    const std::uint16_t own =
        character < std::size(kCharacterMarkers) ? kCharacterMarkers[character] : text::kCommonMarker;
    for (std::uint32_t offset = 0; offset < kMaxVariantScanBytes; offset += 2) {
        const std::uint16_t code = text_code(mem, text + offset);
        if (code == own || code == text::kCommonMarker) {
            return text + offset + 2;
        }
    }
    return text;
}

void velm_message_indicator_draw(std::uint8_t* rdram, guest_context* ctx) {
    velm_native_ui_draw_boundary(rdram, ctx, game::section01::fn::velm_message_indicator_draw, 0);
    const GuestMemory mem{rdram};
    if (mem.s32(kIndicatorSoundPlayed) == 0) {
        if (velm_native_ui_sound_gate(game::section01::fn::velm_message_indicator_draw)) {
            GuestCall{rdram, ctx}.arg(kIndicatorSound).arg(1).call(velm_sound_play_effect);
        }
        mem.set_s32(kIndicatorSoundPlayed, 1);
    }
    const std::int32_t o = bob(mem, kIndicatorBobDirection, kIndicatorBobOffset, 2, false);
    dl_append(mem, gbi::kOtherModeTextureLut, gbi::kTextureLutRgba16);
    dl_append(mem, gbi::kSetTextureImagePalette, mem.u32(kIndicatorPalette));
    dl_append(mem, gbi::kTileSync, 0);
    dl_append(mem, gbi::kSetTilePalette, gbi::kTile7);
    dl_append(mem, gbi::kLoadSync, 0);
    dl_append(mem, gbi::kLoadTlut, gbi::kLoadTlut16Colours);
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, kIndicatorImage, mem.u32(kIndicatorTexels));
    dl_append(mem, kIndicatorLoadTile, gbi::kTile7);
    dl_append(mem, gbi::kLoadSync, 0);
    dl_append(mem, gbi::kLoadTile, kIndicatorLoadExtent);
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, kIndicatorRenderTile, 0);
    dl_append(mem, gbi::kSetTileSize, kIndicatorTileSize);
    dl_append(mem, gbi::kSetTileSize, kIndicatorTileSize);
    dl_append(mem,
              gbi::kTextureRect | gbi::rectangle_corner(kIndicatorX + kIndicatorSize, kIndicatorY + kIndicatorSize + o),
              gbi::rectangle_corner(kIndicatorX, kIndicatorY + o));
    dl_append(mem, gbi::kRdpHalf1, 0);
    dl_append(mem, gbi::kRdpHalf2, gbi::kTextureRectangleUnitSteps);
    velm_native_ui_draw_boundary(rdram, ctx, game::section01::fn::velm_message_indicator_draw, 1);
}

// ADV and LINE keep their values, and the last answer stays for velm_text_flag_is_clear.
void velm_message_reset(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    const velm_message_window w = window(rdram);
    w.active = 0;
    w.x0 = 0;
    w.y0 = 0;
    w.text = 0;
    for (std::uint32_t offset = 0x18; offset <= 0x2A; offset += 2) {
        mem.set_s16(kMessageWindow + offset, 0);
    }
    w.selection = 1;
    mem.set_u32(kPageIndex, 0);
    mem.set_u32(kFirstJump, 0);
    mem.set_u32(kSecondJump, 0);
    clear_cells(mem);
    mem.set_u32(kIndicatorShown, 0);
    mem.set_u32(kIndicatorSoundPlayed, 0);
}

void velm_text_flag_is_clear(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, GuestMemory{rdram}.u8(kLastSelection) == 0 ? 1 : 0);
}

void velm_message_close(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory{rdram}.set_u8(kOpen, 0);
    GuestCall{rdram, ctx}.call(velm_message_reset);
}

void velm_message_is_open(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, GuestMemory{rdram}.s8(kOpen));
}

void velm_message_open(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t message = GuestArgs{rdram, ctx}.u32(0);
    // Message words come from cartridge tables a mod may patch: a message whose page list or first
    // text lies outside guest RAM opens nothing rather than have the window read text from there.
    if (!guest_range_in_rdram(message, 4) || !guest_range_in_rdram(GuestMemory{rdram}.u32(message), 1)) {
        char text[96];
        std::snprintf(text, sizeof text, "Message 0x%08X is not a message in guest RAM: not opened",
                      static_cast<unsigned>(message));
        osemu::report_notice(text);
        return;
    }
    {
        NativeHookSite site{ctx};
        site.a0 = message;
        velm_native_message_open_note(rdram, ctx);
    }
    const GuestMemory mem{rdram};
    const velm_message_window w = window(rdram);
    mem.set_u8(kOpen, 1);
    mem.set_u32(kMessage, message);
    w.active = 1;
    const velm_message_defaults defaults{mem, kMessageDefaults};
    w.x0 = defaults.x0;
    w.y0 = defaults.y0;
    w.advance = defaults.advance;
    w.line = defaults.line;
    w.auto_ticks = static_cast<std::int16_t>(defaults.auto_ticks.get());
    w.reveal = static_cast<std::int16_t>(defaults.reveal.get());
    w.text = mem.u32(message);
    mem.set_u32(kPageIndex, 0);
    start_page(mem, w);
    mem.set_u8(kLastSelection, 1);
    mem.set_s32(kTextDelay, 8);
    mem.set_s32(kInputDelay, 12);
    mem.set_u32(kFirstJump, 0);
    mem.set_u32(kSecondJump, 0);
    GuestCall{rdram, ctx}.arg(kOpenSound).arg(1).call(velm_sound_play_effect);
}

// The page index already points past a parsed page end, so a jump of k skips k pages.
void velm_message_next_page(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_message_window w{mem, GuestArgs{rdram, ctx}.u32(0)};
    std::uint32_t page = mem.u32(kPageIndex);
    if (w.jump == kOneWayJump) {
        page += mem.u32(kFirstJump);
    } else if (w.jump == kTwoWayChoice) {
        page += mem.u32(w.selection == 1 ? kSecondJump : kFirstJump);
    }
    mem.set_u32(kPageIndex, page);
    w.text = page_text(mem, "velm_message_next_page");
    start_page(mem, w);
    mem.set_s32(kTextDelay, 4);
    mem.set_s32(kInputDelay, 8);
}

void velm_s1_801B73E0(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t record = GuestArgs{rdram, ctx}.u32(0);
    const velm_message_window w{mem, record};
    w.text = text_variant(mem, w.text);
    NativeHookSite site{ctx};
    site.a0 = record;
    velm_native_message_text_redirect(rdram, ctx);
}

// Every stored cell but a stop code's counts. After a continue code the next page's text is taken
// from two bytes past its marker, as every code without digits moves on by two: the next page's
// first character is not shown.
void velm_message_parse(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t record = args.u32(0);
    const bool one_character = args.u32(1) != 0;
    const velm_message_window w{mem, record};
    std::uint32_t n = static_cast<std::uint16_t>(w.cell_count);
    std::uint32_t address = w.text;
    const auto store = [&](std::int32_t cell) { mem.set_s32(kMessageCells + 4 * n, cell); };
    for (;;) {
        const std::uint16_t code = text_code(mem, address);
        bool character = false;
        if (code == text::kPageEnd || code == text::kMessageEnd) {
            if (n < kMessageCellCount) {
                store(code == text::kPageEnd ? kCellPageEnd : kCellMessageEnd);
            }
            if (code == text::kPageEnd) {
                mem.set_u32(kPageIndex, mem.u32(kPageIndex) + 1);
            }
            break;
        }
        if (n >= kMessageCellCount) {
            break;
        }
        switch (code) {
            case text::kContinue:
                store(kCellContinue);
                mem.set_u32(kPageIndex, mem.u32(kPageIndex) + 1);
                w.text = page_text(mem, "velm_message_parse");
                GuestCall{rdram, ctx}.arg(record).call(velm_s1_801B73E0);
                address = w.text + 2;
                break;
            case text::kColourA:
                store(kCellColourA);
                address += 2;
                break;
            case text::kColourB:
                store(kCellColourB);
                address += 2;
                break;
            case text::kColourC:
                store(kCellColourC);
                address += 2;
                break;
            case text::kColourD:
                store(kCellColourD);
                address += 2;
                break;
            case text::kPageArrow:
                store(kCellPageArrow);
                mem.set_s32(kArrowBobOffset, 1);
                mem.set_s32(kArrowBobDirection, 0);
                address += 2;
                break;
            case text::kJump:
                store(kCellJump);
                w.jump = kOneWayJump;
                address = read_number(mem, address + 2, kFirstJump);
                break;
            case text::kChoice:
                store(kCellChoice);
                w.jump = kTwoWayChoice;
                w.choice_shown = 1;
                mem.set_s32(kCursorBobOffset, 1);
                mem.set_s32(kCursorBobDirection, 0);
                address += 2;
                break;
            case text::kFirstAnswerJump:
                store(kCellFirstAnswerJump);
                address = read_number(mem, address + 2, kFirstJump);
                break;
            case text::kSecondAnswerJump:
                store(kCellSecondAnswerJump);
                address = read_number(mem, address + 2, kSecondJump);
                break;
            case text::kIndicator:
                store(kCellIndicator);
                mem.set_u32(kIndicatorShown, 1);
                mem.set_s32(kIndicatorBobDirection, 0);
                mem.set_s32(kIndicatorBobOffset, 0);
                address += 2;
                break;
            default:
                store(GuestCall{rdram, ctx}.arg(address).call(velm_text_code_to_cell).s_v0());
                address += 2;
                character = true;
                break;
        }
        ++n;
        if (one_character && character) {
            break;
        }
    }
    w.cell_count = static_cast<std::int16_t>(n);
    w.text = address;
    if (w.jump == kNoJump) {
        mem.set_u32(kFirstJump, 0);
        mem.set_u32(kSecondJump, 0);
    }
}

// A page revealed code by code stops in front of its end code without parsing it: its page index
// stays, so A at that page end shows the same page again. Only a page parsed whole, or whose end
// follows a control code, moves the index on. A page that filled the cells before its end ends
// the message there.
void velm_message_advance(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t record = GuestArgs{rdram, ctx}.u32(0);
    const velm_message_window w{mem, record};
    const auto at_end = [&] {
        const std::uint16_t code = text_code(mem, w.text);
        return code == text::kPageEnd || code == text::kMessageEnd;
    };
    if (w.reveal != 0) {
        w.reveal_ticks = 0;
        if (at_end()) {
            w.reveal_mode = kRevealIdle;
        } else if (w.reveal_mode == kRevealIdle) {
            w.reveal_mode = kRevealOneCode;
        }
    }
    switch (w.reveal_mode) {
        case kRevealPage:
            GuestCall{rdram, ctx}.arg(record).call(velm_s1_801B73E0);
            GuestCall{rdram, ctx}.arg(record).arg(0).call(velm_message_parse);
            break;
        case kRevealOneCode:
            if (mem.s32(kMessageCells) == kEmptyCell) {
                GuestCall{rdram, ctx}.arg(record).call(velm_s1_801B73E0);
            }
            GuestCall{rdram, ctx}.arg(record).arg(1).call(velm_message_parse);
            break;
        case kRevealRest:
            GuestCall{rdram, ctx}.arg(record).arg(0).call(velm_message_parse);
            break;
        default:
            return;
    }
    w.reveal_mode = kRevealIdle;
    const std::uint16_t code = text_code(mem, w.text);
    if (code == text::kMessageEnd) {
        w.page_end = kEndsMessage;
    } else if (code == text::kPageEnd) {
        w.page_end = kEndsPage;
    } else {
        const bool overflowed = static_cast<std::uint16_t>(w.cell_count) >= kMessageCellCount;
        w.page_end = overflowed ? kEndsMessage : kNoPageEnd;
    }
}

void velm_message_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (mem.u8(kOpen) == 0) {
        return;
    }
    const velm_message_window w = window(rdram);
    if (w.auto_ticks != 0) {
        if (w.auto_counter < w.auto_ticks) {
            w.auto_counter = static_cast<std::int16_t>(w.auto_counter + 1);
        } else if (w.page_end == kEndsMessage) {
            w.active = 0;
        } else {
            GuestCall{rdram, ctx}.arg(kMessageWindow).call(velm_message_next_page);
        }
    } else if (mem.s32(kTextDelay) == 0 && mem.s32(kInputDelay) == 0) {
        const std::uint16_t pressed = mem.u16(game::section00::kCurrentPadNewlyPressed);
        const std::uint16_t direction = mem.u16(game::section00::kCurrentPadStickNewlyEntered);
        const auto select = [&](std::int16_t answer) {
            if (w.jump == kNoJump) {
                return false;
            }
            w.selection = answer;
            mem.set_u8(kLastSelection, static_cast<std::uint8_t>(answer));
            return true;
        };
        if ((pressed & osemu::kContButtonA) != 0) {
            if (!end_page_by_button(rdram, ctx, w)) {
                w.reveal_mode = kRevealRest;
            }
        } else if ((direction & game::section00::kDirectionLeft) != 0) {
            select(0);
        } else if ((direction & game::section00::kDirectionRight) != 0) {
            select(1);
        } else if ((pressed & osemu::kContButtonB) != 0 && select(1)) {
            end_page_by_button(rdram, ctx, w);
        }
    }
    if (w.active != 0) {
        if (mem.s32(kTextDelay) == 0) {
            GuestCall{rdram, ctx}.arg(kMessageWindow).call(velm_message_advance);
        }
    } else {
        mem.set_u8(kOpen, 0);
        GuestCall{rdram, ctx}.call(velm_message_reset);
    }
    count_down(mem, kTextDelay);
    count_down(mem, kInputDelay);
}

void velm_message_draw(std::uint8_t* rdram, guest_context* ctx) {
    velm_native_ui_draw_boundary(rdram, ctx, game::section01::fn::velm_message_draw, 0);
    const GuestMemory mem{rdram};
    if (mem.u8(kOpen) != 0) {
        GuestCall{rdram, ctx}.arg(1).arg(kFrame[0]).arg(kFrame[1]).arg(kFrame[2]).arg(kFrame[3]).call(
            velm_window_draw_frame);
        GuestCall{rdram, ctx}.call(velm_dl_emit_2d_setup);
        if (mem.u32(kIndicatorShown) != 0) {
            GuestCall{rdram, ctx}.call(velm_message_indicator_draw);
        }
        const velm_message_window w = window(rdram);
        if (mem.s32(kTextDelay) == 0 && w.cell_count > 0) {
            draw_cells(rdram, ctx, w);
        }
    }
    velm_native_ui_draw_boundary(rdram, ctx, game::section01::fn::velm_message_draw, 1);
}
