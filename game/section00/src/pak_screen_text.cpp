// The pak screen's text: a bitmap font unpacked from a bit stream in the cartridge and the data
// image, glyphs drawn pixel by pixel with a shadow one pixel down and right, and the rows of the
// note list. The cursor moves right by a glyph's width and never wraps.
#include "game/section00/pak_screen.h"

#include "game/section00/pak_file_system.h"
#include "game/section00/strings.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/os_calls.h"

using namespace game::section00;

namespace {

constexpr std::uint32_t kFontBytes = 4320;
constexpr std::uint32_t kFontGroups = 0x80076FB8;
constexpr std::uint32_t kFontGroupCount = 4;
// The first three groups continue one stream in the cartridge; the last has its own in RAM.
constexpr std::uint32_t kFontBitsInCartridge = 0xB0000B70;
constexpr std::uint32_t kFontBitsInRam = 0x80076A80;
constexpr std::uint32_t kGlyphRowBits = 13;
constexpr std::uint32_t kGlyphFirstRow = 2;
constexpr std::uint32_t kGlyphPadBits = 2;
// The kana with voiced-sound marks are copies of their plain glyphs with marks added.
constexpr std::uint32_t kVoicedCopyFrom = 2240;
constexpr std::uint32_t kVoicedCopyTo = 3488;
constexpr std::uint32_t kVoicedCopyBytes = 800;
constexpr std::uint32_t kSemiVoicedCopyFrom = 2880;
constexpr std::uint32_t kSemiVoicedCopyTo = 3968;
constexpr std::uint32_t kSemiVoicedCopyBytes = 160;
constexpr std::uint32_t kFirstVoicedCode = 124;
constexpr std::uint32_t kFirstSemiVoicedCode = 144;
constexpr std::uint32_t kMarkOr = 0x80076FC0;
constexpr std::uint32_t kMarkAnd = 0x80076FC4;
constexpr std::uint32_t kMarkRows = 4;
constexpr std::uint32_t kSemiVoicedMarks = 8;

constexpr std::uint32_t kExitText = 0x8007DDD8;
constexpr std::uint32_t kExitTextLength = 3;
constexpr std::uint32_t kOptionTexts = 0x80076A50;
constexpr std::uint32_t kOptionLengths = 0x80076A5C;
constexpr std::uint32_t kOptionOffsets = 0x80076A64;

// Row layout in pixels.
constexpr std::uint32_t kRowTop = 84;
constexpr std::uint32_t kRowSpacing = 20;
constexpr std::uint32_t kNameX = 126;
constexpr std::uint32_t kSizeX = 406;
constexpr std::uint32_t kExitX = 94;
constexpr std::uint32_t kBottomY = 408;
constexpr std::uint32_t kOneDigitRowX = 99;
constexpr std::uint32_t kTwoDigitRowX = 92;
constexpr std::uint32_t kSecondDigitX = 100;
constexpr std::uint32_t kRowMarkX = 111;
constexpr std::uint8_t kExtensionMark = 60;
constexpr std::uint8_t kRowMark = 62;
constexpr std::int32_t kExtensionBackstep = 8;
constexpr std::uint32_t kNumberCodes = 3;

// Bits most significant first across big-endian words of the bus.
class FontBits {
public:
    FontBits(std::uint8_t* rdram, guest_context* ctx, std::uint32_t source)
        : rdram_(rdram), ctx_(ctx), next_word_(source) {}

    std::uint32_t take(std::uint32_t count) {
        std::uint32_t value = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (left_ == 0) {
                word_ = GuestCall{rdram_, ctx_}.arg(next_word_).call(velm_native_bus_load_word).v0();
                next_word_ += 4;
                left_ = 32;
            }
            --left_;
            value = (value << 1) | ((word_ >> left_) & 1u);
        }
        return value;
    }

private:
    std::uint8_t* rdram_;
    guest_context* ctx_;
    std::uint32_t next_word_;
    std::uint32_t word_ = 0;
    std::uint32_t left_ = 0;
};

void cursor_step(const GuestMemory& mem, std::int32_t pixels) {
    const std::uint32_t cursor = mem.u32(kPakScreenTextCursor);
    mem.set_u32(kPakScreenTextCursor, cursor + static_cast<std::uint32_t>(2 * pixels));
}

void draw_char(std::uint8_t* rdram, guest_context* ctx, std::uint32_t code, std::uint32_t colour,
               std::uint32_t shadow) {
    GuestCall{rdram, ctx}.arg(code).arg(colour).arg(shadow).call(velm_pak_screen_draw_char);
}

