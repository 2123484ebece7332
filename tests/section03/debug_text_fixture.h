#pragma once
// The world's debug pages draw text in the kernel's font through the print engine: a font whose
// glyphs are the given characters, eight to a row of 8-line glyphs, and the print engine's tables
// as section 0's data holds them, with a display list to draw into.

#include "game/section00/addresses.h"
#include "game/section00/printf.h"
#include "game/section00/text_output.h"
#include "section03_fixture.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace section03_test {

class DebugTextTest : public Section03Test {
public:
    static constexpr std::uint32_t kDisplayList = 0x80300000;

protected:
    // Glyph g shows glyphs[g]; glyph 0 is never drawn by the pages.
    explicit DebugTextTest(std::string_view glyphs) {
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
};

}  // namespace section03_test
