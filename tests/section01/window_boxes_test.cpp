// The animated window boxes: opening, moving and closing motions tick by tick (values worked by
// hand: step = (target - origin) / duration rounded toward zero, times the ticks elapsed), the
// close styles, the snap of a motion without duration, and the commands of a box.
#include "game/section01/window_boxes.h"

#include "runtime/native_hooks.h"
#include "text_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using namespace game::section01;
using section01_test::TextTest;
using section01_test::Words;
using Values = std::array<std::int32_t, 5>;

class WindowBoxTest : public TextTest {
protected:
    WindowBoxTest() { call(velm_window_anims_clear_all); }
    ~WindowBoxTest() override { uninstall_native_hooks(); }

    velm_window_anim box(std::uint32_t i) const { return window_anims(mem)[i]; }
    Values current(std::uint32_t i) const {
        Values v{};
        for (std::uint32_t k = 0; k < 5; ++k) {
            v[k] = box(i).current[k];
        }
        return v;
    }
    Values target(std::uint32_t i) const {
        Values v{};
        for (std::uint32_t k = 0; k < 5; ++k) {
            v[k] = box(i).target[k];
        }
        return v;
    }
    void set(std::uint32_t i, const Values& v) {
        call_with_stack(velm_window_anim_set, {i, static_cast<std::uint32_t>(v[0]), static_cast<std::uint32_t>(v[1]),
                                               static_cast<std::uint32_t>(v[2]), static_cast<std::uint32_t>(v[3]),
                                               static_cast<std::uint32_t>(v[4])});
    }
    std::vector<Values> run(std::uint32_t i, int ticks) {
        std::vector<Values> seen;
        for (int t = 0; t < ticks; ++t) {
            call(velm_window_anims_step);
            seen.push_back(current(i));
        }
        return seen;
    }
};

TEST_F(WindowBoxTest, AnOpeningFromTheCentreShowsEachStepAndLandsOnTheTargetInTheNextTick) {
    call_with_stack(velm_window_anim_open, {1, 0, 10, 20, 110, 60, 0x001234A0, 4});
    // From (60, 40, 60, 40): steps -12, -5, 12, 5, 0.
    EXPECT_EQ(run(1, 6), (std::vector<Values>{{48, 35, 72, 45, 0x001234A0},
                                              {36, 30, 84, 50, 0x001234A0},
                                              {24, 25, 96, 55, 0x001234A0},
                                              {12, 20, 108, 60, 0x001234A0},
                                              {10, 20, 110, 60, 0x001234A0},
                                              {10, 20, 110, 60, 0x001234A0}}));
    EXPECT_EQ(box(1).duration, 0);
    EXPECT_EQ(box(1).elapsed, 0);
    EXPECT_EQ(box(1).origin[0], 10);
}

TEST_F(WindowBoxTest, AMoveRunsFromTheBoxAtRestAndRoundsEachStepTowardZero) {
    set(3, {1, 2, 3, 4, 5});
    call_with_stack(velm_window_anim_move, {3, 11, static_cast<std::uint32_t>(-12), 13, 14, 15, 3});
    EXPECT_EQ(run(3, 4), (std::vector<Values>{
                             {4, -2, 6, 7, 8}, {7, -6, 9, 10, 11}, {10, -10, 12, 13, 14}, {11, -12, 13, 14, 15}}));
}

struct OpenStyleCase {
    const char* name;
    std::int32_t style;
    Values first_step;  // one tick of four from the style's origin toward (10, 20, 110, 60)
};

class WindowBoxOpenStyle : public WindowBoxTest, public ::testing::WithParamInterface<OpenStyleCase> {};

TEST_P(WindowBoxOpenStyle, TheStyleChoosesTheCornersTheBoxGrowsFrom) {
    const OpenStyleCase& c = GetParam();
    set(2, {0, 0, 200, 100, 7});  // the origin an unknown style keeps
    call_with_stack(velm_window_anim_open, {2, static_cast<std::uint32_t>(c.style), 10, 20, 110, 60, 0x80, 4});
    EXPECT_EQ(run(2, 1)[0], c.first_step);
}

