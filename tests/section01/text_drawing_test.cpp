// Glyphs, codes and strings: the commands of one glyph worked by hand, truncation of the screen
// position, the code table's walk, a string's advance over codes without a cell, the three
// localization points and the text images' loader.
#include "game/section01/text_drawing.h"

#include "game/section01/text_slots.h"
#include "runtime/native_hooks.h"
#include "text_fixture.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

using namespace game::section01;
using section01_test::Glyph;
using section01_test::TextTest;
using section01_test::Words;

constexpr std::uint32_t kString = 0x80260000;

class TextDrawingTest : public TextTest {
protected:
    ~TextDrawingTest() override { uninstall_native_hooks(); }
    void glyph(std::int32_t cx, std::int32_t cy, float x, float y) {
        call_with_stack(velm_text_draw_glyph,
                        {static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy),
                         std::bit_cast<std::uint32_t>(x), std::bit_cast<std::uint32_t>(y), kSheetTexels, kPalettes[2]});
    }
    std::int32_t cell_of(std::uint32_t address) {
        return static_cast<std::int32_t>(call(velm_text_code_to_cell, {address}).v0());
    }
};

TEST_F(TextDrawingTest, AGlyphLoadsItsPaletteAndCellAndDrawsTwelvePixelsSquare) {
    glyph(60, 36, 100.0f, 50.0f);  // cell 53
    EXPECT_EQ(display_list(),
              (Words{0xE3001001, 0x8000,       0xFD100000, kPalettes[2], 0xE8000000, 0,          0xF5000100,
                     0x07000000, 0xE6000000,   0,          0xF0000000,   0x0703C000, 0xE7000000, 0,
                     0xFD48005F, kSheetTexels, 0xF5480200, 0x07000000,   0xE6000000, 0,          0xF4078090,
                     0x0708E0BC, 0xE7000000,   0,          0xF5400200,   0,          0xF20F0090, 0x0011C0BC,
                     0xF2000000, 0x0002C02C,   0xE41C00F8, 0x001900C8,   0xE1000000, 0,          0xF1000000,
                     0x04000400}));
}

struct PositionCase {
    const char* name;
    float x, y;
    std::uint32_t w0, w1;  // the texture rectangle's words
};

