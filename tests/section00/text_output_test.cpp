// Text in the built-in font, the colour and state of text, the timing words and the meter's
// bars, word for word.
#include "game/section00/text_output.h"
#include "draw_targets.h"
#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "game/section00/frame_services.h"
#include "game/section00/printf.h"
#include "game/section00/sound_interface.h"
#include "runtime/os_calls.h"
#include "section00_fixture.h"

#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace game::section00;
using section00_test::bits;
using section00_test::Section00Test;
using Words = std::vector<std::uint32_t>;

using section00_test::kList;
// The synthetic font: glyph n has the code 0x20 + n, except the last, 0xC1; glyph row r starts at
// line 9 r and is 5 + r lines tall.
constexpr std::uint8_t kLastCode = 0xC1;
constexpr std::uint32_t kClock = 100000;

class TextOutputTest : public Section00Test {
protected:
    TextOutputTest() {
        mem.set_u32(kDisplayListPointer, kList);
        for (std::uint32_t n = 0; n < 80; ++n) {
            mem.set_u8(kFontCharacters + n, n == 79 ? kLastCode : static_cast<std::uint8_t>(0x20 + n));
        }
        for (std::uint32_t r = 0; r < 10; ++r) {
            mem.set_s8(kFontGlyphRows + 2 * r, static_cast<std::int8_t>(9 * r));
            mem.set_s8(kFontGlyphRows + 2 * r + 1, static_cast<std::int8_t>(5 + r));
        }
        stand_in(runtime::os_call_address<clock_count_runtime>,
                 [](std::uint8_t*, guest_context* c) { guest_return(c, kClock); });
    }
    Words written() const { return ram.read_words(kList, (mem.u32(kDisplayListPointer) - kList) / 4); }
    void draw_char(std::uint32_t code, std::uint32_t x, std::uint32_t y, float h = 1.0f, float v = 1.0f) {
        call_with_stack(velm_text_draw_char, {code, x, y, bits(h), bits(v)});
    }
    // The texture rectangles' upper left corners in 10.2, one per glyph drawn.
    std::vector<std::uint32_t> glyph_corners() const {
        std::vector<std::uint32_t> corners;
        const Words w = written();
        for (std::size_t i = 0; i + 1 < w.size(); i += 2) {
            if (w[i] >> 24 == 0xE4) {
                corners.push_back(w[i + 1]);
            }
        }
        return corners;
    }
};

const Words kTextState{0xE7000000, 0,          0xE3000A01, 0,          0xD9C0F9FB, 0,          0xD9FFFFFF, 0x00220405,
                       0xE3000C00, 0,          0xE200001C, 0x0F0A7008, 0xFCFFFFFF, 0xFFFCF279, 0xE3001801, 0x40,
                       0xE3001201, 0x2000,     0xE3001001, 0x8000,     0xFD100000, 0x80070EB8, 0xE8000000, 0,
                       0xF5000100, 0x07000000, 0xE6000000, 0,          0xF0000000, 0x0703C000, 0xE7000000, 0};

TEST_F(TextOutputTest, TheColourGoesIntoPaletteEntry15AndTheStateLoadsThePalette) {
    call(velm_text_set_colour, {255, 128, 8});
    EXPECT_EQ(mem.u16(kTextColourEntry), 0xFC03);
    EXPECT_EQ(written(), kTextState);
    call(velm_text_set_palette_colour, {31, 0, 1});
    EXPECT_EQ(mem.u16(kTextColourEntry), 0xF803);
    call(velm_text_set_palette_colour, {0, 31, 0});
    EXPECT_EQ(mem.u16(kTextColourEntry), 0x07C1);
}

TEST_F(TextOutputTest, ACharacterLoadsItsGlyphAndDrawsAnEightPixelRectangle) {
    // 'A' is glyph 33: glyph row 4 (lines 36-44), column 1.
    draw_char('A', 10, 20, 1.0f, 2.0f);
    EXPECT_EQ(written(),
              (Words{0xFD48001F, 0x8006FEB8, 0xF5480200, 0x07000000, 0xE6000000, 0,          0xF4010090, 0x070200B4,
                     0xE7000000, 0,          0xF5400200, 0,          0xF2020090, 0x000400B4, 0xF2000000, 0x00020024,
                     0xE4048074, 0x00028050, 0xE1000000, 0,          0xF1000000, 0x04000200}));
}