void draw_string(std::uint8_t* rdram, guest_context* ctx, std::uint32_t string, std::uint32_t length,
                 std::uint32_t colour, std::uint32_t shadow) {
    GuestCall{rdram, ctx}.arg(string).arg(length).arg(colour).arg(shadow).call(velm_pak_screen_draw_string);
}

void draw_number(std::uint8_t* rdram, guest_context* ctx, std::uint32_t value, std::uint32_t colour,
                 std::uint32_t shadow) {
    const GuestStackFrame frame(ctx, 4);
    GuestCall{rdram, ctx}.arg(value).arg(frame.local(0)).call(velm_pak_screen_format_number);
    draw_string(rdram, ctx, frame.local(0), kNumberCodes, colour, shadow);
}

std::uint32_t pages_of(std::uint32_t bytes) { return guest_divu(bytes + 255, 256).lo; }

}  // namespace

void game::section00::pak_screen_move_cursor(const GuestMemory& mem, std::uint32_t x, std::uint32_t y) {
    mem.set_u32(kPakScreenTextCursor, kPakScreenFramebuffer + kPakScreenLineBytes * y + 2 * x);
}

void velm_pak_screen_build_font(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t table = GuestArgs{rdram, ctx}.u32(0);
    const GuestMemory mem{rdram};
    mem.set_u32(kPakScreenGlyphTable, table);
    mem.fill(table, 0, kFontBytes);
    FontBits bits{rdram, ctx, kFontBitsInCartridge};
    for (std::uint32_t group = 0; group < kFontGroupCount; ++group) {
        if (group == kFontGroupCount - 1) {
            bits = FontBits{rdram, ctx, kFontBitsInRam};
        }
        const std::uint32_t first = mem.u8(kFontGroups + 2 * group);
        const std::uint32_t count = mem.u8(kFontGroups + 2 * group + 1);
        for (std::uint32_t g = first; g < first + count; ++g) {
            const std::uint32_t glyph = table + kPakScreenGlyphBytes * g;
            for (std::uint32_t row = kGlyphFirstRow; row < kPakScreenGlyphSize; ++row) {
                mem.set_u16(glyph + 2 * row, static_cast<std::uint16_t>(bits.take(kGlyphRowBits)));
            }
            bits.take(kGlyphPadBits);
        }
    }
    guest_memcpy(mem, table + kVoicedCopyTo, table + kVoicedCopyFrom, kVoicedCopyBytes);
    guest_memcpy(mem, table + kSemiVoicedCopyTo, table + kSemiVoicedCopyFrom, kSemiVoicedCopyBytes);
    for (std::uint32_t code = kFirstVoicedCode; code <= kPakFontLast; ++code) {
        const std::uint32_t glyph = table + kPakScreenGlyphBytes * (code - kPakFontFirst);
        const std::uint32_t marks = code < kFirstSemiVoicedCode ? 0 : kSemiVoicedMarks;
        for (std::uint32_t r = 0; r < kMarkRows; ++r) {
            const auto mark_or = static_cast<std::uint16_t>(mem.s8(kMarkOr + marks + r));
            const auto mark_and = static_cast<std::uint16_t>(mem.s8(kMarkAnd + marks + r));
            mem.set_u16(glyph + 2 * r, static_cast<std::uint16_t>((mem.u16(glyph + 2 * r) | mark_or) & mark_and));
        }
    }
}

// 0 reads as two blanks and the digit 0; anything else as three digits with leading zeros.
void velm_pak_screen_format_number(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    std::uint32_t v = args.u32(0) & 0xFFFF;
    v = v > 999 ? 999 : v;
    const std::uint32_t lead = v != 0 ? 1 : 0;
    const GuestValueSpan<std::uint8_t> out{mem, args.u32(1), 3};
    out[0] = static_cast<std::uint8_t>(guest_divu(v, 100).lo + lead + kPakFontBlank);
    out[1] = static_cast<std::uint8_t>(guest_divu(guest_divu(v, 100).hi, 10).lo + lead + kPakFontBlank);
    out[2] = static_cast<std::uint8_t>(guest_divu(v, 10).hi + kPakFontDigitZero);
}