INSTANTIATE_TEST_SUITE_P(Styles, WindowBoxOpenStyle,
                         ::testing::Values(OpenStyleCase{"centre_point", 0, {48, 35, 72, 45, 0x80}},
                                           OpenStyleCase{"horizontal_line", 1, {10, 35, 110, 45, 0x80}},
                                           OpenStyleCase{"vertical_line", 2, {48, 20, 72, 60, 0x80}},
                                           // From (0, 0, 200, 100): steps 2, 5, -22, -10; w from the argument.
                                           OpenStyleCase{"previous_origin", 3, {2, 5, 178, 90, 0x80}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CloseStyleCase {
    const char* name;
    std::int32_t style;
    Values target;
};

class WindowBoxCloseStyle : public WindowBoxTest, public ::testing::WithParamInterface<CloseStyleCase> {};

TEST_P(WindowBoxCloseStyle, TheStyleChoosesTheCornersTheBoxShrinksTo) {
    const CloseStyleCase& c = GetParam();
    set(4, {1, 2, 3, 4, 5});
    call(velm_window_anim_close, {4, static_cast<std::uint32_t>(c.style), 3});
    EXPECT_EQ(target(4), c.target);
    EXPECT_EQ(box(4).closing, 1);
    EXPECT_EQ(box(4).duration, 3);
}

INSTANTIATE_TEST_SUITE_P(Styles, WindowBoxCloseStyle,
                         ::testing::Values(CloseStyleCase{"centre_point", 0, {2, 3, 2, 3, 5}},
                                           CloseStyleCase{"horizontal_line", 1, {1, 3, 3, 3, 5}},
                                           CloseStyleCase{"vertical_line", 2, {2, 2, 2, 4, 5}},
                                           CloseStyleCase{"unchanged", 3, {1, 2, 3, 4, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowBoxTest, AClosedBoxIsFreedInTheTickAfterItsLastStep) {
    set(5, {10, 20, 110, 60, 0x90});
    call(velm_window_anim_close, {5, 0, 3});
    // Toward (60, 40, 60, 40): steps 16, 6, -16, -6.
    EXPECT_EQ(run(5, 3), (std::vector<Values>{{26, 26, 94, 54, 0x90}, {42, 32, 78, 48, 0x90}, {58, 38, 62, 42, 0x90}}));
    EXPECT_EQ(box(5).active, 1);
    call(velm_window_anims_step);
    EXPECT_EQ(ram.read_words(kWindowAnims + kWindowAnimSize * 5, kWindowAnimSize / 4), Words(kWindowAnimSize / 4, 0));
}

TEST_F(WindowBoxTest, ABoxReopenedWhileItClosesIsFreedAtTheEndOfTheOpening) {
    set(7, {10, 20, 110, 60, 0x90});
    call(velm_window_anim_close, {7, 0, 3});
    call(velm_window_anims_step);
    // The opening keeps the elapsed tick of the close: one step of (-25, -10, 25, 10) times 2.
    call_with_stack(velm_window_anim_open, {7, 0, 10, 20, 110, 60, 0x90, 2});
    call(velm_window_anims_step);
    EXPECT_EQ(current(7), (Values{10, 20, 110, 60, 0x90}));
    EXPECT_EQ(box(7).active, 1);
    call(velm_window_anims_step);
    EXPECT_EQ(box(7).active, 0);
}

TEST_F(WindowBoxTest, AMotionWithoutAPositiveDurationSnapsToItsTargetAtOnce) {
    for (const std::int16_t ticks : {std::int16_t{0}, std::int16_t{-2}}) {
        set(6, {1, 2, 3, 4, 5});
        call_with_stack(velm_window_anim_move, {6, 50, 60, 70, 80, 90, static_cast<std::uint32_t>(ticks)});
        EXPECT_EQ(run(6, 1)[0], (Values{50, 60, 70, 80, 90})) << "duration " << ticks;
        EXPECT_EQ(box(6).duration, 0);
    }
}

TEST_F(WindowBoxTest, TheStepFirstMarksTheWindowBoxScreenForTheNativeUiFrame) {
    static std::vector<std::uint32_t> marked;
    marked.clear();
    velm_native_ui_mark_screen.install([](std::uint8_t*, std::uint32_t bit) { marked.push_back(bit); });
    call(velm_window_anims_step);
    EXPECT_EQ(marked, (std::vector<std::uint32_t>{1}));
}

TEST_F(WindowBoxTest, ABoxIsADarkRectangleWithAWhiteBorderInTheLowByteOfItsFifthValue) {
    call_with_stack(velm_window_anim_draw_box, {10, 20, 110, 60, 0x12345677});
    EXPECT_EQ(display_list(), (Words{0xE7000000, 0,              // pipe sync
                                     0xE3000A01, 0,              // one cycle
                                     0xD9C0F9FB, 0,              // clear geometry
                                     0xD9FFFFFF, 0x00200404,     // set geometry
                                     0xFCFFFFFF, 0xFFFDF6FB,     // primitive colour and alpha
                                     0xE200001C, 0x00504240,     // translucent
                                     0xFA000000, 0x77,           // black
                                     0xF61B80F0, 0x00028050,     // (10,20)-(110,60)
                                     0xFA000000, 0xFFFFFF77,     // white
                                     0xF61B8054, 0x00028050,     // top (10,20)-(110,21)
                                     0xF61B80F0, 0x000280EC,     // bottom (10,59)-(110,60)
                                     0xF602C0F0, 0x00028050,     // left (10,20)-(11,60)
                                     0xF61B80F0, 0x001B4050}));  // right (109,20)-(110,60)
}

TEST_F(WindowBoxTest, OnlyActiveBoxesAreDrawnInBoxOrder) {
    set(5, {10, 20, 110, 60, 0x11});
    set(0, {1, 2, 3, 4, 0x22});
    set(3, {5, 6, 7, 8, 0x33});
    call(velm_window_anim_clear, {3});
    call(velm_window_anims_draw);
    const Words list = display_list();
    ASSERT_EQ(list.size(), 2u * 13 * 2);
    EXPECT_EQ(list[13], 0x22u) << "box 0 first";
    EXPECT_EQ(list[26 + 13], 0x11u) << "then box 5";
}

}  // namespace