TEST_F(TextOutputTest, ACodeIsItsLow16BitsAgainstTheTablesBytes) {
    draw_char(0x10021, 0, 0);
    EXPECT_EQ(written().size(), 22u) << "the code's upper half is ignored";
    mem.set_u32(kDisplayListPointer, kList);
    for (const std::uint32_t code : {0x7Fu, 0x121u, 0xFFFFFFC1u}) {
        draw_char(code, 0, 0);
    }
    EXPECT_EQ(written(), Words{});
    draw_char(kLastCode, 0, 0);
    EXPECT_EQ(written().size(), 22u) << "the last glyph is found";
}

TEST_F(TextOutputTest, TheBufferDrawsEightPixelsPerCharacterAndLeavesGapsForUnknownOnes) {
    put_string(kTextBuffer,
               "A\x7F"
               "B\xC1"
               "C");
    call(velm_text_draw_buffer, {100, 50});
    // 0x7F is not in the font, and the buffer's byte 0xC1 is signed: neither draws.
    EXPECT_EQ(glyph_corners(), (std::vector<std::uint32_t>{(400u << 12) | 200, (464u << 12) | 200, (528u << 12) | 200}))
        << "A at 100, B at 116, C at 132";
}

TEST_F(TextOutputTest, OnlyTheFirst200CharactersOfTheBufferAreDrawn) {
    put_string(kTextBuffer, std::string(250, 'A'));
    call(velm_text_draw_buffer, {0, 0});
    EXPECT_EQ(glyph_corners().size(), 200u);
}

// The sound test page's slot monitor: sequence-effect slot n shows its handle, effect slot m its
// handle and id, one line each, eight lines to a column 8 pixels apart from line 106.
TEST_F(TextOutputTest, TheSoundSlotMonitorPrintsOneLinePerSlotInColumnsOfEight) {
    put_string(kSequenceSlotFormat, "%d");
    put_string(kEffectSlotFormat, "%d:%d");
    put_string(kPrintLowerDigits, "0123456789abcdef");  // what the print engine reads for %d
    for (std::uint32_t n = 0; n < kSequenceSlotCount; ++n) {
        mem.set_u32(kSequenceSlots + 8 * n, n == 0 ? 7777 : n);  // slot 0 (the music) is not shown
    }
    for (std::uint32_t m = 0; m < kEffectSlotCount; ++m) {
        mem.set_u32(kEffectSlots + 8 * m, 20 + m);
        mem.set_s32(kEffectSlots + 8 * m + 4, static_cast<std::int32_t>(m % 3));
    }
    call(velm_sound_debug_draw, {});

    EXPECT_EQ(mem.u16(kTextColourEntry), 0xFFFF) << "white";
    std::vector<std::uint32_t> expected;
    const auto line = [&expected](const std::string& text, std::uint32_t x, std::uint32_t y) {
        for (std::uint32_t i = 0; i < text.size(); ++i) {
            expected.push_back(((4 * (x + 8 * i)) << 12) | (4 * y));
        }
    };
    for (std::uint32_t l = 0; l < 16; ++l) {
        line(std::to_string(l + 1), l < 8 ? 32 : 64, 106 + 8 * (l % 8));
    }
    for (std::uint32_t l = 0; l < 16; ++l) {
        line(std::to_string(20 + l) + ":" + std::to_string(l % 3), l < 8 ? 104 : 168, 106 + 8 * (l % 8));
    }
    EXPECT_EQ(glyph_corners(), expected);
}

TEST_F(TextOutputTest, TheTimingWordsAreCountRegisterDifferences) {
    for (const std::uint32_t word : {kStepStartTime, kStepDuration, kBuildStartTime, kDrawDuration, kHeapHighWater}) {
        mem.set_u32(word, 0x1234);
    }
    call(velm_perf_reset);
    for (const std::uint32_t word : {kStepStartTime, kStepDuration, kBuildStartTime, kDrawDuration, kHeapHighWater}) {
        EXPECT_EQ(mem.u32(word), 0u) << std::hex << word;
    }
    mem.set_u32(kBuildStartTime, kClock + 5);
    call(velm_perf_measure_draw);
    EXPECT_EQ(mem.u32(kDrawDuration), 0xFFFFFFFBu) << "the count wraps";
}

