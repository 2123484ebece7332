// Objects 525, 527 and 528, the turntable, its buttons and its top: the 3-degree step the shorter
// way with its two half-turn cases, the gap no multiple of 3 that is never closed, the orientation
// it takes first, the touches that choose one, and the buttons waking and pressed.
#include "game/section42/turntable.h"
#include "game/section42/hook_sites.h"
#include "section42_world.h"

#include <cstdint>
#include <vector>

namespace section42_turntable_test {

using namespace section42_test;
namespace site = game::section42::site;

class TurntableTest : public Section42World {
protected:
    TurntableTest() {
        for (std::uint32_t i = 0; i < 4; ++i) {
            mem.set_s16(game::section42::kOrientations + 2 * i, static_cast<std::int16_t>(90 * i));
        }
        enter(1);
    }
    // The turntable past its first frame, turning toward orientation `chosen`.
    void turning_toward(std::int16_t chosen, float yaw) {
        work.first_call = 1;
        work.counter[0] = chosen;
        object.rotation_y = yaw;
    }
    std::vector<std::uint32_t> sounds() const {
        std::vector<std::uint32_t> effects;
        for (const auto& c : calls_to(fn0::velm_object_play_sound)) {
            effects.push_back(c.args[2]);
        }
        return effects;
    }
};

struct StepCase {
    float yaw;
    std::int16_t chosen;
    float next;
};

class TurntableStepTest : public TurntableTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TurntableStepTest, ItTurns3DegreesTheShorterWay) {
    const StepCase& c = GetParam();
    turning_toward(c.chosen, c.yaw);
    tick(fn::velm_s42_kind525_behaviour);
    EXPECT_EQ(object.rotation_y, c.next);
    EXPECT_EQ(g_world_equation_sites, std::vector<std::uint32_t>{site::kTurntableYawSite});
}

// The orientations 0, 90, 180 and 270: a half turn goes down from 0 to 180 and up from 180 to 0,
// and elsewhere down for a difference of 180 or more or in [-180, 0), up otherwise.
INSTANTIATE_TEST_SUITE_P(Steps, TurntableStepTest,
                         ::testing::Values(StepCase{0.0f, 2, 357.0f}, StepCase{180.0f, 0, 183.0f},
                                           StepCase{90.0f, 3, 87.0f}, StepCase{270.0f, 1, 267.0f},
                                           StepCase{10.0f, 0, 7.0f}, StepCase{350.0f, 0, 353.0f},
                                           StepCase{0.0f, 1, 3.0f}, StepCase{300.0f, 1, 303.0f},
                                           StepCase{100.0f, 1, 97.0f}));

TEST_F(TurntableTest, AtItsOrientationItStaysWithoutAStore) {
    turning_toward(1, 90.0f);
    tick(fn::velm_s42_kind525_behaviour);
    EXPECT_EQ(object.rotation_y, 90.0f);
    EXPECT_TRUE(g_world_equation_sites.empty());
}

// The game's behaviour, kept: from 1 degree off orientation 0 the yaw steps to 358 and back to 1
// for ever, never equal to the orientation.
TEST_F(TurntableTest, AGapNoMultipleOf3IsNeverClosed) {
    turning_toward(0, 1.0f);
    std::vector<float> yaws;
    for (int t = 0; t < 6; ++t) {
        tick(fn::velm_s42_kind525_behaviour);
        yaws.push_back(object.rotation_y);
    }
    EXPECT_EQ(yaws, (std::vector<float>{358.0f, 1.0f, 358.0f, 1.0f, 358.0f, 1.0f}));
}

struct FirstCase {
    float player_angle;
    std::int16_t chosen;
    float yaw;
};

class TurntableFirstTest : public TurntableTest, public ::testing::WithParamInterface<FirstCase> {};

