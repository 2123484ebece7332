// The world's debug pages: the lines each page draws (read back from the glyphs the kernel's font
// drew, by position; the formats are synthetic, each line's own digit first), the cursor and the
// value steps of the d-pad on tables of cases, and the entry points the main draw calls.
#include "game/section03/world_debug_pages.h"

#include "debug_text_fixture.h"
#include "game/section00/addresses.h"
#include "game/section00/printf.h"
#include "game/section00/scene_reset.h"
#include "game/section03/world_globals.h"
#include "osemu/os_records.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace world_debug_pages_test {

using namespace game::section03;
namespace words = game::section03::velm_world_globals;
namespace format = game::section03::world_debug_format;
using Lines = std::map<std::int32_t, std::string>;

constexpr std::string_view kGlyphs = "\x01-0123456789 >";  // glyph 0 first

constexpr std::uint16_t kUp = osemu::kContButtonUp;
constexpr std::uint16_t kDown = osemu::kContButtonDown;
constexpr std::uint16_t kLeft = osemu::kContButtonLeft;
constexpr std::uint16_t kRight = osemu::kContButtonRight;

class WorldDebugPageTest : public section03_test::DebugTextTest {
protected:
    WorldDebugPageTest() : DebugTextTest(kGlyphs) {
        using namespace game::section00;
        put_string(format::kBlankLine, "-");
        put_string(format::kFogOn, "1 %d");
        put_string(format::kTextPage, "2 %d");
        put_string(format::kBothPasses, "30");
        put_string(format::kFirstPassOnly, "31");
        put_string(format::kSecondPassOnly, "32");
        put_string(format::kTimingMeter, "4 %d");
        put_string(format::kCursorMark, ">");
        put_string(format::kFogRed, "5 %d");
        put_string(format::kFogGreen, "6 %d");
        put_string(format::kFogBlue, "7 %d");
        put_string(format::kFogNear, "8 %d");
        put_string(format::kFogFar, "9 %d");
    }

    // The drawn text by line (y); column 0 is x 24, the cursor's column, each glyph 8 wide.
    Lines lines() const {
        const auto by_line = glyphs_by_line();
        Lines text;
        for (const auto& [y, glyphs] : by_line) {
            std::string line;
            for (const auto& [x, c] : glyphs) {
                const auto column = static_cast<std::size_t>((x - 24) / 8);
                line.resize(std::max(line.size(), column + 1), ' ');
                line[column] = c;
            }
            text[y] = line;
        }
        return text;
    }
    // Whether the list holds the page's backdrop: black at alpha 128 over (16, 24)-(304, 200).
    bool backdrop_drawn() const {
        const std::vector<std::uint32_t> list =
            ram.read_words(kDisplayList, (mem.u32(game::section00::kDisplayListPointer) - kDisplayList) / 4);
        for (std::size_t i = 0; i + 3 < list.size(); i += 2) {
            if (list[i] == 0xFA000000 && list[i + 1] == 128 && list[i + 2] == 0xF64C0320 && list[i + 3] == 0x00040060) {
                return true;
            }
        }
        return false;
    }
    void press(std::uint16_t buttons) const { mem.set_u16(game::section00::kPadRepeatOutput, buttons); }
    void edit(guest_func page) { call(page, {0}); }
};

TEST_F(WorldDebugPageTest, TheSwitchesPageShowsEachSwitchOnItsLine) {
    mem.set_s32(words::kDebugCursor, 7);
    mem.set_u8(words::kFogOn, 1);
    mem.set_s32(words::kDebugTextPage, 2);
    mem.set_s32(words::kTimingMeterSwitch, 1);
    const char* const passes[] = {"  30", "  31", "  32"};
    for (std::int32_t pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        mem.set_s32(words::kDrawPassSelector, pass);
        mem.set_u32(game::section00::kDisplayListPointer, kDisplayList);
        call(velm_world_debug_page_1, {1});
        EXPECT_TRUE(backdrop_drawn());
        EXPECT_EQ(lines(), (Lines{{32, "  -"},
                                  {48, "  -"},
                                  {64, "  -"},
                                  {80, "  -"},
                                  {96, "  -"},
                                  {112, "  -"},
                                  {128, "  1 1"},
                                  {144, "> 2 2"},
                                  {160, passes[pass]},
                                  {176, "  4 1"}}));
    }
}

