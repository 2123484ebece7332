// The pause panel's commands, the common draw's pictures and cursors, and the two routines no
// routine calls.
#include "game/section20/minigame_panel.h"
#include "game/section20/addresses.h"
#include "section20_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

namespace minigame_panel_test {

using namespace game::section20;
using section20_test::Events;
using section20_test::Section20Test;
using section20_test::Words;

constexpr std::uint32_t kCursorFrames = 0x801C1F9C;

struct Section20TestTexels : Section20Test {
    static std::uint32_t of(std::uint32_t asset) { return texels_of(asset); }
};

class PanelTest : public Section20Test {
protected:
    PanelTest() {
        for (std::uint32_t k = 0; k < 4; ++k) {
            plant_picture(40 + k, 2560 + k);
            mem.set_u16(kPanelAssets + 2 * k, static_cast<std::uint16_t>(40 + k));
        }
    }
    // The panel's commands as the command table lists them, for the corners given.
    static Words expected_panel(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom) {
        Words list = {0xE7000000, 0,          0xE3000A01, 0,          0xD9C0F9FB, 0,          0xD9FFFFFF, 0x00220405,
                      0xE200001C, 0x00504240, 0xFC119623, 0xFF2FFFFF, 0xFA000000, 0xFFFFFFC0, 0xE3000C00, 0,
                      0xE3001801, 0x000000C0, 0xE3001201, 0x00002000, 0xE3001001, 0x00008000};
        struct Piece {
            std::uint32_t asset, x0, y0, x1, y1;
        };
        const Piece pieces[] = {{40, left, top, right - 16, bottom - 8},
                                {42, right - 16, top, right, bottom - 8},
                                {41, left, bottom - 8, right - 16, bottom},
                                {43, right - 16, bottom - 8, right, bottom}};
        for (const Piece& p : pieces) {
            const Words commands = {0xFD100000,
                                    palette_of(p.asset),
                                    0xE8000000,
                                    0,
                                    0xF5000100,
                                    0x07000000,
                                    0xE6000000,
                                    0,
                                    0xF0000000,
                                    0x0703C000,
                                    0xE7000000,
                                    0,
                                    0xFD480007,
                                    texels_of(p.asset),
                                    0xF5480200,
                                    0x07000000,
                                    0xE6000000,
                                    0,
                                    0xF4000000,
                                    0x0701E01C,
                                    0xE7000000,
                                    0,
                                    0xF5400200,
                                    0,
                                    0xF2000000,
                                    0x0003C01C,
                                    0xF2000000,
                                    0x0003C01C,
                                    0xE4000000 + ((4 * p.x1) << 12) + 4 * p.y1,
                                    ((4 * p.x0) << 12) + 4 * p.y0,
                                    0xE1000000,
                                    0,
                                    0xF1000000,
                                    0x04000400};
            list.insert(list.end(), commands.begin(), commands.end());
        }
        return list;
    }
};

TEST_F(PanelTest, CornersOrWidthAndHeightGiveTheSameSeventyNineCommands) {
    call_with_stack(velm_minigame_draw_panel, {1, 64, 56, 252, 184});
    const Words by_corners = display_list();
    EXPECT_EQ(by_corners.size(), 2u * 79u);
    EXPECT_EQ(by_corners, expected_panel(64, 56, 252, 184));
    restart_list();
    call_with_stack(velm_minigame_draw_panel, {0, 64, 56, 188, 128});
    EXPECT_EQ(display_list(), by_corners);
}

TEST_F(PanelTest, TheCommonDrawDrawsNothingWhileRunning) {
    mem.set_s32(kPaused, 0);
    call(velm_minigame_draw_pause_menu);
    EXPECT_TRUE(display_list().empty());
    EXPECT_TRUE(events().empty());
}

class CommonDraw : public PanelTest {
protected:
    CommonDraw() {
        plant_picture(11, 2677);
        plant_picture(12, 2669);
        plant_picture(13, 2670);
        plant_picture(14, 2681);
        plant_picture(15, 2682);
        const PictureWords words[] = {kPauseTitle, kPauseContinueLine, kPauseQuitLine, kQuitChoiceConfirm,
                                      kQuitChoiceBack};
        for (std::uint32_t k = 0; k < 5; ++k) {
            mem.set_u32(words[k].texels, texels_of(11 + k));
            mem.set_u32(words[k].palette, palette_of(11 + k));
            plant_picture(20 + k, 3124 + k);
            mem.set_u32(kCursorAssets + 4 * k, 20 + k);
        }
        // Ticks 0..17 show frames 4, 3, 2, 1, 0, 4, ...
        for (std::uint32_t tick = 0; tick < 18; ++tick) {
            mem.set_s16(kCursorFrames + 2 * tick, static_cast<std::int16_t>(4 - tick % 5));
        }
        mem.set_s32(kPaused, 1);
    }
};

// The image draw of the asset's picture as the fixture's event log names it.
std::string image(std::uint32_t asset, const char* at, const char* size) {
    char texels[16];
    std::snprintf(texels, sizeof texels, "%x", Section20TestTexels::of(asset));
    return std::string("image ") + texels + " at " + at + " size " + size;
}

struct CommonDrawCase {
    const char* name;
    std::int32_t option;
    std::int32_t quit_option;
    std::int32_t result;
    std::int32_t tick;
    Events after_lines;  // what follows the title and the two menu lines
};

class CommonDrawRows : public CommonDraw, public ::testing::WithParamInterface<CommonDrawCase> {};

TEST_P(CommonDrawRows, DrawsThePanelThenTheMenuAndTheConfirmationWhereItIsOpen) {
    const CommonDrawCase& c = GetParam();
    mem.set_s32(kPauseOption, c.option);
    mem.set_s32(kQuitOption, c.quit_option);
    mem.set_s32(kPauseResult, c.result);
    mem.set_s32(kCursorTick, c.tick);
    call(velm_minigame_draw_pause_menu);
    Events expected = {image(11, "124,64", "72x16"), image(12, "104,100", "112x16"), image(13, "104,130", "112x16")};
    expected.insert(expected.end(), c.after_lines.begin(), c.after_lines.end());
    EXPECT_EQ(events(), expected);
    const Words list = display_list();
    ASSERT_EQ(list.size(), 2u * (79 + 9));
    EXPECT_EQ(Words(list.begin(), list.begin() + 2 * 79), expected_panel(64, 56, 252, 184));
}

INSTANTIATE_TEST_SUITE_P(Rows, CommonDrawRows,
                         ::testing::Values(
                             // Tick 1 shows frame 3 (asset 23) in the menu.
                             CommonDrawCase{"MenuOnContinue", 0, 1, 0, 1, {image(23, "84,100", "16x16")}},
                             CommonDrawCase{"MenuOnQuit", 1, 0, 0, 7, {image(22, "84,130", "16x16")}},
                             // The confirmation stills the menu cursor on frame 0 and animates its own.
                             CommonDrawCase{"ConfirmationOnConfirm",
                                            1,
                                            0,
                                            1,
                                            1,
                                            {image(20, "84,130", "16x16"), image(14, "120,150", "32x16"),
                                             image(15, "184,150", "48x16"), image(23, "100,150", "16x16")}},
                             CommonDrawCase{"QuitConfirmedOnBack",
                                            1,
                                            1,
                                            2,
                                            3,
                                            {image(20, "84,130", "16x16"), image(14, "120,150", "32x16"),
                                             image(15, "184,150", "48x16"), image(21, "164,150", "16x16")}},
                             CommonDrawCase{"NoConfirmationCursorForAnotherQuitOption",
                                            1,
                                            2,
                                            1,
                                            3,
                                            {image(20, "84,130", "16x16"), image(14, "120,150", "32x16"),
                                             image(15, "184,150", "48x16")}}),
                         [](const ::testing::TestParamInfo<CommonDrawCase>& info) { return info.param.name; });

TEST_F(CommonDraw, KeepsTheDrawnCursorFramesTexelsAndPalette) {
    mem.set_s32(kPauseResult, 1);
    mem.set_s32(kQuitOption, 1);
    mem.set_s32(kCursorTick, 2);
    call(velm_minigame_draw_pause_menu);
    EXPECT_EQ(mem.u32(0x801C334C), texels_of(20));
    EXPECT_EQ(mem.u32(0x801C33F4), palette_of(20));
    EXPECT_EQ(mem.u32(0x801C339C), texels_of(22));
    EXPECT_EQ(mem.u32(0x801C3470), palette_of(22));
}

TEST_F(CommonDraw, ACursorFrameOutsideTheFiveLoadedShowsTheFirst) {
    mem.set_s32(kCursorTick, 6);
    mem.set_s16(kCursorFrames + 2 * 6, 5);
    call(velm_minigame_draw_pause_menu);
    EXPECT_EQ(events().back(), image(20, "84,100", "16x16"));
}

TEST_F(Section20Test, TheBoxIsTwoFilledRectanglesOffsetByOnePixelInTheAlphaOfItsLowByte) {
    call_with_stack(velm_minigame_draw_box, {10, 20, 110, 70, 0x1234});
    const auto fill = [](std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) {
        return Words{0xF6000000 + (x1 << 14) + (y1 << 2), (x0 << 14) + (y0 << 2)};
    };
    Words expected = {0xE7000000, 0,          0xE3000A01, 0,          0xD9C0F9FB, 0,          0xD9FFFFFF,
                      0x00200404, 0xFCFFFFFF, 0xFFFDF6FB, 0xE200001C, 0x00504240, 0xFA000000, 0x34};
    const Words first = fill(9, 19, 109, 69);
    const Words second = fill(11, 21, 111, 71);
    expected.insert(expected.end(), first.begin(), first.end());
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(display_list(), expected);
}

TEST_F(Section20Test, TheSquareSpriteDrawsAnUnscaledCellOfItsImage) {
    constexpr std::uint32_t kTexels = 0x80123400;
    constexpr std::uint32_t kPalette = 0x80125600;
    // The cell at texel (24, 6), 12 texels square, of a 136-texel strip, drawn at (30.5, 17.25).
    call_with_stack(velm_minigame_square_sprite_draw,
                    {24, 6, std::bit_cast<std::uint32_t>(30.5f), std::bit_cast<std::uint32_t>(17.25f), 12, 136, 0,
                     kTexels, kPalette});
    const Words expected = {0xE3001001, 0x00008000, 0xFD100000, kPalette, 0xE8000000, 0, 0xF5000100, 0x07000000,
                            0xE6000000, 0, 0xF0000000, 0x0703C000, 0xE7000000, 0, 0xFD480043, kTexels,
                            // line (6 + 7) / 8 = 1
                            0xF5480200, 0x07000000, 0xE6000000, 0,
                            // texels 12..17 as pairs, rows 6..17
                            0xF4030018, 0x07044044, 0xE7000000, 0, 0xF5400200, 0,
                            // texels 24..35, rows 6..17, then 0..11 from (0, 0)
                            0xF2060018, 0x0008C044, 0xF2000000, 0x0002C02C,
                            // (30.5, 17.25) to (42.5, 29.25) in quarter pixels: 122, 69 to 170, 117
                            0xE40AA075, 0x0007A045, 0xE1000000, 0, 0xF1000000, 0x04000400};
    EXPECT_EQ(display_list(), expected);
}

}  // namespace minigame_panel_test