// It takes the orientation within 10 degrees of a quarter turn from the player's direction; with
// none that close it keeps what it had (here orientation 3 and yaw 33, off every orientation).
TEST_P(TurntableFirstTest, ItTakesTheOrientationAQuarterTurnFromThePlayer) {
    const FirstCase& c = GetParam();
    player_angle = c.player_angle;
    work.counter[0] = 3;
    object.rotation_y = 33.0f;
    tick(fn::velm_s42_kind525_behaviour);
    EXPECT_EQ(work.counter[0], c.chosen);
    EXPECT_EQ(work.first_call, 1);
    if (c.chosen != 3) {
        EXPECT_EQ(object.rotation_y, c.yaw) << "taken at once";
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerAngles, TurntableFirstTest,
                         ::testing::Values(FirstCase{265.0f, 0, 0.0f}, FirstCase{0.0f, 1, 90.0f},
                                           FirstCase{99.0f, 2, 180.0f}, FirstCase{80.0f, 3, 0.0f},
                                           FirstCase{100.0f, 3, 0.0f}));

struct TouchCase {
    std::int32_t code;
    std::int32_t part;
    bool chooses;
};

class TurntableTouchTest : public TurntableTest, public ::testing::WithParamInterface<TouchCase> {};

// Buttons 0 and 1 active (marks 0 and 1), button 2 still waiting (mark 4), button 3 awake (mark 3).
TEST_P(TurntableTouchTest, OnlyAPlayersTouchOnAnActiveButtonChoosesItsOrientation) {
    const TouchCase& c = GetParam();
    const std::int16_t marks[] = {0, 1, 4, 3};
    for (std::uint32_t i = 0; i < 5; ++i) {
        const velm_object_record child{mem, make_child(object, i)};
        work_of(child).counter[8] = i < 4 ? marks[i] : 0;
    }
    work.counter[0] = 1;
    touch(fn::velm_s42_kind525_contact, c.code, c.part);
    EXPECT_EQ(work.counter[0], c.chooses ? c.part : 1);
    EXPECT_EQ(sounds(), c.chooses ? (std::vector<std::uint32_t>{224, 242}) : std::vector<std::uint32_t>{});
}

INSTANTIATE_TEST_SUITE_P(Touches, TurntableTouchTest,
                         ::testing::Values(TouchCase{3, 0, true}, TouchCase{3, 1, true}, TouchCase{3, 3, true},
                                           TouchCase{3, 2, false}, TouchCase{3, 4, false}, TouchCase{3, -1, false},
                                           TouchCase{1, 0, false}, TouchCase{0, 0, false}));

TEST_F(TurntableTest, ATouchOnAButtonWithoutARecordChangesNothing) {
    work.counter[0] = 1;
    touch(fn::velm_s42_kind525_contact, 3, 0);
    EXPECT_EQ(work.counter[0], 1);
    EXPECT_TRUE(sounds().empty());
}

// Button i toward 90i + 180 degrees (the angles handed to the sine at 2 radians a degree, the
// double here), turned to 90i, 20 below the turntable; the top at its centre with its yaw.
TEST_F(TurntableTest, ItsSpawnLaysOutFourButtonsAndTheTop) {
    mem.set_f64(game::section42::kDegreesToRadians, 2.0);
    const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
    spawn.x = 400;
    spawn.y = 80;
    spawn.z = -60;
    spawn.parameter[0] = 45;
    const velm_object_record table{mem, kGroupRecord};
    table.x = 400.0f;
    table.y = 80.0f;
    table.z = -60.0f;
    table.rotation_y = 45.0f;
    for (std::uint32_t i = 0; i < 15; ++i) {
        velm_object_work{mem, kGroupWork}.child[i] = -1;
    }
    sine = 0.5f;
    cosine = -1.0f;
    call().call_at(fn::velm_s42_kind525_spawn);
    EXPECT_EQ(sine_arguments, (std::vector<float>{360.0f, 540.0f, 0.0f, 180.0f}));
    ASSERT_EQ(created.size(), 5u);
    const std::int16_t marks[] = {0, 1, 4, 5};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(created[i].index, i);
        EXPECT_EQ(created[i].list, game::section42::kButtonList);
        EXPECT_EQ(created[i].x, 430.0f);
        EXPECT_EQ(created[i].y, 60.0f);
        EXPECT_EQ(created[i].z, -120.0f);
        EXPECT_EQ(created[i].yaw, 90.0f * static_cast<float>(i));
        EXPECT_EQ(
            work_of(velm_object_record{mem, game::section03::object_record_address(41 + static_cast<std::int32_t>(i))})
                .counter[8],
            marks[i]);
    }
    EXPECT_EQ(created[4].index, 4u);
    EXPECT_EQ(created[4].list, game::section42::kTopList);
    EXPECT_EQ(created[4].x, 400.0f);
    EXPECT_EQ(created[4].y, 80.0f);
    EXPECT_EQ(created[4].z, -60.0f);
    EXPECT_EQ(created[4].yaw, 45.0f);
}

class ButtonTest : public TurntableTest {
protected:
    ButtonTest() {
        table_record = object.address();
        object.y = 500.0f;
        button = make_child(object, 2);
        become(button);
    }
    velm_object_work button_work() const { return work_of(velm_object_record{mem, button}); }
    std::uint32_t table_record = 0;
    std::uint32_t button = 0;
};

struct WakeCase {
    std::int16_t mark;
    std::set<std::uint32_t> flags;
    std::int16_t after;
};

class ButtonWakeTest : public ButtonTest, public ::testing::WithParamInterface<WakeCase> {};

// Mark 5 wakes with flag 69 and mark 4 with flag 71, each to its index, starting that script.
TEST_P(ButtonWakeTest, AWaitingButtonWakesInTheFrameItsFlagIsSet) {
    const WakeCase& c = GetParam();
    button_work().counter[8] = c.mark;
    button_work().first_call = 1;
    flags = c.flags;
    tick(fn::velm_s42_kind527_behaviour);
    EXPECT_EQ(button_work().counter[8], c.after);
    const auto scripts = calls_to(fn0::velm_object_part_start_sprite_anim);
    if (c.after != c.mark) {
        ASSERT_EQ(scripts.size(), 1u);
        EXPECT_EQ(scripts[0].args[2], game::section42::kButtonScripts + 12u * static_cast<std::uint32_t>(c.after));
    } else {
        EXPECT_TRUE(scripts.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, ButtonWakeTest,
                         ::testing::Values(WakeCase{5, {69}, 3}, WakeCase{5, {71}, 5}, WakeCase{4, {71}, 2},
                                           WakeCase{4, {69}, 4}, WakeCase{3, {69, 71}, 3}, WakeCase{1, {69, 71}, 1}));

TEST_F(ButtonTest, TheButtonOfTheChosenOrientationSits40BelowTheOthers20) {
    button_work().counter[8] = 2;
    velm_object_work{mem, velm_object_record{mem, table_record}.work}.counter[0] = 2;
    tick(fn::velm_s42_kind527_behaviour);
    EXPECT_EQ(velm_object_record(mem, button).y, 460.0f);
    velm_object_work{mem, velm_object_record{mem, table_record}.work}.counter[0] = 1;
    tick(fn::velm_s42_kind527_behaviour);
    EXPECT_EQ(velm_object_record(mem, button).y, 480.0f);
}

TEST_F(ButtonTest, TheTopTurnsWithTheTurntable) {
    velm_object_record{mem, table_record}.rotation_y = 123.0f;
    tick(fn::velm_s42_kind528_behaviour);
    EXPECT_EQ(velm_object_record(mem, button).rotation_y, 123.0f);
}

}  // namespace section42_turntable_test
