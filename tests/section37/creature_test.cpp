// Section 37's main creature on the shared frame: the entry hook's offer, the gauge and the steps
// around the dispatch, the spawn held back by its event flag, its answers to hits and touches, its
// entrance, its rise, the hurt-phase flag at the entries of states 4 and 5, and its defeat.
// The world first: the entry hook contract builds on its fixture.
#include "section37_world.h"

#include "../stage_overlays/entry_hook_contract.h"
#include "game/section01/game_state.h"

#include <unistd.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace section37_test {
namespace {

using namespace game::section37;

class Section37Creature : public stage_overlay_test::EntryHookContractTest<Section37World> {};

TEST_F(Section37Creature, ATakenOfferChangesNothing) {
    enter(creature_state::kDefeat);
    expect_a_taken_offer_changes_nothing(fn37::velm_s37_remaining_80221674, kRomAddress);
}

TEST_F(Section37Creature, StatesWithoutARoutineKeepTheStepsAroundTheDispatch) {
    work.hit_points = 7;
    for (const std::int32_t state : {0, 8, 9, 11, -1}) {
        forget_calls();
        object.state = state;
        request() = 3;
        tick();
        std::vector<std::uint32_t> called;
        for (const auto& c : recent()) {
            called.push_back(c.address);
        }
        EXPECT_EQ(called,
                  (std::vector<std::uint32_t>{fn3::velm_gauge_set_value, fn3::velm_object_set_velocity_from_heading,
                                              fn3::velm_s3_demo_801E7B78}))
            << state;
        EXPECT_EQ(recent()[0].args[0], 7u);
        EXPECT_EQ(recent()[2].args[1], 3u) << "mode 3";
        EXPECT_EQ(recent()[2].args[2], bits(70.0f)) << "radius 70";
        EXPECT_EQ(request(), -1) << "the request cleared before the dispatch";
    }
}

TEST_F(Section37Creature, TheDefeatRunsOnceAndSkipsTheStepsAfterIt) {
    for (std::uint32_t n = 0; n < 5; ++n) {
        make_child(object, n);
    }
    work.child[2] = -1;
    object.x = 11.0f;
    object.y = 22.0f;
    object.z = 33.0f;
    object.rotation_x = 45.0f;
    work.velocity_x = 1.0f;
    work.velocity_y = 2.0f;
    work.velocity_z = 3.0f;
    slow_timer() = 5.0f;
    enter(creature_state::kDefeat);
    tick();
    std::vector<std::uint32_t> detached;
    for (const auto& c : calls_to(fn3::velm_object_detach_child)) {
        detached.push_back(c.args[1]);
    }
    EXPECT_EQ(detached, (std::vector<std::uint32_t>{0, 1, 3, 4}));
    EXPECT_EQ(animations_started(), std::vector<std::uint32_t>{12});
    EXPECT_EQ(calls_to(fn0::velm_object_part_set_anim_hold).size(), 1u);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, kDefeatEffectList);
    EXPECT_EQ(bits(groups[0].x), bits(11.0f));
    EXPECT_EQ(bits(groups[0].y), bits(72.0f));
    EXPECT_EQ(bits(groups[0].z), bits(33.0f));
    EXPECT_EQ(bits(groups[0].yaw), 0u);
    EXPECT_EQ(sounds(), std::vector<std::uint32_t>{253});
    EXPECT_EQ(bits(object.rotation_x.get()), 0u);
    EXPECT_EQ(bits(work.velocity_x.get()) | bits(work.velocity_y.get()) | bits(work.velocity_z.get()), 0u);
    EXPECT_TRUE(calls_to(fn3::velm_s3_demo_801E7B78).empty()) << "no move after the defeat";
    // Later frames: the gauge alone; the creature stays, the slow timer where it stopped.
    for (int frame = 0; frame < 3; ++frame) {
        forget_calls();
        tick();
        ASSERT_EQ(recent().size(), 1u);
        EXPECT_EQ(recent()[0].address, fn3::velm_gauge_set_value);
    }
    EXPECT_EQ(object.state, creature_state::kDefeat);
    EXPECT_EQ(destroyed(), 0u);
    EXPECT_EQ(bits(slow_timer().get()), bits(5.0f));
}

TEST_F(Section37Creature, AStateTableEntryOutsideTheCodeEndsTheProgram) {
    mem.set_u32(kStateTable + 4 * 2, 0x80400000);
    enter(creature_state::kSpin);
    EXPECT_EXIT((::dup2(STDERR_FILENO, STDOUT_FILENO), tick()), ::testing::ExitedWithCode(1),
                "Switch-case out of bounds in velm_s37_remaining_80221674");
}

