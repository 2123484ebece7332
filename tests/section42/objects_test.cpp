// Section 42's flag-driven objects and timed groups: the doors' 800 and 1000 with their flag, the
// switches that only a hit leaving hit points turns on, the two-stage mechanism, the decoration's
// delay, and the marker timer reading its tables up to the 999 end mark.
#include "game/section03/object_pool.h"
#include "game/section42/hook_sites.h"
#include "game/section42/marker_groups.h"
#include "game/section42/switches_and_doors.h"
#include "section42_world.h"

#include <cstdint>
#include <set>
#include <vector>

namespace section42_objects_test {

using namespace section42_test;

class ObjectsTest : public Section42World {
protected:
    std::vector<std::uint32_t> sounds() const {
        std::vector<std::uint32_t> effects;
        for (const auto& c : calls_to(fn0::velm_object_play_sound)) {
            effects.push_back(c.args[2]);
        }
        return effects;
    }
};

struct DoorCase {
    bool flag;
    std::int16_t open;
    float distance;
    std::int32_t state;
};

class DoorTest : public ObjectsTest, public ::testing::WithParamInterface<DoorCase> {};

// Within 800 a closed door opens, beyond 1000 an open one closes, between the two each stays; with
// its flag clear it never moves. Its sound 252 plays as either starts.
TEST_P(DoorTest, TheDoorsOpenWithin800AndCloseBeyond1000OnlyOnceTheirFlagIsSet) {
    const DoorCase& c = GetParam();
    enter(1);
    work.counter[7] = 72;
    work.counter[8] = c.open;
    if (c.flag) {
        flags = {72};
    }
    player_distance = c.distance;
    tick(fn::velm_s42_kind530_behaviour);
    EXPECT_EQ(object.state, c.state);
    const auto played = calls_to(fn0::velm_object_play_sound);
    if (c.state == 1) {
        EXPECT_TRUE(played.empty());
    } else {
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].args[2], 252u);
        EXPECT_EQ(played[0].args[3], 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, DoorTest,
                         ::testing::Values(DoorCase{true, 0, 799.0f, 2}, DoorCase{true, 0, 800.0f, 1},
                                           DoorCase{true, 0, 950.0f, 1}, DoorCase{true, 1, 950.0f, 1},
                                           DoorCase{true, 1, 999.0f, 1}, DoorCase{true, 1, 1000.0f, 3},
                                           DoorCase{false, 0, 10.0f, 1}, DoorCase{false, 1, 5000.0f, 1}));

TEST_F(ObjectsTest, ADoorOpensUntilFrame72AndClosesBackToFrame0) {
    enter(2);
    work.counter[8] = 0;
    animation_time = 71.75f;
    tick(fn::velm_s42_kind530_behaviour);
    EXPECT_EQ(object.state, 2);
    animation_time = 72.0f;
    tick(fn::velm_s42_kind530_behaviour);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.counter[8], 1);
    enter(3);
    animation_time = 0.25f;
    tick(fn::velm_s42_kind530_behaviour);
    EXPECT_EQ(object.state, 3);
    animation_time = 0.0f;
    tick(fn::velm_s42_kind530_behaviour);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.counter[8], 0);
}

// A door made with the player within 800 shows open whatever its flag, and keeps its flag number.
TEST_F(ObjectsTest, ADoorMadeNearThePlayerStartsOpen) {
    const velm_object_work made{mem, kGroupWork};
    for (const float distance : {799.0f, 800.0f}) {
        player_distance = distance;
        call().call_at(fn::velm_s42_kind531_spawn);
        EXPECT_EQ(made.counter[8], distance < 800.0f ? 1 : 0);
        EXPECT_EQ(made.counter[7], 73);
    }
    EXPECT_EQ(calls_to(fn0::velm_object_part_set_hidden).size(), 1u);
    EXPECT_EQ(calls_to(fn3::velm_object_work_set_hword_22).size(), 1u);
}

