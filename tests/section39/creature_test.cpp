// Section 39's main creature on the shared frame: the entry hook's offer, the gauge before the
// dispatch, the spawn held back by its event flag, its answers to hits, its entrance, the
// knock-down request and its defeat.
// The world first: the entry hook contract builds on its fixture.
#include "section39_world.h"

#include "../stage_overlays/entry_hook_contract.h"
#include "game/section01/game_state.h"
#include "game/section39/hook_sites.h"

#include <unistd.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace section39_test {
namespace {

using namespace game::section39;

// The creature's work words its states and messages use.
constexpr std::uint32_t kKnockdownRequest = 7;  // counter +0x42

class Section39Creature : public stage_overlay_test::EntryHookContractTest<Section39World> {};

TEST_F(Section39Creature, ATakenOfferChangesNothing) {
    enter(creature_state::kDefeat);
    expect_a_taken_offer_changes_nothing(fn39::velm_s39_remaining_8021F048, kRomAddress);
}

TEST_F(Section39Creature, TheGaugeFollowsTheHitPointsBeforeTheDispatch) {
    // States without a routine, and words outside 1..10, run the gauge alone.
    work.hit_points = 7;
    for (const std::int32_t state : {0, 2, 5, 7, 8, 9, 11, -1}) {
        forget_calls();
        object.state = state;
        work.first_call = 0;
        tick();
        ASSERT_EQ(recent().size(), 1u) << state;
        EXPECT_EQ(recent()[0].address, fn3::velm_gauge_set_value) << state;
        EXPECT_EQ(recent()[0].args[0], 7u) << state;
        EXPECT_EQ(work.first_call, 0) << state;
    }
    // The defeat's entry follows the gauge.
    forget_calls();
    enter(creature_state::kDefeat);
    tick();
    ASSERT_GT(recent().size(), 1u);
    EXPECT_EQ(recent()[0].address, fn3::velm_gauge_set_value);
    EXPECT_EQ(groups.size(), 1u);
}

TEST_F(Section39Creature, AStateTableEntryOutsideTheCodeEndsTheProgram) {
    mem.set_u32(kStateTable + 4 * 2, 0x80400000);
    enter(creature_state::kCharge);
    EXPECT_EXIT((::dup2(STDERR_FILENO, STDOUT_FILENO), tick()), ::testing::ExitedWithCode(1),
                "Switch-case out of bounds in velm_s39_remaining_8021F048 at 0x8021F088 for jump table at 0x8021F2F8");
}

TEST_F(Section39Creature, TheSpawnWaitsForItsEventFlagToBeClear) {
    const game::section00::velm_object_record made{mem, stage_overlay_test::child_pool::kGroupRecord};
    made.work = 0x80530000;
    const velm_object_work made_work{mem, 0x80530000};
    made_work.hit_points = 9;
    made_work.hit_flash = 5;
    for (std::uint32_t i = 0; i < 15; ++i) {
        made_work.child[i] = -1;
    }
    mem.set_u32(kEncounterWord, 0x1234);
    mem.set_s16(kBeatenParts, 3);
    call(velm_event_flag_set, {kEncounterFlag});
    call().call_at(fn39::velm_s39_creature_spawn);
    EXPECT_TRUE(groups.empty());
    EXPECT_TRUE(calls_to(fn3::velm_gauge_open).empty());
    EXPECT_EQ(mem.u32(kEncounterWord), 0x1234u);
    EXPECT_EQ(mem.s16(kBeatenParts), 3);

    call(velm_event_flags_clear_all, {});
    call().call_at(fn39::velm_s39_creature_spawn);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, kCreatureList);
    EXPECT_EQ(mem.u32(kEncounterWord), 0u);
    EXPECT_EQ(mem.s16(kBeatenParts), 0);
    EXPECT_EQ(made_work.hit_flash, 0);
    const auto gauge = calls_to(fn3::velm_gauge_open);
    ASSERT_EQ(gauge.size(), 1u);
    EXPECT_EQ(gauge[0].args[0], 9u);
    EXPECT_EQ(gauge[0].args[1], 255u);
    EXPECT_EQ(gauge[0].args[2], 0u);
    EXPECT_EQ(gauge[0].args[3], 0u);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].index, 0u);
    EXPECT_EQ(created[0].list, kChild0List);
    EXPECT_EQ(calls_to(fn0::velm_object_set_rotation_axis_order).size(), 2u) << "creature and child 0";
}