void velm_pak_screen_draw_char(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    std::uint32_t code = args.u32(0) & 0xFF;
    const std::uint16_t colour = static_cast<std::uint16_t>(args.u32(1));
    const std::uint16_t shadow = static_cast<std::uint16_t>(args.u32(2));
    if (code == kPakFontNarrowSpace) {
        cursor_step(mem, 5);
        return;
    }
    if (code < kPakFontFirst || code > kPakFontLast) {
        code = kPakFontUnknown;
    }
    const std::uint32_t glyph = mem.u32(kPakScreenGlyphTable) + kPakScreenGlyphBytes * (code - kPakFontFirst);
    const std::uint32_t cursor = mem.u32(kPakScreenTextCursor);
    for (std::uint32_t row = 0; row < kPakScreenGlyphSize; ++row) {
        const std::uint16_t bits = mem.u16(glyph + 2 * row);
        for (std::uint32_t column = 0; column < kPakScreenGlyphSize; ++column) {
            if ((bits & (0x8000u >> column)) != 0) {
                const std::uint32_t pixel = cursor + kPakScreenLineBytes * row + 2 * column;
                mem.set_u16(pixel, colour);
                mem.set_u16(pixel + kPakScreenLineBytes + 2, shadow);
            }
        }
    }
    cursor_step(mem, static_cast<std::int32_t>(kPakScreenGlyphSize));
}

void velm_pak_screen_draw_string(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t string = args.u32(0);
    const std::uint32_t length = args.u32(1);
    const std::uint32_t colour = args.u32(2);
    const std::uint32_t shadow = args.u32(3);
    for (std::uint32_t i = 0; i < length; ++i) {
        const std::uint8_t code = mem.u8(string + i);
        if (code == 0) {
            break;
        }
        draw_char(rdram, ctx, code, colour, shadow);
    }
}

// A note's row: name, extension, size in pages and the option text of the row's kind; then,
// for every row, its number.
void velm_pak_screen_draw_row(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t kind = args.u32(0);
    const std::uint32_t row = args.u32(1);
    const std::uint32_t colour = args.u32(2);
    const std::uint32_t option_colour = args.u32(3);
    const std::uint32_t shadow = args.u32(4);
    if (row == kPakScreenExitRow) {
        pak_screen_move_cursor(mem, kExitX, kBottomY);
        draw_string(rdram, ctx, kExitText, kExitTextLength, colour, shadow);
        return;
    }
    const std::uint32_t y = kRowTop + kRowSpacing * row;
    if (mem.s32(kPakScreenNoteStates + 4 * row) == 0) {
        const velm_pak_file_state_record record{mem, kPakScreenFileStates + velm_pak_file_state_record::kSize * row};
        pak_screen_move_cursor(mem, kNameX, y);
        draw_string(rdram, ctx, record.name.address(), kPakNameBytes, colour, shadow);
        const std::uint8_t extension = record.extension[0];
        if (extension != 0) {
            draw_char(rdram, ctx, kExtensionMark, colour, shadow);
            cursor_step(mem, -kExtensionBackstep);
            draw_char(rdram, ctx, extension, colour, shadow);
        }
        pak_screen_move_cursor(mem, kSizeX, y);
        draw_number(rdram, ctx, pages_of(record.size), colour, shadow);
        cursor_step(mem, mem.s16(kOptionOffsets + 2 * kind));
        draw_string(rdram, ctx, mem.u32(kOptionTexts + 4 * kind), mem.u16(kOptionLengths + 2 * kind), option_colour,
                    shadow);
    }
    if (row <= 8) {
        pak_screen_move_cursor(mem, kOneDigitRowX, y);
        draw_char(rdram, ctx, row + 17, colour, shadow);
    } else {
        pak_screen_move_cursor(mem, kTwoDigitRowX, y);
        draw_char(rdram, ctx, 17, colour, shadow);
        pak_screen_move_cursor(mem, kSecondDigitX, y);
        draw_char(rdram, ctx, row + 7, colour, shadow);
    }
    pak_screen_move_cursor(mem, kRowMarkX, y);
    draw_char(rdram, ctx, kRowMark, colour, shadow);
}

void velm_pak_screen_draw_free_pages(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t pages = GuestArgs{rdram, ctx}.u32(0) & 0xFFFF;
    const GuestMemory mem{rdram};
    for (std::uint32_t line = 0; line < kPakScreenGlyphSize; ++line) {
        mem.fill(kPakScreenFramebuffer + kPakScreenLineBytes * (kBottomY + line) + 2 * kSizeX, 0,
                 kNumberCodes * 2 * kPakScreenGlyphSize);
    }
    pak_screen_move_cursor(mem, kSizeX, kBottomY);
    draw_number(rdram, ctx, pages, 0xFFFF, 0x0001);
}