class MeterTest : public TextOutputTest {
protected:
    MeterTest() {
        mem.set_u32(kCurrentBank, frame_bank(0));
        put_string(kMeterFormat, "%.0f %.0f %.0f %.0f %.0f %d %d %d");
        // What the print engine reads of its tables for these conversions.
        put_string(kPrintLowerDigits, "0123456789abcdef");
        put_string(kPrintZeros, std::string(32, '0'));
        double power = 10.0;
        for (std::uint32_t i = 0; i < 9; ++i, power *= power) {
            mem.set_f64(kPrintPowersOfTen + 8 * i, power);
        }
        mem.set_f64(kPrintOne, 1.0);
        mem.set_f64(kPrintChunkScale, 1.0e8);
        put_string(kPrintNoDigitText, "0");
        for (const std::uint32_t factor :
             {kMeterUpdateFactors[0], kMeterUpdateFactors[1], kMeterDrawFactors[0], kMeterDrawFactors[1],
              kMeterGeometryFactors[0], kMeterGeometryFactors[1], kMeterRasterFactors[0], kMeterRasterFactors[1]}) {
            mem.set_f64(factor, 1.0);
        }
        mem.set_f64(kMeterTotalFactor, 2.0);
        // With divisor 4 a pixel is 760000 / 64 = 11875 ticks.
        mem.set_u32(kStepDuration, 5 * 11875);
        mem.set_u32(kBuildStartTime, kClock - 3 * 11875);
        mem.set_u32(frame_bank(0) + 0x58, 10 * 11875);
        mem.set_u32(frame_bank(0) + 0x60, 2 * 11875);
        mem.set_u32(kLongestDisplayList, 812);
        mem.set_u32(kHeapHighWater, 0x80340000);
        mem.set_u32(kAssetHighestIndex, 17);
    }
    // The fill colour and rectangle commands, in order.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> fills() const {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> f;
        const Words w = written();
        for (std::size_t i = 0; i + 1 < w.size(); i += 2) {
            if (w[i] >> 24 == 0xF7 || w[i] >> 24 == 0xF6) {
                f.emplace_back(w[i], w[i + 1]);
            }
        }
        return f;
    }
    static std::pair<std::uint32_t, std::uint32_t> rect(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
                                                        std::uint32_t y1) {
        return {0xF6000000 | x1 << 14 | y1 << 2, x0 << 14 | y0 << 2};
    }
    static std::pair<std::uint32_t, std::uint32_t> colour(std::uint32_t c) { return {0xF7000000, c << 16 | c}; }
};

TEST_F(MeterTest, TheMeterPrintsItsFiguresAndDrawsItsBarsToScale) {
    call(velm_debug_perf_meter_draw, {20, 30, 4});
    EXPECT_EQ(mem.u32(kDrawDuration), 3u * 11875);
    EXPECT_EQ(read_string(kTextBuffer), "59375 35625 190000 118750 23750 812 -2144075776 17");
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected{
        colour(0xFFFF), rect(20, 30, 276, 37), colour(0x0001),         rect(21, 31, 275, 36),
        colour(0xF801), rect(21, 31, 31, 32),  colour(0x07C1),         rect(21, 33, 23, 34),
        colour(0xF83F), rect(21, 35, 26, 36),  colour(0xFFC1),         rect(26, 35, 29, 36),
        colour(0xFFFF), rect(85, 31, 85, 36),  rect(149, 31, 149, 36), rect(213, 31, 213, 36)};
    EXPECT_EQ(fills(), expected);
    const Words w = written();
    EXPECT_EQ(Words(w.begin(), w.begin() + 4), (Words{0xE7000000, 0, 0xE3000A01, 0}));
    EXPECT_EQ(Words(w.end() - 4, w.end()), (Words{0xE7000000, 0, 0xE3000A01, 0}));
    // The text is drawn from (x - 8, y + 8): its first glyph's corner.
    std::vector<std::uint32_t> corners = glyph_corners();
    ASSERT_FALSE(corners.empty());
    EXPECT_EQ(corners[0], (48u << 12) | 152);
}

TEST_F(MeterTest, DivisorOneDrawsNoTickLines) {
    call(velm_debug_perf_meter_draw, {20, 30, 1});
    const auto f = fills();
    ASSERT_EQ(f.size(), 13u);
    EXPECT_EQ(f.back(), colour(0xFFFF));
    // A pixel is 760000 / 256 = 2968 ticks.
    EXPECT_EQ(f[5], rect(21, 31, 61, 32));
}

using MeterDeathTest = MeterTest;

TEST_F(MeterDeathTest, ADivisorOutsideOneTo256StopsAtTheGamesBreak) {
    for (const std::uint32_t divisor : {0u, 257u}) {
        EXPECT_EXIT(
            {
                dup2(STDERR_FILENO, STDOUT_FILENO);
                call(velm_debug_perf_meter_draw, {20, 30, divisor});
            },
            ::testing::ExitedWithCode(1), "Encountered break at original vram 0x800328E0")
            << divisor;
    }
}

}  // namespace