TEST_F(Section39Creature, AHitOnChild0AnswersByTheHitPoints) {
    struct Case {
        std::int16_t hit_points;
        bool child1;
        bool immune;
        std::int16_t request;
    };
    const Case cases[] = {{7, false, false, 0}, {6, true, true, 0}, {5, false, false, 0}, {4, false, true, 1}};
    const velm_object_work child0 = work_of({mem, make_child(object, 0)});
    for (const Case& c : cases) {
        created.clear();
        work.hit_points = c.hit_points;
        work.contact_handling = 0;
        work.counter[kKnockdownRequest] = 0;
        child0.hit_flash = 0;
        child0.contact_handling = 0;
        hit(1, 0);
        EXPECT_EQ(child0.hit_flash, 30) << c.hit_points;
        EXPECT_EQ(created.size(), c.child1 ? 1u : 0u) << c.hit_points;
        if (c.child1) {
            EXPECT_EQ(created[0].index, 1u);
            EXPECT_EQ(created[0].list, kChild1List);
        }
        EXPECT_EQ(work.contact_handling != 0, c.immune) << c.hit_points;
        EXPECT_EQ(child0.contact_handling != 0, c.request != 0) << c.hit_points;
        EXPECT_EQ(work.counter[kKnockdownRequest], c.request) << c.hit_points;
        EXPECT_EQ(work.hit_flash, 0) << "the creature itself does not flash";
    }
}

TEST_F(Section39Creature, BeatenChildrenAreCountedAndChild1EndsTheImmunity) {
    const velm_object_record child0{mem, make_child(object, 0)};
    const velm_object_record child1{mem, make_child(object, 1)};
    work.contact_handling = 1;
    hit(0, 0);
    EXPECT_EQ(child0.state, 10);
    EXPECT_EQ(work.contact_handling, 1);
    hit(0, 1);
    EXPECT_EQ(child1.state, 10);
    EXPECT_EQ(work.contact_handling, 0);
    EXPECT_EQ(mem.s16(kBeatenParts), 2);
    EXPECT_EQ(calls_to(fn3::velm_object_detach_child).size(), 2u);
    // A part word no list entry holds (a patched contact) is nothing.
    hit(0, 14);
    hit(0, 20);
    hit(1, -7);
    EXPECT_EQ(mem.s16(kBeatenParts), 2);
    // The creature beaten.
    work.hit_flash = 12;
    hit(0, -1);
    EXPECT_EQ(object.state, 10);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(work.hit_flash, 0);
    EXPECT_EQ(calls_to(fn3::velm_player_contact_clear_flash).size(), 1u);
}

TEST_F(Section39Creature, TheKnockdownRequestWaitsForTheNextChargeEntry) {
    enter(creature_state::kCharge);
    tick();
    EXPECT_EQ(object.state, creature_state::kCharge);
    work.counter[kKnockdownRequest] = 1;
    tick();
    EXPECT_EQ(object.state, creature_state::kCharge) << "the charge under way goes on";
    work.first_call = 0;
    forget_calls();
    tick();
    EXPECT_EQ(object.state, creature_state::kKnockdown);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(work.counter[kKnockdownRequest], 0);
    EXPECT_EQ(recent().size(), 1u) << "the gauge alone: nothing else that frame";
}

TEST_F(Section39Creature, TheKnockdownShakes40FramesThenFallsAndHops) {
    make_child(object, 0);
    const velm_object_record rider{mem, make_child(object, 2)};
    mem.set_f64(kFallScaleStep, 0.25);
    object.y = 200.0f;
    object.rotation_x = 0.0f;
    work.contact_handling = 1;
    enter(creature_state::kKnockdown);
    tick();
    EXPECT_EQ(rider.state, 10) << "the riding children end at once";
    EXPECT_EQ(object.y, 210.0f) << "count 1 is odd: up";
    for (int frame = 2; frame <= 39; ++frame) {
        tick();
    }
    EXPECT_TRUE(calls_to(fn3::velm_object_set_vertical_motion).empty());
    tick();
    EXPECT_EQ(object.y, 200.0f);
    EXPECT_EQ(work.hit_flash, 1);
    EXPECT_EQ(work.contact_handling, 0);
    EXPECT_EQ(object.scale_x, 0.5f);
    EXPECT_EQ(animations_started(), std::vector<std::uint32_t>{4});
    tick();
    EXPECT_EQ(object.scale_x, 0.75f);
    EXPECT_EQ(object.scale_y, 0.75f);
    landing = 1;
    tick();
    EXPECT_EQ(object.scale_z, 1.0f);
    EXPECT_EQ(object.state, creature_state::kHop);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(sounds(), std::vector<std::uint32_t>{248});
}