TEST_F(WorldDebugPageTest, TheFogPageShowsTheColourAndTheSignedDistances) {
    mem.set_s32(words::kDebugCursor, 4);
    mem.set_u8(words::kFogRed, 200);
    mem.set_u8(words::kFogGreen, 17);
    mem.set_u8(words::kFogBlue, 3);
    mem.set_s16(words::kFogNear, -5);
    mem.set_s16(words::kFogFar, 1000);
    call(velm_s3_801BAC34, {1});
    EXPECT_TRUE(backdrop_drawn());
    EXPECT_EQ(lines(), (Lines{{32, "  5 200"},
                              {48, "  6 17"},
                              {64, "  7 3"},
                              {80, "  8 -5"},
                              {96, "> 9 1000"},
                              {112, "  -"},
                              {128, "  -"},
                              {144, "  -"},
                              {160, "  -"},
                              {176, "  -"}}));
}

TEST_F(WorldDebugPageTest, TheCursorWrapsAroundTheTenLinesAndUpWinsOverDown) {
    struct Case {
        std::int32_t from;
        std::uint16_t buttons;
        std::int32_t to;
    };
    const Case cases[] = {{0, kUp, 9}, {9, kDown, 0}, {4, kUp | kDown, 3}, {4, kDown, 5}, {4, kLeft | kRight, 4}};
    for (const guest_func page : {velm_world_debug_page_1, velm_s3_801BAC34}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.from << " " << c.buttons);
            mem.set_s32(words::kDebugCursor, c.from);
            press(c.buttons);
            edit(page);
            EXPECT_EQ(mem.s32(words::kDebugCursor), c.to);
        }
    }
}

TEST_F(WorldDebugPageTest, TheSwitchesStopAtTheirEndsAndNeverWrap) {
    struct Case {
        std::int32_t line;
        std::uint32_t word;
        bool byte;
        std::int32_t from;
        std::uint16_t buttons;
        std::int32_t to;
    };
    const Case cases[] = {
        {6, words::kFogOn, true, 0, kRight, 1},
        {6, words::kFogOn, true, 1, kRight, 1},  // only 0 becomes 1
        {6, words::kFogOn, true, 3, kLeft, 2},
        {6, words::kFogOn, true, 0, kLeft, 0},
        {7, words::kDebugTextPage, false, 1, kRight, 2},
        {7, words::kDebugTextPage, false, 2, kRight, 2},
        {7, words::kDebugTextPage, false, 0, kLeft, 0},
        {7, words::kDebugTextPage, false, 2, kLeft | kRight, 2},  // right wins
        {8, words::kDrawPassSelector, false, 2, kRight, 2},
        {8, words::kDrawPassSelector, false, 1, kLeft, 0},
        {9, words::kTimingMeterSwitch, false, 0, kRight, 1},
        {9, words::kTimingMeterSwitch, false, 1, kRight, 1},
        {9, words::kTimingMeterSwitch, false, 0, kLeft, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " " << c.from << " " << c.buttons);
        mem.set_s32(words::kDebugCursor, c.line);
        if (c.byte) {
            mem.set_u8(c.word, static_cast<std::uint8_t>(c.from));
        } else {
            mem.set_s32(c.word, c.from);
        }
        press(c.buttons);
        edit(velm_world_debug_page_1);
        EXPECT_EQ(c.byte ? mem.u8(c.word) : mem.s32(c.word), c.to);
    }
    // The lines without a value change nothing.
    mem.set_s32(words::kDebugCursor, 3);
    mem.set_u8(words::kFogOn, 0);
    press(kRight);
    edit(velm_world_debug_page_1);
    EXPECT_EQ(mem.u8(words::kFogOn), 0);
}

