// The minigame selection screen's drawing: the record times of the two-variant panel, the
// highlight on the chosen variant, and the dimmed picture of a locked entry.
#include "game/section00/progress_record.h"
#include "game/section20/selection_screen.h"
#include "game/section20/selection_screen_drawing.h"
#include "screens_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace selection_drawing_test {

using namespace game::section20;
namespace s0 = game::section00;
using section20_test::Events;
using section20_test::ScreenTest;
using section20_test::Words;

constexpr std::uint32_t kImageSlots = 0x801C35B8;
constexpr std::uint32_t kCursor = 0x801C3654;
constexpr std::uint32_t kOptionACopy = 0x801C3658;
constexpr std::uint32_t kEntries = 0x801C2568;

class SelectionDrawing : public ScreenTest {
protected:
    SelectionDrawing() {
        // Every slot k holds asset 100 + k; asset 0 stands for what the screen did not load.
        plant_picture(0, 9999);
        for (std::uint32_t k = 0; k < 68; ++k) {
            plant_picture(100 + k, 3000 + k);
            mem.set_s16(kImageSlots + 2 * k, static_cast<std::int16_t>(100 + k));
        }
        for (std::uint32_t n = 0; n < 9; ++n) {
            mem.set_s16(kEntries + 12 * n + 6, static_cast<std::int16_t>(40 + n));
        }
        // The tables of string addresses (section data) name an empty string.
        for (const auto& [table, count] :
             {std::pair{0x801C2520u, 18u}, std::pair{0x801C2A20u, 3u}, std::pair{0x801C2A50u, 5u}}) {
            for (std::uint32_t k = 0; k < count; ++k) {
                mem.set_u32(table + 4 * k, kEmptyString);
            }
        }
    }
    static constexpr std::uint32_t kEmptyString = 0x80540000;
    // The slots whose images were drawn, in order, among those of `first`..`last`.
    std::vector<std::string> drawn(std::uint32_t first, std::uint32_t last) const {
        std::vector<std::string> seen;
        for (const std::string& e : events()) {
            for (std::uint32_t k = first; k <= last; ++k) {
                char texels[16];
                std::snprintf(texels, sizeof texels, "%x ", texels_of(100 + k));
                if (e.rfind(std::string("image ") + texels, 0) == 0) {
                    seen.push_back(std::to_string(k) + e.substr(e.find(" at")));
                }
            }
        }
        return seen;
    }
};

TEST_F(SelectionDrawing, RecordTimesShowTheirDigitsAndAMissingRecordShowsFiveMinutes) {
    mem.set_s32(kCursor, 0);
    s0::velm_game_state state{mem};
    state.game_halfword(3) = 0xFFFF;
    state.game_halfword(2) = 1234;
    call(velm_mode37_draw_pair_panel);
    const std::vector<std::string> expected = {
        // 5:00.0 from x 168.
        "55 at 168,180 size 0x0", "60 at 176,180 size 0x0", "50 at 184,180 size 0x0", "50 at 192,180 size 0x0",
        "60 at 200,180 size 0x0", "50 at 208,180 size 0x0",
        // 1:01.7 from x 240.
        "51 at 240,180 size 0x0", "60 at 248,180 size 0x0", "50 at 256,180 size 0x0", "51 at 264,180 size 0x0",
        "60 at 272,180 size 0x0", "57 at 280,180 size 0x0"};
    EXPECT_EQ(drawn(50, 60), expected);
}

TEST_F(SelectionDrawing, ARecordOfSixThousandTicksOrMoreShowsTheCap) {
    mem.set_s32(kCursor, 6);
    s0::velm_game_state state{mem};
    state.game_halfword(0) = 6000;
    state.game_halfword(1) = 5999;
    call(velm_mode37_draw_pair_panel);
    const std::vector<std::string> seen = drawn(50, 60);
    ASSERT_EQ(seen.size(), 12u);
    EXPECT_EQ(seen[0], "55 at 168,180 size 0x0");
    // 5999 ticks: 4:59.9.
    EXPECT_EQ(seen[6], "54 at 240,180 size 0x0");
    EXPECT_EQ(seen[8], "55 at 256,180 size 0x0");
    EXPECT_EQ(seen[9], "59 at 264,180 size 0x0");
    EXPECT_EQ(seen[11], "59 at 280,180 size 0x0");
}

TEST_F(SelectionDrawing, TheHighlightSitsOnTheChosenVariant) {
    struct Case {
        std::int32_t cursor, option_a;
        const char* at;
    };
    for (const Case c : {Case{0, 3, "63 at 168,131 size 0x0"}, Case{0, 2, "63 at 240,131 size 0x0"},
                         Case{6, 0, "63 at 168,131 size 0x0"}, Case{6, 1, "63 at 240,131 size 0x0"}}) {
        events().clear();
        mem.set_s32(kCursor, c.cursor);
        mem.set_s32(kOptionACopy, c.option_a);
        call(velm_mode37_draw_pair_panel);
        EXPECT_EQ(drawn(63, 63), std::vector<std::string>{c.at}) << c.cursor << " " << c.option_a;
    }
}

TEST_F(SelectionDrawing, ALockedEntryIsDrawnUnderATranslucentRectangleAndABoughtOneIsNot) {
    const Words dim = {0xE7000000, 0,          0xE3000A01, 0,          0xD9C0F9FB, 0,          0xD9FFFFFF, 0x00200404,
                       0xFCFFFFFF, 0xFFFDF6FB, 0xE200001C, 0x00504240, 0xFA000000, 0x00000096, 0xF6380280, 0x00180100};
    s0::velm_game_state state{mem};
    for (const std::int8_t locked : {1, 0}) {
        restart_list();
        mem.set_s32(kCursor, 5);
        state.game_byte(5) = locked;
        call(velm_mode37_draw_select);
        const Words list = display_list();
        ASSERT_GE(list.size(), dim.size());
        const Words tail(list.end() - static_cast<std::ptrdiff_t>(dim.size()), list.end());
        EXPECT_EQ(tail == dim, locked != 0);
    }
    EXPECT_EQ(drawn(45, 45).front(), "45 at 96,64 size 0x0");
}

TEST_F(SelectionDrawing, TheArrowsMoveWithTheFrameValueOfTheBobBetweenTicks) {
    mem.set_s32(0x801C3650, 3);
    call(velm_mode37_draw_select);
    EXPECT_EQ(drawn(48, 49), (std::vector<std::string>{"48 at 59,102 size 0x0", "49 at 243,102 size 0x0"}));
    events().clear();
    velm_native_minigame_frame_value_active.install([] { return 1; });
    velm_native_minigame_frame_value.install(
        [](std::uint8_t*, std::uint32_t address) { return address == 0x801C3650 ? 4.75 : 0.0; });
    call(velm_mode37_draw_select);
    // Whole pixels, truncated toward zero: 62 - 4.75 and 240 + 4.75.
    EXPECT_EQ(drawn(48, 49), (std::vector<std::string>{"48 at 57,102 size 0x0", "49 at 244,102 size 0x0"}));
}

}  // namespace selection_drawing_test