// A door flag number past the game state's flags (patched memory) names no flag: the door stays.
TEST_F(ObjectsTest, ADoorFlagPastTheGameStatesFlagsIsNeverSet) {
    enter(1);
    work.counter[7] = 30000;
    player_distance = 10.0f;
    tick(fn::velm_s42_kind530_behaviour);
    EXPECT_EQ(object.state, 1);
    EXPECT_TRUE(calls_to(fn1::velm_event_flag_test).empty());
}

struct SwitchCase {
    std::int16_t kind;
    std::int32_t code;
    bool already_on;
    bool turns_on;
};

class SwitchTest : public ObjectsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, OnlyAHitThatLeavesHitPointsTurnsASwitchOn) {
    const SwitchCase& c = GetParam();
    const std::uint32_t flag = c.kind == 532 ? 72 : 73;
    work.kind = c.kind;
    if (c.already_on) {
        flags = {flag};
    }
    touch(fn::velm_s42_kind532_contact, c.code);
    EXPECT_EQ(flags_set(), c.turns_on ? std::vector<std::uint32_t>{flag} : std::vector<std::uint32_t>{});
    EXPECT_EQ(sounds(), c.turns_on ? std::vector<std::uint32_t>{224} : std::vector<std::uint32_t>{});
    EXPECT_EQ(calls_to(fn0::velm_object_part_start_sprite_anim).size(), c.turns_on ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Contacts, SwitchTest,
                         ::testing::Values(SwitchCase{532, 1, false, true}, SwitchCase{533, 1, false, true},
                                           SwitchCase{532, 0, false, false}, SwitchCase{532, 3, false, false},
                                           SwitchCase{532, 2, false, false}, SwitchCase{533, 1, true, false}));

TEST_F(ObjectsTest, ASwitchShowsItsFlagFromItsSpawnAndSwitch532LeansBack) {
    flags = {72};
    call().call_at(fn::velm_s42_kind532_spawn);
    EXPECT_EQ(velm_object_record(mem, kGroupRecord).rotation_x, 345.0f);
    velm_object_record{mem, kGroupRecord}.rotation_x = 0.0f;
    call().call_at(fn::velm_s42_kind533_spawn);
    EXPECT_EQ(velm_object_record(mem, kGroupRecord).rotation_x, 0.0f);
    const auto scripts = calls_to(fn0::velm_object_part_start_sprite_anim);
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0].args[2], game::section42::kSwitchOnScript);
    EXPECT_EQ(scripts[1].args[2], game::section42::kSwitchOffScript);
}

class MechanismTest : public ObjectsTest {
protected:
    MechanismTest() {
        // Every entry of the state table names a case inside the overlay's code.
        for (std::uint32_t i = 0; i < 5; ++i) {
            mem.set_u32(game::section42::kKind529StateTable + 4 * i, game::section42::kRamAddress + 4 * i);
        }
        enter(1);
        ground = 30.0f;
    }
};

TEST_F(MechanismTest, ItOpensInTwoStagesWithTheirFlags) {
    tick(fn::velm_s42_remaining_8022F15C);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(object.y, 155.0f);
    flags = {69};
    tick(fn::velm_s42_remaining_8022F15C);
    EXPECT_EQ(object.state, 2);
    animation_time = 59.0f;
    tick(fn::velm_s42_remaining_8022F15C);
    EXPECT_EQ(object.state, 2);
    animation_time = 60.0f;
    tick(fn::velm_s42_remaining_8022F15C);
    EXPECT_EQ(object.state, 3);
    tick(fn::velm_s42_remaining_8022F15C);
    EXPECT_EQ(object.state, 3) << "held at frame 60";
    flags = {69, 71};
    tick(fn::velm_s42_remaining_8022F15C);
    EXPECT_EQ(object.state, 4);
    tick(fn::velm_s42_remaining_8022F15C);
    ended = 1;
    tick(fn::velm_s42_remaining_8022F15C);
    EXPECT_EQ(object.state, 5);
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{224, 224}));
}

struct LateCase {
    std::set<std::uint32_t> flags;
    std::int32_t state;
};

class MechanismLateTest : public MechanismTest, public ::testing::WithParamInterface<LateCase> {};