TEST_F(WorldDebugPageTest, TheFogColourWrapsAsABytesAndTheDistancesAreHeldOnlyAtTheirTop) {
    struct Case {
        std::int32_t line;
        std::int32_t from;
        std::uint16_t buttons;
        std::int32_t to;
    };
    const Case cases[] = {
        {0, 255, kRight, 0},    {1, 0, kLeft, 255},      {2, 17, kRight, 18},       {2, 17, kLeft | kRight, 18},
        {3, 995, kRight, 996},  {3, 996, kRight, 996},   {3, 2000, kRight, 996},    {3, 0, kLeft, -1},
        {4, 999, kRight, 1000}, {4, 1000, kRight, 1000}, {4, -32768, kLeft, 32767},
    };
    const std::uint32_t values[5] = {words::kFogRed, words::kFogGreen, words::kFogBlue, words::kFogNear,
                                     words::kFogFar};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " " << c.from << " " << c.buttons);
        mem.set_s32(words::kDebugCursor, c.line);
        const std::uint32_t word = values[c.line];
        const bool colour = c.line < 3;
        if (colour) {
            mem.set_u8(word, static_cast<std::uint8_t>(c.from));
        } else {
            mem.set_s16(word, static_cast<std::int16_t>(c.from));
        }
        press(c.buttons);
        edit(velm_s3_801BAC34);
        EXPECT_EQ(colour ? mem.u8(word) : mem.s16(word), c.to);
    }
}

TEST_F(WorldDebugPageTest, ThePageWordChoosesThePageAndTheTextPageWordReachesItsDrawer) {
    mem.set_s32(words::kDebugCursor, 4);
    mem.set_s16(words::kFogFar, 5);
    struct Case {
        std::int32_t page;
        std::string line_96;
    };
    for (const Case& c : {Case{1, "> -"}, Case{2, "> 9 5"}, Case{0, ""}, Case{3, ""}, Case{-1, ""}}) {
        SCOPED_TRACE(c.page);
        mem.set_s32(words::kDebugPage, c.page);
        mem.set_u32(game::section00::kDisplayListPointer, kDisplayList);
        call(velm_world_debug_page, {1});
        const Lines drawn = lines();
        EXPECT_EQ(drawn.count(96) != 0 ? drawn.at(96) : "", c.line_96);
    }
    // Mode 0 edits the page the word selects.
    mem.set_s32(words::kDebugPage, 2);
    press(kRight);
    call(velm_world_debug_page, {0});
    EXPECT_EQ(mem.s16(words::kFogFar), 6);

    // The text-page word, whatever the page word: page 0 of the drawer draws nothing, page 2 the
    // camera's values.
    for (const std::int32_t text_page : {0, 2}) {
        SCOPED_TRACE(text_page);
        mem.set_s32(words::kDebugPage, 0);
        mem.set_s32(words::kDebugTextPage, text_page);
        mem.set_u32(game::section00::kDisplayListPointer, kDisplayList);
        call(velm_world_debug_text_page);
        EXPECT_EQ(mem.u32(game::section00::kDisplayListPointer) != kDisplayList, text_page == 2);
    }
}

TEST_F(WorldDebugPageTest, TheClearZeroesTheFiveDebugWords) {
    const std::uint32_t cleared[] = {words::kDebugPage, words::kDebugCursor, words::kDebugTextPage,
                                     words::kDrawPassSelector, words::kTimingMeterSwitch};
    std::int32_t v = 3;
    for (const std::uint32_t word : cleared) {
        mem.set_s32(word, v++);
    }
    mem.set_s32(words::kAreaChangeState, 77);  // a word between them stays
    call(velm_world_debug_clear);
    for (const std::uint32_t word : cleared) {
        EXPECT_EQ(mem.s32(word), 0) << std::hex << word;
    }
    EXPECT_EQ(mem.s32(words::kAreaChangeState), 77);
}

}  // namespace world_debug_pages_test
