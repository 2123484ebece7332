// The debug text pages: which page a word selects, and the text of each line read back from the
// glyphs the kernel's font drew (each glyph's font cell and position). The values are planted
// with fractions so that truncation toward zero shows; the lines' formats are synthetic.
#include "game/section03/debug_text_pages.h"

#include "debug_text_fixture.h"
#include "game/section00/addresses.h"
#include "game/section00/collision.h"
#include "game/section00/printf.h"
#include "game/section01/game_state.h"
#include "game/section03/player_slopes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace debug_text_pages_test {

using section03_test::Section03Test;

constexpr std::string_view kGlyphs = "\x01-0123456789 ";  // glyph 0 first
constexpr std::uint32_t kPlayer = 0x804B1D9C;
constexpr std::uint32_t kWork = 0x80290000;
constexpr std::uint32_t kParams = 0x8021D4D0;
constexpr std::uint32_t kModel = 0x80291000;

class DebugPageTest : public section03_test::DebugTextTest {
protected:
    DebugPageTest() : DebugTextTest(kGlyphs) {
        using namespace game::section00;
        put_string(0x802106F8, "%d %d %d");
        put_string(0x80210704, "%d %d %d %d %d");
        put_string(0x80210730, "%d %d %d %d %d");
        put_string(0x80210754, "%d %d %d %d");
        put_string(0x80210774, "%d %d %d %d %d %d");
        put_string(0x8021078C, "%d %d %d %d %d %d");
        put_string(0x802107AC, "%d %d %d %d");
        // The view point and the camera record.
        set_f32(0x800DAE54, 123.9f);
        set_f32(0x800FE878, -45.7f);
        set_f32(0x800DD3F0, 6.2f);
        const float camera[13] = {1.5f, -2.5f, 3.9f, 10.75f, -20.25f, 30.5f, 44.4f, 270.9f, 5.5f, 0, 0, 0, -8.8f};
        for (std::uint32_t i = 0; i < 13; ++i) {
            set_f32(0x801A99F8 + 4 * i, camera[i]);
        }
    }
    void set_f32(std::uint32_t address, float v) const { mem.set_f32(address, v); }

    // The drawn text, line by line (by y), each read left to right.
    std::map<std::int32_t, std::string> lines() const {
        const auto by_line = glyphs_by_line();
        std::map<std::int32_t, std::string> text;
        for (const auto& [y, glyphs] : by_line) {
            EXPECT_EQ(glyphs.begin()->first, 24) << "line " << y << " starts at x 24";
            for (const auto& [x, c] : glyphs) {
                text[y] += c;
            }
        }
        return text;
    }
    std::map<std::int32_t, std::string> draw(std::int32_t page) {
        call(velm_debug_pages_draw, {static_cast<std::uint32_t>(page)});
        return lines();
    }
};

TEST_F(DebugPageTest, ThePlayerPagePrintsItsFourLinesInOrder) {
    mem.set_u32(0x8021D49C, kPlayer);
    mem.set_u32(0x8021D4B0, kWork);
    mem.set_u32(0x8021D6C0, kParams);
    mem.set_u32(kPlayer + 0x94, 57);
    mem.set_s32(kParams + 0x08, 12);
    mem.set_u8(kPlayer + 0x6B, 3);  // a heap model in part slot 0
    mem.set_u32(kPlayer + 0x74, kModel);
    set_f32(kModel + 0x64, 17.99f);
    set_f32(kWork + 0x00, -3.5f);
    set_f32(kWork + 0x04, 359.9f);
    set_f32(0x8021D674, -12.75f);
    set_f32(0x8021D668, 0.5f);
    set_f32(0x8021D680, 61.2f);
    stand_in(game::section03::fn::velm_ground_uphill_heading,
             [](std::uint8_t*, guest_context* ctx) { ctx->f[0].fl = 135.6f; });
    stand_in(game::section03::fn::velm_ground_downhill_heading,
             [](std::uint8_t*, guest_context* ctx) { ctx->f[0].fl = 315.6f; });
    mem.set_s32(0x8021D4B8, 241);
    mem.set_s32(0x8021D480, 3);
    mem.set_s32(0x8021D4C8, 7);
    game::section00::velm_game_state{mem}.current_area_number = 349;
    set_f32(0x800DACB8, 555.0f);
    EXPECT_EQ(draw(1), (std::map<std::int32_t, std::string>{
                           {16, "123 -45 6"}, {32, "57 12 17 -3 359"}, {48, "-12 0 61 135 315"}, {64, "241 3 7 349"}}));
    EXPECT_EQ(mem.f32(0x800DACB8), 0.0f) << "the ground query ran (no mesh: a flat floor at 0)";
}

TEST_F(DebugPageTest, TheCameraPageAddsTheRelativeEyeToTheViewPoint) {
    // 123.9 + 10.75 = 134.65, -45.7 - 20.25 = -65.95, 6.2 + 30.5 = 36.7.
    EXPECT_EQ(draw(2), (std::map<std::int32_t, std::string>{
                           {16, "123 -45 6 134 -65 36"}, {32, "1 -2 3 10 -20 30"}, {48, "44 270 5 -8"}}));
}

struct SilentCase {
    const char* name;
    std::int32_t page;
    std::int16_t area;
    bool colour_set;
};

class DebugPageSilent : public DebugPageTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(DebugPageSilent, DrawsNoLineButSetsTheColourForAnyPageOtherThanNone) {
    const SilentCase& c = GetParam();
    game::section00::velm_game_state{mem}.current_area_number = c.area;
    mem.set_u16(0x80070ED6, 0x1234);
    EXPECT_TRUE(draw(c.page).empty());
    EXPECT_EQ(mem.u16(0x80070ED6), c.colour_set ? 0xFFFF : 0x1234) << "the white of the kernel's font";
    EXPECT_EQ(mem.u32(game::section00::kDisplayListPointer) != kDisplayList, c.colour_set);
}

INSTANTIATE_TEST_SUITE_P(Pages, DebugPageSilent,
                         ::testing::Values(SilentCase{"none", 0, 10, false},
                                           SilentCase{"player_page_in_an_event_area", 1, 350, true},
                                           SilentCase{"no_such_page", 3, 10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace debug_text_pages_test