// Made after its flags were set, it skips the opening without a sound.
TEST_P(MechanismLateTest, MadeAfterItsFlagsItSkipsTheOpening) {
    flags = GetParam().flags;
    tick(fn::velm_s42_remaining_8022F15C);
    EXPECT_EQ(object.state, GetParam().state);
    tick(fn::velm_s42_remaining_8022F15C);
    EXPECT_TRUE(sounds().empty());
}

INSTANTIATE_TEST_SUITE_P(Flags, MechanismLateTest,
                         ::testing::Values(LateCase{{71}, 5}, LateCase{{69, 71}, 5}, LateCase{{69}, 3}));

struct DelayCase {
    std::int16_t delay;
    int frame;  // the frame (from 1) that starts the animation, 0 for none within 6
};

class DecorationTest : public ObjectsTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DecorationTest, TheDecorationStartsItsAnimationOnceAfterItsDelay) {
    const DelayCase& c = GetParam();
    enter(1);
    work.counter[8] = c.delay;
    int started = 0;
    for (int frame = 1; frame <= 6; ++frame) {
        tick(fn::velm_s42_kind534_behaviour);
        if (started == 0 && !animations_started().empty()) {
            started = frame;
        }
    }
    EXPECT_EQ(started, c.frame);
    EXPECT_LE(animations_started().size(), 1u);
    EXPECT_EQ(object.scale_y, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Delays, DecorationTest,
                         ::testing::Values(DelayCase{0, 1}, DelayCase{1, 1}, DelayCase{4, 4}, DelayCase{-1, 0}));

class MarkerTest : public ObjectsTest {
protected:
    // Group g's markers from `points` (x, z), the rest of the group left as the test RAM has it.
    void plant_group(std::uint32_t g, const std::vector<std::pair<std::int16_t, std::int16_t>>& points) const {
        for (std::uint32_t i = 0; i < points.size(); ++i) {
            const std::uint32_t at = game::section42::kMarkerPositions + 4 * (10 * g + i);
            mem.set_s16(at, points[i].first);
            mem.set_s16(at + 2, points[i].second);
        }
    }
};

// Group 0 ends at its third entry; group 1 at its first, so it lays out nothing; the first marker
// carries its group. The next group 81 frames later.
TEST_F(MarkerTest, TheTimerLaysOutItsGroupsUpToTheEndMark) {
    plant_group(0, {{10, 20}, {-30, 40}, {999, 999}, {5, 5}});
    plant_group(1, {{999, 999}, {7, 7}});
    plant_group(2, {{11, -12}});
    enter(1);
    tick(fn::velm_s42_kind379_behaviour);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].list, game::section42::kMarkerList);
    EXPECT_EQ(groups[0].x, 10.0f);
    EXPECT_EQ(groups[0].y, 0.0f);
    EXPECT_EQ(groups[0].z, 20.0f);
    EXPECT_EQ(groups[1].x, -30.0f);
    EXPECT_EQ(groups[1].z, 40.0f);
    for (int t = 0; t < 80; ++t) {
        tick(fn::velm_s42_kind379_behaviour);
    }
    EXPECT_EQ(groups.size(), 2u);
    tick(fn::velm_s42_kind379_behaviour);
    EXPECT_EQ(groups.size(), 2u) << "group 1 ends at once";
    for (int t = 0; t < 81; ++t) {
        tick(fn::velm_s42_kind379_behaviour);
    }
    ASSERT_EQ(groups.size(), 12u) << "group 2: its entry and nine of zeros";
    EXPECT_EQ(groups[2].x, 11.0f);
    EXPECT_EQ(groups[2].z, -12.0f);
    const velm_object_work first{mem, kGroupWork};
    EXPECT_EQ(first.counter[8], 1);
    EXPECT_EQ(first.counter[1], 2);
}