TEST_F(Section37Creature, TheSpawnWaitsForItsEventFlagToBeClear) {
    const velm_object_record made{mem, stage_overlay_test::child_pool::kGroupRecord};
    made.work = 0x80530000;
    const velm_object_work made_work{mem, 0x80530000};
    made_work.hit_points = 30;
    call(velm_event_flag_set, {kEncounterFlag});
    call().call_at(fn37::velm_s37_creature_spawn);
    EXPECT_TRUE(groups.empty());
    EXPECT_TRUE(calls_to(fn3::velm_gauge_open).empty());

    call(velm_event_flags_clear_all, {});
    call().call_at(fn37::velm_s37_creature_spawn);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, kCreatureList);
    const auto gauge = calls_to(fn3::velm_gauge_open);
    ASSERT_EQ(gauge.size(), 1u);
    EXPECT_EQ(gauge[0].args[0], 30u);
    EXPECT_EQ(gauge[0].args[1], 255u);
}

// The message table over code, part and hit points: the hurt-phase flag, the flashes, the growth's
// wither and a beaten child.
TEST_F(Section37Creature, TheMessagesAnswerByCodePartAndHitPoints) {
    struct Case {
        std::int32_t code;
        std::int32_t part;
        std::int16_t hit_points;
        std::int16_t child_contact_type;
        std::int16_t hurt;
        std::int16_t creature_flash;
        std::int16_t child_flash;
        std::int32_t child_state;
    };
    const Case cases[] = {
        {1, -1, 28, 0, 0, 30, 0, 1}, {1, -1, 27, 0, 1, 30, 0, 1}, {1, -1, 26, 0, 0, 30, 0, 1},
        {1, -1, 19, 0, 0, 30, 0, 1}, {1, -1, 18, 0, 1, 30, 0, 1}, {1, 4, 11, 0, 0, 0, 30, 1},
        {1, 4, 10, 0, 1, 0, 30, 1},  {1, 4, 3, 0, 1, 0, 30, 1},   {1, 0, 27, 15, 0, 0, 30, 1},
        {1, 0, 27, 12, 0, 0, 0, 1},  {1, 1, 27, 0, 0, 0, 0, 1},   {1, 3, 18, 0, 0, 0, 0, 1},
        {1, 2, 20, 0, 0, 0, 0, 2},   {3, 2, 20, 0, 0, 0, 0, 2},   {1, 2, 20, 15, 0, 0, 0, 1},
        {3, 4, 10, 0, 0, 0, 0, 1},   {3, -1, 27, 0, 0, 0, 0, 1},  {2, 2, 20, 0, 0, 0, 0, 1},
        {4, 4, 10, 0, 0, 0, 0, 1},   {0, 3, 20, 0, 0, 0, 0, 10},
    };
    for (const Case& c : cases) {
        work.child[c.part < 0 ? 0 : c.part] = -1;
        const velm_object_record kid{mem, make_child(object, c.part < 0 ? 0 : static_cast<std::uint32_t>(c.part))};
        const velm_object_work kid_work = work_of(kid);
        kid_work.contact_type = c.child_contact_type;
        kid_work.hit_flash = 5 * (c.code == 0);
        work.hit_points = c.hit_points;
        work.hit_flash = 0;
        hurt() = 0;
        slow_timer() = 1.0f;
        hit(c.code, c.part);
        EXPECT_EQ(hurt(), c.hurt) << c.code << " " << c.part << " " << c.hit_points;
        EXPECT_EQ(work.hit_flash, c.creature_flash) << c.code << " " << c.part << " " << c.hit_points;
        EXPECT_EQ(kid_work.hit_flash, c.child_flash) << c.code << " " << c.part << " " << c.hit_points;
        EXPECT_EQ(kid.state, c.child_state) << c.code << " " << c.part << " " << c.hit_points;
    }
}

TEST_F(Section37Creature, TouchingTheGrowthSlowsThePlayerOnceUntilTheTimerRunsOut) {
    const velm_object_record growth{mem, make_child(object, 2)};
    object.state = 8;
    hit(3, 2);
    EXPECT_EQ(growth.state, 2);
    ASSERT_EQ(calls_to(fn3::velm_player_set_reduced_mode).size(), 1u);
    EXPECT_EQ(calls_to(fn3::velm_player_set_reduced_mode)[0].args[0], 1u);
    const auto camera = calls_to(fn3::velm_camera_distance_approach_start);
    ASSERT_EQ(camera.size(), 1u);
    EXPECT_EQ(camera[0].args[0], 50u);
    EXPECT_EQ(camera[0].args[1], bits(300.0f));
    EXPECT_EQ(bits(slow_timer().get()), bits(1.0f));
    // The timer counts 2.0 .. 51.0 over 50 frames; a second touch meanwhile restarts nothing.
    for (int frame = 0; frame < 50; ++frame) {
        tick();
    }
    growth.state = 1;
    hit(1, 2);
    EXPECT_EQ(growth.state, 2);
    EXPECT_EQ(calls_to(fn3::velm_camera_distance_approach_start).size(), 1u);
    EXPECT_EQ(bits(slow_timer().get()), bits(51.0f));
    EXPECT_EQ(calls_to(fn3::velm_player_set_reduced_mode).size(), 1u);
    tick();
    EXPECT_EQ(bits(slow_timer().get()), 0u);
    ASSERT_EQ(calls_to(fn3::velm_player_set_reduced_mode).size(), 2u);
    EXPECT_EQ(calls_to(fn3::velm_player_set_reduced_mode)[1].args[0], 0u);
}

