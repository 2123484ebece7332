#pragma once
// The world's debug pages draw text in the kernel's font through the print engine: a font whose
// glyphs are the given characters, eight to a row of 8-line glyphs, and the print engine's tables
// as section 0's data holds them, with a display list to draw into.

#include "game/section00/addresses.h"
#include "game/section00/printf.h"
#include "game/section00/text_output.h"
#include "section03_fixture.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace section03_test {

class DebugTextTest : public Section03Test {
public:
    static constexpr std::uint32_t kDisplayList = 0x80300000;

protected:
    // Glyph g shows glyphs[g]; glyph 0 is never drawn by the pages.
    explicit DebugTextTest(std::string_view glyphs) : glyphs_(glyphs) {
        using namespace game::section00;
        mem.set_u32(kDisplayListPointer, kDisplayList);
        for (std::uint32_t g = 0; g < glyphs.size(); ++g) {
            mem.set_u8(kFontCharacters + g, static_cast<std::uint8_t>(glyphs[g]));
        }
        for (std::uint32_t row = 0; row < 10; ++row) {
            mem.set_s8(kFontGlyphRows + 2 * row, static_cast<std::int8_t>(8 * row));
            mem.set_s8(kFontGlyphRows + 2 * row + 1, 8);
        }
        put_string(kPrintFlagChars, " +-#0");
        const std::int32_t flag_bits[] = {kPrintFlagSpace, kPrintFlagPlus, kPrintFlagLeft, kPrintFlagAlternate,
                                          kPrintFlagZero};
        for (std::uint32_t i = 0; i < 5; ++i) {
            mem.set_s32(kPrintFlagBits + 4 * i, flag_bits[i]);
        }
        put_string(kPrintQualifierChars, "hlL");
        put_string(kPrintSpaces, std::string(32, ' '));
        put_string(kPrintZeros, std::string(32, '0'));
        put_string(kPrintLowerDigits, "0123456789abcdef");
        put_string(kPrintNoDigitText, "0");
    }

    // The characters the font drew, by line (y) and by x: each glyph load names its cell, the
    // texture rectangle after it places it.
    std::map<std::int32_t, std::map<std::int32_t, char>> glyphs_by_line() const {
        std::map<std::int32_t, std::map<std::int32_t, char>> by_line;
        const std::uint32_t end = mem.u32(game::section00::kDisplayListPointer);
        std::int32_t glyph = -1;
        for (std::uint32_t at = kDisplayList; at < end; at += 8) {
            const std::uint32_t w0 = mem.u32(at);
            const std::uint32_t w1 = mem.u32(at + 4);
            if ((w0 >> 24) == 0xF2 && w0 != 0xF2000000) {
                const auto texel = static_cast<std::int32_t>((w0 >> 12) & 0xFFF) / 4;
                const auto top = static_cast<std::int32_t>(w0 & 0xFFF) / 4;
                glyph = texel / 8 + 8 * (top / 8);
            } else if ((w0 >> 24) == 0xE4) {
                const auto x = static_cast<std::int32_t>((w1 >> 12) & 0xFFF) / 4;
                const auto y = static_cast<std::int32_t>(w1 & 0xFFF) / 4;
                by_line[y][x] = glyphs_[static_cast<std::size_t>(glyph)];
            }
        }
        return by_line;
    }

private:
    std::string_view glyphs_;
};

}  // namespace section03_test