// A spawn value other than 0 plays the groups 5 to 9.
TEST_F(MarkerTest, TheSecondHalfOfTheTableFromASpawnValue) {
    plant_group(5, {{44, 55}, {999, 999}});
    const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
    spawn.parameter[1] = 3;
    call().call_at(fn::velm_s42_kind379_spawn);
    EXPECT_EQ(velm_object_work(mem, kGroupWork).counter[8], 5);
    spawn.parameter[1] = 0;
    call().call_at(fn::velm_s42_kind379_spawn);
    EXPECT_EQ(velm_object_work(mem, kGroupWork).counter[8], 0);
    groups.clear();
    enter(1);
    work.counter[8] = 5;
    tick(fn::velm_s42_kind379_behaviour);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].x, 44.0f);
}

// A group offset past the tables (patched memory) lays out nothing.
TEST_F(MarkerTest, AGroupPastTheTablesLaysOutNothing) {
    enter(1);
    work.counter[8] = 6;
    work.first_call = 1;
    work.counter[0] = 80;
    work.counter[1] = 4;
    tick(fn::velm_s42_kind379_behaviour);
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(work.counter[1], 0);
}

struct ReleaseCase {
    std::int16_t first;
    std::int16_t group;
    std::size_t released;
};

class MarkerReleaseTest : public MarkerTest, public ::testing::WithParamInterface<ReleaseCase> {};

// The first marker of group g releases the group's five objects on the ground plane as its script
// ends; the others only go.
TEST_P(MarkerReleaseTest, TheFirstMarkerReleasesItsGroupsFiveObjects) {
    const ReleaseCase& c = GetParam();
    for (std::uint32_t i = 0; i < 50; ++i) {
        const std::uint32_t at = game::section42::kReleasePositions + 6 * i;
        mem.set_s16(at, static_cast<std::int16_t>(i));
        mem.set_s16(at + 2, static_cast<std::int16_t>(-static_cast<std::int16_t>(i)));
        mem.set_s16(at + 4, static_cast<std::int16_t>(100 + i));
    }
    enter(1);
    work.counter[8] = c.first;
    work.counter[1] = c.group;
    object.y = 300.0f;
    tick(fn::velm_s42_kind380_behaviour);
    EXPECT_TRUE(groups.empty()) << "its script still running";
    sprite_ended = 1;
    tick(fn::velm_s42_kind380_behaviour);
    ASSERT_EQ(groups.size(), c.released);
    for (std::size_t i = 0; i < c.released; ++i) {
        const float k = static_cast<float>(5 * c.group + static_cast<std::int32_t>(i));
        EXPECT_EQ(groups[i].list, game::section42::kReleasedList);
        EXPECT_EQ(groups[i].x, k);
        EXPECT_EQ(groups[i].y, 0.0f);
        EXPECT_EQ(groups[i].z, -k);
        EXPECT_EQ(groups[i].yaw, 100.0f + k);
    }
    EXPECT_EQ(destroyed(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Markers, MarkerReleaseTest,
                         ::testing::Values(ReleaseCase{1, 0, 5}, ReleaseCase{1, 9, 5}, ReleaseCase{0, 3, 0},
                                           ReleaseCase{1, 10, 0}, ReleaseCase{1, -1, 0}));

// After frame 90 the scale falls by 0.25 (the doubles here) while it is above the step; below 0.3
// the hurt timer is cleared.
TEST_F(ObjectsTest, TheShrinkingObjectShrinksAfterFrame90WhileAboveTheStep) {
    mem.set_f64(game::section42::kKind381ShrinkStep, 0.25);
    mem.set_f64(game::section42::kKind381Threshold, 0.3);
    enter(1);
    work.hit_flash = 4;
    animation_time = 90.0f;
    tick(fn::velm_s42_kind381_behaviour);
    EXPECT_TRUE(part_scales().empty());
    animation_time = 90.5f;
    for (int t = 0; t < 5; ++t) {
        tick(fn::velm_s42_kind381_behaviour);
    }
    EXPECT_EQ(part_scales(), (std::vector<float>{0.75f, 0.5f, 0.25f}));
    EXPECT_EQ(work.hit_flash, 0);
    EXPECT_EQ(sounds(), std::vector<std::uint32_t>{276});
    ended = 1;
    tick(fn::velm_s42_kind381_behaviour);
    EXPECT_EQ(destroyed(), 1u);
}

}  // namespace section42_objects_test