TEST_F(Section39Creature, TheHopsLandingFrameSkipsTheMotionStep) {
    enter(creature_state::kHop);
    tick();
    ended = 1;
    tick();
    EXPECT_EQ(work.speed, 5.0f);
    ended = 0;
    work.velocity_y = 3.0f;
    tick();
    EXPECT_EQ(work.speed, 6.0f) << "rising: faster";
    const std::size_t moves = calls_to(fn3::velm_s3_demo_801E7B78).size();
    landing = 1;
    work.velocity_y = -2.0f;
    tick();
    EXPECT_EQ(work.speed, 5.0f) << "falling: slower";
    EXPECT_EQ(work.velocity_y, 0.0f);
    EXPECT_EQ(calls_to(fn3::velm_s3_demo_801E7B78).size(), moves) << "no motion on the landing frame";
    landing = 0;
    tick();
    EXPECT_EQ(work.speed, 4.0f) << "the brake";
    EXPECT_EQ(calls_to(fn3::velm_s3_demo_801E7B78).size(), moves + 1);
    for (int frame = 0; frame < 4; ++frame) {
        tick();
    }
    EXPECT_EQ(work.first_call, 0) << "the hop starts again once stopped";
}

TEST_F(Section39Creature, TheEntranceRisesTo200AndTurnsToYawExactly0) {
    make_child(object, 0);
    const velm_object_record child0 = child(0);
    work.home_y = 50;
    sine = 0.5f;
    mem.set_f64(kEntranceArgumentFactor, 0.25);
    mem.set_f64(kEntranceSpinFactor, 0.0);
    object.rotation_y = 12.0f;
    enter(creature_state::kEntrance);
    tick();
    // 0.5 x 0.5 + 0.5 on child 0; 50 + 150 x 0.5 for the height.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(child0.scale_x.get()), std::bit_cast<std::uint32_t>(0.75f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(object.y.get()), std::bit_cast<std::uint32_t>(125.0f));
    ASSERT_GE(stage_overlay_test::g_world_equation_sites.size(), 5u);
    const std::vector<std::uint32_t> first(stage_overlay_test::g_world_equation_sites.begin(),
                                           stage_overlay_test::g_world_equation_sites.begin() + 5);
    EXPECT_EQ(first, (std::vector<std::uint32_t>{0x8021E228, 0x8021E22C, 0x8021E230, 0x8021E284, 0x8021E2D0}));
    // The counter's argument: 3 x 0.25.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(sine_arguments.at(0)), std::bit_cast<std::uint32_t>(0.75f));
    for (int frame = 2; frame <= 30; ++frame) {
        tick();
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(object.y.get()), std::bit_cast<std::uint32_t>(200.0f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(child0.scale_y.get()), std::bit_cast<std::uint32_t>(1.0f));
    for (int frame = 0; frame < 10 && object.state == creature_state::kEntrance; ++frame) {
        tick();
    }
    EXPECT_EQ(object.state, creature_state::kCharge);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(object.rotation_y.get()), 0u);
}

TEST_F(Section39Creature, TheEntranceWaitsForChild0) {
    enter(creature_state::kEntrance);
    object.y = 33.0f;
    tick();
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(object.y, 33.0f);
}

TEST_F(Section39Creature, TheDefeatMakesTheEndingOnceAndShakesFor61Frames) {
    const velm_object_record child0{mem, make_child(object, 0)};
    object.y = 100.0f;
    object.x = 7.0f;
    enter(creature_state::kDefeat);
    tick();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, kEndingList);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(groups[0].y), std::bit_cast<std::uint32_t>(130.0f));
    EXPECT_EQ(groups[0].x, 7.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(groups[0].yaw), 0u);
    EXPECT_EQ(child0.state, 10);
    // Frame 1 shook down (count 0 even), frame 2 up.
    EXPECT_EQ(object.y, 90.0f);
    tick();
    EXPECT_EQ(object.y, 100.0f);
    for (int frame = 3; frame <= 14; ++frame) {
        tick();
    }
    EXPECT_TRUE(sounds().empty());
    tick();
    EXPECT_EQ(sounds(), std::vector<std::uint32_t>{253});
    for (int frame = 16; frame <= 60; ++frame) {
        tick();
    }
    EXPECT_EQ(destroyed(), 0u);
    EXPECT_TRUE(calls_to(fn3::velm_camera_shake_start).empty());
    tick();
    EXPECT_EQ(groups.size(), 1u);
    const auto shake = calls_to(fn3::velm_camera_shake_start);
    ASSERT_EQ(shake.size(), 1u);
    EXPECT_EQ(shake[0].args[0], 0u);
    EXPECT_EQ(shake[0].args[1], 50u);
    EXPECT_EQ(shake[0].args[2], std::bit_cast<std::uint32_t>(40.0f));
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{253, 234}));
    EXPECT_EQ(destroyed(), 1u);
}

}  // namespace
}  // namespace section39_test
