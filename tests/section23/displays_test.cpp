// The time and hit-count displays from the play time and the hit count, and the panel's highlight.
#include "game/section23/displays.h"
#include "game/section00/addresses.h"
#include "game/section20/minigame_pictures.h"
#include "game/section23/phases.h"
#include "section23_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace displays_test {

using namespace game::section23;
namespace s20 = game::section20;

// The separators keep what the section's data gives them.
constexpr std::uint16_t kSeparatorA = 0x0A0B;
constexpr std::uint16_t kSeparatorB = 0x0C0D;

class Displays : public section23_test::Section23Test {
protected:
    Displays() {
        mem.set_u32(game::section00::kDisplayListPointer, 0x80300000);  // the frame's display list
        for (const std::uint32_t cells : {kTimeCells, kDrawnTimeCells}) {
            mem.set_u16(cells + 2, kSeparatorA);
            mem.set_u16(cells + 8, kSeparatorB);
        }
    }
    std::array<std::uint16_t, 6> drawn_time() const {
        std::array<std::uint16_t, 6> out{};
        for (std::uint32_t i = 0; i < 6; ++i) {
            out[i] = mem.u16(kDrawnTimeCells + 2 * i);
        }
        return out;
    }
};

struct TimeCase {
    const char* name;
    std::uint16_t ticks;
    std::uint16_t minutes, tens, seconds, tenths;
};

class Time : public Displays, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(Time, SplitsThePlayTime) {
    const TimeCase& c = GetParam();
    mem.set_u16(kPlayTime, c.ticks);
    call(velm_s23_time_display_step);
    EXPECT_EQ(drawn_time(),
              (std::array<std::uint16_t, 6>{c.minutes, kSeparatorA, c.tens, c.seconds, kSeparatorB, c.tenths}));
}

const TimeCase kTimeCases[] = {
    {"Zero", 0, 0, 0, 0, 0},         {"LastTickOfAMinute", 1199, 0, 5, 9, 9},
    {"AMinute", 1200, 1, 0, 0, 0},   {"OddTickShowsTheTenthBelow", 1221, 1, 0, 1, 0},
    {"WholePlay", 6000, 5, 0, 0, 0}, {"LargestCount", 65535, 54, 3, 6, 7},  // the counter is read unsigned
};
INSTANTIATE_TEST_SUITE_P(Cases, Time, ::testing::ValuesIn(kTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Displays, CountShowsTensAndUnits) {
    for (const auto& [hits, tens, units] :
         std::vector<std::array<std::int32_t, 3>>{{7, 0, 7}, {49, 4, 9}, {70, 7, 0}}) {
        mem.set_s32(kHitCount, hits);
        call(velm_s23_count_display_step);
        EXPECT_EQ(mem.s16(kDrawnCountCells), tens) << hits;
        EXPECT_EQ(mem.s16(kDrawnCountCells + 2), units) << hits;
    }
}

// The cells are drawn where the screen has them, with their drawn values.
TEST_F(Displays, DrawsTheCells) {
    struct Draw {
        float x, y;
        std::uint32_t scale_x, scale_y, cell;
        bool operator==(const Draw&) const = default;
    };
    std::vector<Draw> draws;
    const auto record = [&](std::uint8_t* rdram_, guest_context* c) {
        const GuestArgs args{rdram_, c};
        draws.push_back({args.f12(), args.f14(), args.u32(2), args.u32(3), args.u32(4)});
    };
    stand_in(s20::fn::velm_minigame_medium_digits2_draw, record);
    stand_in(s20::fn::velm_minigame_large_digits2_draw, record);
    mem.set_u16(kPlayTime, 1199);
    mem.set_s32(kHitCount, 38);
    call(velm_s23_time_display_step);
    call(velm_s23_count_display_step);
    call(velm_s23_draw_time);
    call(velm_s23_draw_count);
    constexpr std::uint32_t kOne = 0x3F800000;
    EXPECT_EQ(draws, (std::vector<Draw>{{112, 24, kOne, kOne, 0},
                                        {128, 24, kOne, kOne, kSeparatorA},
                                        {144, 24, kOne, kOne, 5},
                                        {160, 24, kOne, kOne, 9},
                                        {176, 24, kOne, kOne, kSeparatorB},
                                        {192, 24, kOne, kOne, 9},
                                        {24, 200, kOne, kOne, 3},
                                        {48, 200, kOne, kOne, 8}}));
}

struct HighlightCase {
    const char* name;
    std::int32_t countdown;
    std::int32_t command;
    std::int32_t countdown_after;
    std::int32_t command_after;
    std::array<std::int32_t, 3> lit;
};

class Highlight : public Displays, public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(Highlight, LightsTheLastCommandsButton) {
    const HighlightCase& c = GetParam();
    mem.set_s32(kPanelCountdown, c.countdown);
    mem.set_s32(kPanelCommand, c.command);
    for (const std::uint32_t word : {kPanelLit0, kPanelLit1, kPanelLit2}) {
        mem.set_s32(word, 7);
    }
    call(velm_s23_panel_highlight_step);
    EXPECT_EQ(mem.s32(kPanelCountdown), c.countdown_after);
    EXPECT_EQ(mem.s32(kPanelCommand), c.command_after);
    EXPECT_EQ((std::array<std::int32_t, 3>{mem.s32(kPanelLit0), mem.s32(kPanelLit1), mem.s32(kPanelLit2)}), c.lit);
}

const HighlightCase kHighlightCases[] = {
    {"Lit", 30, 1, 29, 1, {0, 1, 0}},           {"LastLitTick", 1, 2, 0, 2, {0, 0, 1}}, {"Out", 0, 2, 0, -1, {0, 0, 0}},
    {"NoSuchCommand", 12, 5, 11, 5, {0, 0, 0}}, {"CommandZero", 5, 0, 4, 0, {1, 0, 0}},
};
INSTANTIATE_TEST_SUITE_P(Cases, Highlight, ::testing::ValuesIn(kHighlightCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace displays_test