class GlyphPosition : public TextDrawingTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(GlyphPosition, TheCornersAreTheQuarterPixelsTruncatedTowardZeroIn12Bits) {
    const PositionCase& c = GetParam();
    glyph(0, 0, c.x, c.y);
    const Words list = display_list();
    EXPECT_EQ(list[30], c.w0);
    EXPECT_EQ(list[31], c.w1);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, GlyphPosition,
    ::testing::Values(
        // 100.9 x 4 = 403.6 -> 403 (0x193), 112.9 x 4 = 451.6 -> 451 (0x1C3); 7.25 x 4 = 29, 19.25 x 4 = 77.
        PositionCase{"fractions_truncate", 100.9f, 7.25f, 0xE41C304D, 0x0019301D},
        // -0.9 x 4 = -3.6 -> -3 (0xFFD in 12 bits), 11.1 x 4 = 44.4 -> 44 (0x2C).
        PositionCase{"negative_toward_zero", -0.9f, -0.9f, 0xE402C02C, 0x00FFDFFD}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextDrawingTest, ALocalizedGlyphReplacesTheGamesAndSeesTheArgumentsAsReceived) {
    static Words seen;
    seen.clear();
    velm_native_localized_glyph.install([](std::uint8_t* rdram, guest_context* ctx) {
        const GuestArgs args{rdram, ctx};
        seen = {args.u32(0), args.u32(1), args.u32(2), args.u32(3), args.u32(4), args.u32(5)};
        return true;
    });
    glyph(24, 192, 8.0f, 16.0f);
    EXPECT_TRUE(display_list().empty());
    EXPECT_EQ(seen, (Words{24, 192, 0x41000000, 0x41800000, kSheetTexels, kPalettes[2]}));
}

TEST_F(TextDrawingTest, ACodeIsFoundByItsTwoBytesWhereverItStands) {
    put_codes(kString, {code(0), code(37), 0x1234, 0xFFFF});
    mem.set_u8(kString + 9, static_cast<std::uint8_t>(code(5) >> 8));
    mem.set_u8(kString + 10, static_cast<std::uint8_t>(code(5)));
    EXPECT_EQ(cell_of(kString), 0) << "the table's first entry";
    EXPECT_EQ(cell_of(kString + 2), 37);
    EXPECT_EQ(cell_of(kString + 4), -1) << "a code the table lacks";
    EXPECT_EQ(cell_of(kString + 6), -1) << "the table's end code itself";
    EXPECT_EQ(cell_of(kString + 9), 5) << "an odd address after a number";
}

// A patched font table that lost its end: the search stops at the message defaults, which follow
// the table, rather than reading on through the section's data.
TEST_F(TextDrawingTest, ATableWithoutItsEndCodeFindsNoCellPastItsRoom) {
    using game::section01::kFontCodeTable;
    for (std::uint32_t k = 0; k < 274; ++k) {
        mem.set_u16(kFontCodeTable + 2 * k, static_cast<std::uint16_t>(0x8000 + k));
    }
    mem.set_u16(kFontCodeTable + 2 * 274, 0x9999);  // the first halfword of the message defaults
    put_codes(kString, {0x8000 + 273, 0x9999});
    EXPECT_EQ(cell_of(kString), 273) << "the table's last entry";
    EXPECT_EQ(cell_of(kString + 2), -1) << "a code past the table's room";
}

TEST_F(TextDrawingTest, ALocalizedCodeAnswersBeforeTheTable) {
    velm_native_localized_code_cell.install([](std::uint8_t*, guest_context* ctx) {
        ctx->r[reg::v0] = static_cast<std::uint32_t>(ctx->r[reg::a0]) == kString ? 0x105 : 0;
        return static_cast<std::uint32_t>(ctx->r[reg::a0]) == kString;
    });
    put_codes(kString, {code(3), code(4)});
    EXPECT_EQ(cell_of(kString), 0x105);
    EXPECT_EQ(cell_of(kString + 2), 4);
}

TEST_F(TextDrawingTest, AStringAdvancesTwelvePixelsForEveryCodeAlsoThoseWithoutACell) {
    put_codes(kString, {code(17), 0x1234, code(35), 0});
    call(velm_text_draw_string, {kString, 40, 100});
    EXPECT_EQ(glyphs(), (std::vector<Glyph>{{17, 40, 100, kPalettes[0]}, {35, 64, 100, kPalettes[0]}}));
}

TEST_F(TextDrawingTest, AnEmptyStringDrawsNothing) {
    put_codes(kString, {0, code(1)});
    call(velm_text_draw_string, {kString, 40, 100});
    EXPECT_TRUE(display_list().empty());
}

// A table of string addresses a mod patched may hold 0 or a word past guest RAM: such a string
// draws nothing (the game would read through the address and end the program).
TEST_F(TextDrawingTest, AStringAddressOutsideGuestRamDrawsNothing) {
    for (const std::uint32_t address : {0u, 3u, 0x80800000u, 0xFFFFFFFEu}) {
        SCOPED_TRACE(address);
        call(velm_text_draw_string, {address, 40, 100});
        EXPECT_TRUE(display_list().empty());
    }
}

TEST_F(TextDrawingTest, TheStringHookMayDrawATranslatedCopyInstead) {
    static constexpr std::uint32_t kCopy = 0x807FD000;
    velm_native_localize_string.install([](std::uint8_t*, guest_context* ctx) {
        if (static_cast<std::uint32_t>(ctx->r[reg::a0]) == kString) {
            ctx->r[reg::a0] = guest_sext32(kCopy);
        }
    });
    put_codes(kString, {code(1), 0});
    put_codes(kCopy, {code(2), code(3), 0});
    call(velm_text_draw_string, {kString, 0, 0});
    EXPECT_EQ(glyphs(), (std::vector<Glyph>{{2, 0, 0, kPalettes[0]}, {3, 12, 0, kPalettes[0]}}));
}

TEST_F(TextDrawingTest, AStringThatLostItsEndStopsAfter256Codes) {
    std::vector<std::uint16_t> endless(600, code(9));
    put_codes(kString, endless);
    call(velm_text_draw_string, {kString, 0, 0});
    const std::vector<Glyph> drawn = glyphs();
    EXPECT_EQ(drawn.size(), 256u);
}

TEST_F(TextDrawingTest, TheTwoDimensionalPrologueIsNineFixedCommands) {
    call(velm_dl_emit_2d_setup);
    EXPECT_EQ(display_list(), (Words{0xE7000000, 0, 0xE3000A01, 0, 0xD9C0F9FB, 0, 0xD9FFFFFF, 0x00220405, 0xE3000C00, 0,
                                     0xE200001C, 0x0F0A7008, 0xFCFFFFFF, 0xFFFCF279, 0xE3001801, 0xC0, 0xE3001201, 0}));
}

TEST_F(TextDrawingTest, TheLoaderKeepsTheSheetPalettesAndIndicatorAndClearsTheTextSlots) {
    constexpr std::uint32_t kSheet = 0x80280000;
    constexpr std::uint32_t kIndicator = 0x80281000;
    for (const std::uint32_t block : {kSheet, kIndicator}) {
        mem.set_u8(block + 3, 5);
        mem.set_u16(block + 6, 16);
    }
    plant_asset(50, 2551, kSheet);
    plant_asset(51, 774, kIndicator);
    for (const std::uint32_t handle :
         {kPaletteAHandle, kPaletteBHandle, kPaletteCHandle, kPaletteDHandle, kFontPalette}) {
        mem.set_u32(handle, 0);
    }
    text_slots(mem)[6].active = 1;
    call(velm_text_load_assets);
    EXPECT_EQ(mem.u32(0x801B8EBC), 50u);
    EXPECT_EQ(mem.u32(kFontTexels), kSheet + 16 + 32);
    EXPECT_EQ(mem.u32(kPaletteAHandle), kPaletteAssets[0]);
    EXPECT_EQ(mem.u32(kPaletteBHandle), kPaletteAssets[1]);
    EXPECT_EQ(mem.u32(kPaletteCHandle), kPaletteAssets[2]);
    EXPECT_EQ(mem.u32(kPaletteDHandle), kPaletteAssets[3]);
    EXPECT_EQ(mem.u32(kFontPalette), kPalettes[0]);
    EXPECT_EQ(mem.u32(0x801B8D24), 51u);
    EXPECT_EQ(mem.u32(kIndicatorTexels), kIndicator + 16 + 32);
    EXPECT_EQ(mem.u32(kIndicatorPalette), kIndicator + 16);
    EXPECT_EQ(text_slots(mem)[6].active, 0);
}

TEST_F(TextDrawingTest, TheAreaTeardownSchedulesAReleaseOfSheetPalettesAAndBAndTheIndicator) {
    plant_asset(50, 2551, 0x80280000);
    plant_asset(51, 774, 0x80281000);
    mem.set_u32(0x801B8EBC, 50);
    mem.set_u32(0x801B8D24, 51);
    call(velm_text_assets_add_ref);
    for (const std::uint32_t index : {50u, kPaletteAssets[0], kPaletteAssets[1], 51u}) {
        EXPECT_EQ(game::section00::asset_records(mem)[index].pending_releases, 1) << "asset " << index;
    }
    for (const std::uint32_t index : {kPaletteAssets[2], kPaletteAssets[3]}) {
        EXPECT_EQ(game::section00::asset_records(mem)[index].pending_releases, 0) << "asset " << index;
    }
}

}  // namespace