TEST_F(Section37Creature, TheLastHitPointOnTheCreatureOrTheRider) {
    work.hit_flash = 30;
    work.first_call = 1;
    object.state = creature_state::kHop;
    hit(0, -1);
    EXPECT_EQ(object.state, creature_state::kDefeat);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(work.hit_flash, 0);
    EXPECT_EQ(calls_to(fn3::velm_player_contact_clear_flash).size(), 1u);

    // The rider beaten ends the immunity; another child's end does not.
    const std::uint32_t immune = work.address() + 0xDF;
    mem.set_u8(immune, 1);
    const velm_object_record missile{mem, make_child(object, 3)};
    hit(0, 3);
    EXPECT_EQ(missile.state, 10);
    EXPECT_EQ(mem.u8(immune), 1u);
    const velm_object_record rider{mem, make_child(object, 0)};
    hit(0, 0);
    EXPECT_EQ(rider.state, 10);
    EXPECT_EQ(mem.u8(immune), 0u);
    // An empty entry, or a part word outside the list, changes nothing.
    mem.set_u8(immune, 1);
    work.child[0] = -1;
    hit(0, 0);
    hit(0, 99);
    EXPECT_EQ(mem.u8(immune), 1u);
}

TEST_F(Section37Creature, TheEntranceDropsTheRiderAndLeavesByTheHitPoints) {
    for (const std::int16_t hit_points : {30, 29}) {
        created.clear();
        forget_calls();
        work.child[0] = -1;
        object.y = 40.0f;
        work.hit_points = hit_points;
        animation_time = 41.0f;
        enter(creature_state::kEntrance);
        tick();
        EXPECT_EQ(animations_since(), std::vector<std::uint32_t>{5});
        EXPECT_TRUE(created.empty());
        animation_time = 42.0f;
        tick();
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(created[0].index, 0u);
        EXPECT_EQ(created[0].list, kRiderList);
        EXPECT_EQ(bits(created[0].y), bits(360.0f));
        EXPECT_EQ(step(), 1);
        // It waits until the rider writes 100.
        for (int frame = 0; frame < 3; ++frame) {
            tick();
        }
        EXPECT_EQ(object.state, creature_state::kEntrance);
        step() = 100;
        tick();
        EXPECT_EQ(object.state, hit_points == 30 ? creature_state::kRiseAndCharge : creature_state::kHop);
        EXPECT_EQ(work.first_call, 0);
    }
}

TEST_F(Section37Creature, TheRiseEndsAt200AfterFifteenSteps) {
    mem.set_f64(kRiseFactor, 0.5);
    sine = 1.0f;
    enter(creature_state::kRiseAndCharge);
    animation_time = 57.0f;
    tick();
    EXPECT_EQ(step(), 1);
    for (int frame = 0; frame < 15; ++frame) {
        tick();
    }
    // 6 degrees a frame: 90 on the fifteenth, the sine argument 90 x 0.5.
    EXPECT_EQ(bits(sine_arguments.back()), bits(45.0f));
    EXPECT_EQ(bits(object.y.get()), bits(200.0f));
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(bits(work.speed.get()), bits(30.0f));
}

TEST_F(Section37Creature, TheHurtFlagAtTheHopOrMissileEntryLeadsToState6) {
    for (const std::int32_t state : {creature_state::kHop, creature_state::kMissileAttack}) {
        forget_calls();
        created.clear();
        hurt() = 1;
        enter(state);
        tick();
        EXPECT_EQ(object.state, creature_state::kAlternateBody) << state;
        EXPECT_EQ(work.first_call, 0) << state;
        EXPECT_EQ(hurt(), 0) << state;
        EXPECT_TRUE(animations_since().empty()) << state;
        EXPECT_TRUE(created.empty()) << state;
    }
}

}  // namespace
}  // namespace section37_test
