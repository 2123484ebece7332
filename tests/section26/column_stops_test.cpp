// The column stops: the time-up's one stop sound and its count of 4, a human's press with its
// rumble, a computer's stop by its plan with its cool-down, and the prediction window.
#include "game/section26/column_stops.h"

#include "game/section00/addresses.h"
#include "game/section00/rumble.h"
#include "game/section26/addresses.h"
#include "osemu/os_records.h"
#include "section26_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace column_stops_test {

using namespace game::section26;
namespace s0 = game::section00;
using section26_test::Section26Test;

constexpr std::int32_t kStopSoundId = 225;

class ColumnStops : public Section26Test {
protected:
    ColumnStops() {
        plant_face_table();
        mem.set_s16(kTargetFace, 2);  // row (90, 0)
        mem.set_s16(kPhaseCountdown, 300);
        clear_effect();
        for (std::int32_t c = 0; c < kColumns; ++c) {
            for (std::int32_t r = 0; r < kRows; ++r) {
                cube(3, c, r).state = 1;
                cell(3, c, r).axis = 0;
                cell(3, c, r).speed = 16;
                set_angles(cube(3, c, r), 200.0f, 0.0f, 0.0f);
            }
        }
    }
    void press(std::uint16_t buttons) const { mem.set_u16(s0::kPadNewlyPressed + 2 * 3, buttons); }
    void stop_step() { call(velm_s26_player_stop_input, {3}); }
    std::uint32_t rumble_word(std::uint32_t base) const { return mem.u32(base + 4 * 3); }
    std::int32_t would_match(std::int32_t r) {
        return call(velm_s26_cpu_cube_would_match, {3, 1, static_cast<std::uint32_t>(r)}).s_v0();
    }
};

TEST_F(ColumnStops, TimeUpStopsEveryColumnWithOneSoundAndSwallowsAPressOfThatTick) {
    mem.set_s16(kPhaseCountdown, 0);
    record(3).stopped = 1;
    press(osemu::kContButtonA);
    stop_step();
    EXPECT_EQ(record(3).stopped, kTimeUpStops);
    EXPECT_EQ(last_effect(), kStopSoundId);
    EXPECT_EQ(rumble_word(s0::rumble::kPatternState), 0u) << "the press in the same tick does nothing";
    clear_effect();
    mem.set_s16(kPhaseCountdown, -3);
    stop_step();
    EXPECT_EQ(record(3).stopped, kTimeUpStops);
    EXPECT_EQ(last_effect(), -1) << "the sound plays on the first such tick only";
}

TEST_F(ColumnStops, AHumanPressStopsTheNextColumnWithTheSoundAndARumble) {
    for (const std::uint16_t buttons : {osemu::kContButtonA, osemu::kContButtonB,
                                        static_cast<std::uint16_t>(osemu::kContButtonA | osemu::kContButtonB)}) {
        record(3).stopped = 0;
        mem.set_u32(s0::rumble::kPatternState + 4 * 3, 0);
        clear_effect();
        press(buttons);
        stop_step();
        EXPECT_EQ(record(3).stopped, 1) << buttons;
        EXPECT_EQ(last_effect(), kStopSoundId);
        EXPECT_NE(rumble_word(s0::rumble::kPatternState), 0u);
        EXPECT_EQ(rumble_word(s0::rumble::kFramesLeft), 4u);
        EXPECT_EQ(rumble_word(s0::rumble::kOnLength), 1u);
        EXPECT_EQ(rumble_word(s0::rumble::kOffLength), 1u);
    }
    record(3).stopped = 3;
    clear_effect();
    stop_step();
    EXPECT_EQ(record(3).stopped, 3) << "three stopped: the press does nothing";
    EXPECT_EQ(last_effect(), -1);
    press(0x0020);
    record(3).stopped = 0;
    stop_step();
    EXPECT_EQ(record(3).stopped, 0) << "another button";
}

TEST_F(ColumnStops, TheComputersWindowIsTheNinetyDegreesBeforeTheTargetInItsSpin) {
    struct Case {
        const char* name;
        std::int16_t speed;
        float angle;
        std::int32_t expected;
    };
    for (const Case& c : {
             Case{"1 below, positive", 16, 1.0f, 1},
             Case{"89 below", 16, 89.0f, 1},
             Case{"past the window's end", 16, 89.5f, 0},
             Case{"on the target", 16, 90.0f, 1},
             Case{"below the window", 16, 0.5f, 0},
             Case{"on the target, negative", -16, 90.0f, 1},
             Case{"1 above, negative", -16, 91.0f, 1},
             Case{"89 above", -16, 179.0f, 1},
             Case{"beyond, negative", -16, 179.5f, 0},
             Case{"below, negative", -16, 60.0f, 0},
             Case{"speed 0 looks above", 0, 100.0f, 1},
         }) {
        cell(3, 1, 0).speed = c.speed;
        set_angles(cube(3, 1, 0), c.angle, 0.0f, 0.0f);
        EXPECT_EQ(would_match(0), c.expected) << c.name;
    }
    // A target at 0: the window wraps to 271-359.
    mem.set_s16(kTargetFace, 1);  // row (0, 0)
    cell(3, 1, 0).speed = 16;
    set_angles(cube(3, 1, 0), 300.0f, 0.0f, 0.0f);
    EXPECT_EQ(would_match(0), 1);
    set_angles(cube(3, 1, 0), 10.0f, 0.0f, 0.0f);
    EXPECT_EQ(would_match(0), 0);
    cube(3, 1, 0).state = 0;
    set_angles(cube(3, 1, 0), 300.0f, 0.0f, 0.0f);
    EXPECT_EQ(would_match(0), 0) << "inactive";
}

TEST_F(ColumnStops, AComputerStopsWhenItsPredictionMeetsThePlanWithoutARumble) {
    record(3).computer = 1;
    record(3).cool_down = 0;
    record(3).stopped = 0;
    // Column 0: all three at 200, predicted nowhere near 90: a plan of 0 is met at once.
    mem.set_s16(cpu_plan_address(3, 0), 0);
    press(osemu::kContButtonA);
    stop_step();
    EXPECT_EQ(record(3).stopped, 1);
    EXPECT_EQ(record(3).cool_down, kCpuCoolDown);
    EXPECT_EQ(last_effect(), kStopSoundId);
    EXPECT_EQ(rumble_word(s0::rumble::kPatternState), 0u);
    // Column 1 planned at 2 with one cube in the window: no stop, even with the cool-down over.
    record(3).cool_down = 0;
    mem.set_s16(cpu_plan_address(3, 1), 2);
    set_angles(cube(3, 1, 1), 45.0f, 0.0f, 0.0f);
    clear_effect();
    stop_step();
    EXPECT_EQ(record(3).stopped, 1);
    EXPECT_EQ(last_effect(), -1);
    set_angles(cube(3, 1, 2), 90.0f, 0.0f, 0.0f);
    record(3).cool_down = 1;
    stop_step();
    EXPECT_EQ(record(3).stopped, 1) << "the cool-down still runs";
    record(3).cool_down = 0;
    stop_step();
    EXPECT_EQ(record(3).stopped, 2);
    // A negative computer flag selects neither step.
    record(3).computer = -1;
    record(3).cool_down = 0;
    mem.set_s16(cpu_plan_address(3, 2), 0);
    stop_step();
    EXPECT_EQ(record(3).stopped, 2);
}

}  // namespace column_stops_test
