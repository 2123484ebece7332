// The stage map's rules: the gate and reachability tables, the leave's start areas by mode
// argument and story event, and the walking state's step on scripted input: prompts, moves,
// first-arrival messages, story events and the autosave's call.
#include "game/section02/stage_map.h"

#include "game/section00/progress_record.h"
#include "game/section01/message_window.h"
#include "menu_screen_fixture.h"
#include "osemu/os_records.h"
#include "runtime/native_hooks/save_screen.h"

#include <gtest/gtest.h>

#include <set>

namespace stage_map_test {

using namespace game::section02;
namespace s0 = game::section00;
using section02_test::Events;
using section02_test::MenuScreenTest;

class StageMapTest : public MenuScreenTest {
protected:
    StageMapTest() {
        flags().clear();
        stand_in(game::section01::fn::velm_event_flag_test, [](std::uint8_t* rdram, guest_context* c) {
            guest_return(c, flags().count(GuestArgs{rdram, c}.u32(0)) != 0 ? 1 : 0);
        });
        stand_in(game::section01::fn::velm_event_flag_set, [](std::uint8_t* rdram, guest_context* c) {
            flags().insert(GuestArgs{rdram, c}.u32(0));
        });
        stand_in(game::section01::fn::velm_message_open);
        autosave_run.install([](std::uint8_t*, guest_context*) { events().push_back("autosave"); });
        // Points 0-23, each its own view but 2 and 3, which share one; point n starts area 100 + n.
        for (std::int32_t n = 0; n <= 23; ++n) {
            const velm_map_point point{mem, n};
            point.area = 100 + n;
            point.view = n == 3 ? 2 : n;
        }
        velm_map_point{mem, 24}.area = -1;
        enter_with_argument(30, 3);
    }
    static std::set<std::uint32_t>& flags() {
        static std::set<std::uint32_t> set;
        return set;
    }
    void stand_on(std::int32_t point) const { mem.set_s32(kCurrentMapPoint, point); }
    std::int32_t point() const { return mem.s32(kCurrentMapPoint); }
    void step(std::uint16_t buttons = 0, std::uint16_t dpad = 0) {
        mem.set_u16(s0::kCurrentPadNewlyPressed, buttons);
        mem.set_u16(s0::kStickRepeatDirection, dpad);
        call(velm_s2_menu_801BAF64);
    }
    bool gate_open(std::int32_t at) {
        stand_on(at);
        return call(velm_s2_menu_801BADFC).v0() != 0;
    }
    bool reachable(std::int32_t n) {
        return call(velm_stage_map_point_reachable, {static_cast<std::uint32_t>(n)}).v0() != 0;
    }
};

struct GateCase {
    std::int32_t point;
    std::set<std::uint32_t> flags;
    bool open;
};

class StageMapGate : public StageMapTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(StageMapGate, OpensOnlyWithAllItsFlags) {
    flags() = GetParam().flags;
    EXPECT_EQ(gate_open(GetParam().point), GetParam().open);
}

INSTANTIATE_TEST_SUITE_P(Points, StageMapGate,
                         ::testing::Values(GateCase{5, {}, true}, GateCase{6, {11, 25, 30}, false},
                                           GateCase{6, {11, 25, 30, 34}, true}, GateCase{7, {}, true},
                                           GateCase{12, {52, 61}, false}, GateCase{12, {52, 58, 61}, true},
                                           GateCase{18, {}, false}, GateCase{18, {96}, true},
                                           GateCase{22, {108}, false}, GateCase{22, {108, 111}, true},
                                           GateCase{23, {}, false}, GateCase{23, {81}, true}, GateCase{24, {}, true}));

struct ReachCase {
    std::set<std::uint32_t> flags;
    std::int32_t first_unreachable;  // -1: every point
};

class StageMapReach : public StageMapTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(StageMapReach, EachStoryFlagOpensTheNextStretch) {
    flags() = GetParam().flags;
    const std::int32_t bound = GetParam().first_unreachable;
    if (bound < 0) {
        EXPECT_TRUE(reachable(23));
        return;
    }
    EXPECT_TRUE(reachable(bound - 1));
    EXPECT_FALSE(reachable(bound));
}

INSTANTIATE_TEST_SUITE_P(Flags, StageMapReach,
                         ::testing::Values(ReachCase{{}, 7}, ReachCase{{122}, 13}, ReachCase{{122, 123}, 19},
                                           ReachCase{{122, 123, 124}, 23}, ReachCase{{122, 123, 124, 125}, 23},
                                           ReachCase{{122, 123, 124, 125, 31}, -1}, ReachCase{{123, 124, 125, 31}, 7}));

struct LeaveCase {
    const char* name;
    std::uint8_t argument;
    std::uint32_t kind;
    std::int32_t story_event;
    std::set<std::uint32_t> flags;
    std::uint32_t mode;
    std::int16_t area;
    std::uint32_t flag_set;  // 0: none
};

class StageMapLeave : public StageMapTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(StageMapLeave, ChoosesTheNextModeAndTheWorldsStartArea) {
    const LeaveCase& c = GetParam();
    enter_with_argument(30, c.argument);
    flags() = c.flags;
    stand_on(9);
    mem.set_s32(kMapStoryEvent, c.story_event);
    s0::velm_game_state{mem}.current_area_number = 1;
    call(velm_stage_map_leave, {c.kind});
    EXPECT_EQ(game_mode(), c.mode);
    EXPECT_EQ(s0::velm_game_state{mem}.current_area_number, c.area);
    EXPECT_EQ(mem.s32(kMapLeaveCountdown), 16);
    if (c.flag_set != 0) {
        EXPECT_EQ(flags().count(c.flag_set), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StageMapLeave,
                         ::testing::Values(LeaveCase{"NewGame", 2, 0, 0, {}, 1, 350, 0},
                                           LeaveCase{"Point", 3, 0, 0, {}, 1, 109, 0},
                                           LeaveCase{"EventOne", 3, 0, 1, {}, 1, 359, 102},
                                           LeaveCase{"EventOneAgain", 3, 0, 1, {102}, 1, 278, 0},
                                           LeaveCase{"EventTwo", 3, 0, 2, {}, 1, 362, 121},
                                           LeaveCase{"EventThree", 3, 0, 3, {}, 1, 378, 120},
                                           LeaveCase{"Quit", 3, 1, 0, {}, 32, 1, 0},
                                           LeaveCase{"TextPage", 1, 0, 0, {}, 90, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageMapTest, StoryEventOneHandsTheLeadToTheFirstMemberWithHealthOrBringsMemberOneBack) {
    const s0::velm_game_state state{mem};
    state.current_character = 0;
    state.joined(2) = 1;
    state.joined(3) = 1;
    state.health(3) = 4;
    mem.set_s32(kMapStoryEvent, 1);
    call(velm_stage_map_leave, {0});
    EXPECT_EQ(state.joined(0), 0);
    EXPECT_EQ(state.current_character, 3) << "member 2 has no health";

    flags().clear();
    enter_with_argument(30, 3);
    state.current_character = 0;
    state.joined(3) = 0;
    call(velm_stage_map_leave, {0});
    EXPECT_EQ(state.current_character, 1);
    EXPECT_EQ(state.joined(1), 1);
    EXPECT_EQ(state.health(1), 2);
}

TEST_F(StageMapTest, BAndATogetherOpenTheSavePromptAfterTheAutosave) {
    stand_on(4);
    step(osemu::kContButtonA | osemu::kContButtonB);
    EXPECT_EQ(mem.s32(kMapState), kMapSavePromptB);
    EXPECT_EQ(mem.s32(kMapSaveChoice), 0);
    EXPECT_EQ(last_effect(), 226);
    EXPECT_EQ(events(), (Events{"autosave"}));
    EXPECT_EQ(mem.s32(kMapLeaveCountdown), 0) << "A is ignored";
}

TEST_F(StageMapTest, AClosedGateOpensItsInfoPanelSilentlyAndAnOpenOneTheSavePrompt) {
    stand_on(6);
    flags() = {11, 25, 30};
    step(osemu::kContButtonA);
    EXPECT_EQ(mem.s32(kMapState), kMapInfo);
    EXPECT_EQ(mem.s32(kMapInfoText), 0);
    EXPECT_EQ(last_effect(), 0) << "no sound";
    mem.set_s32(kMapState, kMapWalking);
    flags().insert(34);
    step(osemu::kContButtonA);
    EXPECT_EQ(mem.s32(kMapState), kMapSavePromptGate);
    EXPECT_EQ(last_effect(), 226);
}

TEST_F(StageMapTest, MovesTakeSixTicksInAViewAndTwelveAcrossAndStopAtTheEnds) {
    stand_on(2);
    step(0, osemu::kContButtonDown);
    EXPECT_EQ(point(), 3);
    EXPECT_EQ(mem.s32(kMapPreviousPoint), 2);
    EXPECT_EQ(mem.s32(kMapMoveCounter), 6) << "points 2 and 3 share a view";
    EXPECT_EQ(last_effect(), 225);
    events().clear();
    for (int t = 0; t < 6; ++t) {
        step(0, osemu::kContButtonUp);
    }
    EXPECT_EQ(point(), 3) << "no input while walking";
    EXPECT_EQ(events(), (Events{})) << "no autosave while walking";
    step(0, osemu::kContButtonUp);
    EXPECT_EQ(point(), 2);
    step();
    mem.set_s32(kMapMoveCounter, 0);
    stand_on(3);
    step(0, osemu::kContButtonRight);
    EXPECT_EQ(mem.s32(kMapMoveCounter), 12);
    mem.set_s32(kMapMoveCounter, 0);
    stand_on(0);
    step(0, osemu::kContButtonLeft);
    EXPECT_EQ(point(), 0);
    flags() = {122, 123, 124, 125, 31};
    stand_on(23);
    step(0, osemu::kContButtonDown);
    EXPECT_EQ(point(), 23) << "the next record ends the table";
    flags().clear();
    stand_on(6);
    step(0, osemu::kContButtonDown);
    EXPECT_EQ(point(), 6) << "point 7 is not reachable yet";
}

TEST_F(StageMapTest, TheFirstArrivalOnPointSevenPlaysItsMessageOnce) {
    stand_on(7);
    step();
    EXPECT_EQ(mem.s32(kMapState), kMapMessage);
    EXPECT_EQ(flags().count(38), 1u);
    ASSERT_EQ(calls.calls().size(), 3u) << "the flag's test and setting, then the message";
    EXPECT_EQ(calls.calls().back().address, game::section01::fn::velm_message_open);
    mem.set_s32(kMapState, kMapWalking);
    step();
    EXPECT_EQ(mem.s32(kMapState), kMapWalking);
}

TEST_F(StageMapTest, PointTwentyTwoStartsItsStoryEventOnTheThirtySecondTickOfWaiting) {
    flags() = {125};
    stand_on(22);
    for (int t = 0; t < 31; ++t) {
        step();
    }
    EXPECT_EQ(mem.s32(kMapStoryEvent), 0);
    step();
    EXPECT_EQ(mem.s32(kMapStoryEvent), 3);
    EXPECT_EQ(game_mode(), 1u);
    EXPECT_EQ(s0::velm_game_state{mem}.current_area_number, 378);
    EXPECT_TRUE(events().empty()) << "point 22 never reaches the autosave";
}

TEST_F(StageMapTest, ASavesPointOutsideTheTableStandsOnTheLastPoint) {
    stand_on(500);
    call(velm_stage_map_leave, {0});
    EXPECT_EQ(s0::velm_game_state{mem}.current_area_number, 123);
}

}  // namespace stage_map_test
