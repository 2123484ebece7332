// The creature's kind, spawn and message routine: a hit counts only at the resting flash, the
// hit-point thresholds that ask for the next stage, the defeat on code 0 for the creature or its
// follower part, the children a defeat or a touch ends; and the behaviour routine's letting go of
// children that reached their end.
#include "../stage_overlays/kind_contacts_check.h"
#include "game/object_kinds.h"
#include "game/section01/game_state.h"
#include "game/section36/kind_table.h"
#include "section36_world.h"

// The contract stands on the world's fixture.
#include "../stage_overlays/entry_hook_contract.h"

#include <cstdint>

#include <unistd.h>

namespace section36_creature_test {
namespace {

using namespace section36_test;
using namespace game::section36;

TEST(Section36Kinds, TheCreatureIsFoundInSlotAWithTheOverlaysAddress) {
    const auto found = game::find_object_kind(435);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->section, 36u);
    EXPECT_EQ(found->section_rom, 0x108730u);
    EXPECT_EQ(found->routines.spawn, 0x8021F720u);
    EXPECT_EQ(found->routines.per_frame, 0x8022243Cu);
    EXPECT_EQ(found->routines.contact, 0x8021F7CCu);
}

TEST(Section36Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section36_definition());
}

class Section36Creature : public stage_overlay_test::EntryHookContractTest<Section36World> {};

// With the native layer taking the frame nothing runs, not even the gauge; a run nested inside the
// offer leaves what a direct run leaves.
TEST_F(Section36Creature, ATakenOfferChangesNothing) {
    enter(kDefeat);
    expect_a_taken_offer_changes_nothing(fn::velm_s36_remaining_8022243C, kRomAddress);
}

TEST_F(Section36Creature, ARunNestedInTheOfferMatchesADirectOne) {
    enter(kDefeat);
    expect_a_nested_run_to_match_a_direct_one(fn::velm_s36_remaining_8022243C);
}

TEST_F(Section36Creature, TheSpawnMakesTheCreatureAndOpensItsGaugeOnce) {
    const velm_object_record made{mem, stage_overlay_test::child_pool::kGroupRecord};
    made.work = 0x80530000;
    mem.fill(0x80530000, 0, 0xF4);
    velm_object_work{mem, 0x80530000}.hit_points = 27;
    call().call_at(fn::velm_s36_spawn_creature);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, 0x80222840u);
    const auto gauge = calls_to(fn3::velm_gauge_open);
    ASSERT_EQ(gauge.size(), 1u);
    EXPECT_EQ(gauge[0].args[0], 27u);
    EXPECT_EQ(gauge[0].args[1], 255u);

    call().arg(125u).call_at(game::section01::fn::velm_event_flag_set);
    call().call_at(fn::velm_s36_spawn_creature);
    EXPECT_EQ(groups.size(), 1u);
}

// A hit (code 1) at each flash and hit-point count: a request and immunity only at the resting
// flash 1 and the thresholds 19, 15, 11 and 7; the flash and part 2's hit script at any count
// with flash 1.
TEST_F(Section36Creature, AHitAsksForTheNextStageOnlyAtTheRestingFlashAndAThreshold) {
    struct Case {
        std::int16_t flash;
        std::int16_t hit_points;
        bool flashes;
        bool requests;
    };
    const Case cases[] = {{1, 19, true, true},   {1, 15, true, true},   {1, 11, true, true},  {1, 7, true, true},
                          {1, 18, true, false},  {1, 20, true, false},  {1, 23, true, false}, {0, 15, false, false},
                          {2, 15, false, false}, {30, 11, false, false}};
    for (const Case& t : cases) {
        creature().hit_flash = t.flash;
        creature().hit_points = t.hit_points;
        creature().stage_request = 0;
        object.state = kOrbitA;
        forget_calls();
        tell(1);
        const auto scripts = calls_to(fn0::velm_object_part_start_sprite_anim);
        EXPECT_EQ(creature().hit_flash, t.flashes ? 30 : t.flash) << t.flash << " " << t.hit_points;
        EXPECT_EQ(scripts.size(), t.flashes ? 1u : 0u) << t.hit_points;
        if (t.flashes) {
            EXPECT_EQ(scripts[0].args[2], kHitScript);
        }
        EXPECT_EQ(creature().stage_request, t.requests ? 1 : 0) << t.flash << " " << t.hit_points;
        const auto immune = calls_to(fn3::velm_object_work_set_byte_df);
        ASSERT_EQ(immune.size(), t.requests ? 1u : 0u) << t.hit_points;
        if (t.requests) {
            EXPECT_EQ(immune[0].args[1], 1u);
        }
        EXPECT_EQ(object.state, kOrbitA);
    }
}

TEST_F(Section36Creature, AHitFlashesTheFollowerPartToo) {
    const std::uint32_t follower = make_child(object, kFollowerEntry);
    tell(1);
    EXPECT_EQ(work_at(follower).hit_flash, 30);
}

TEST_F(Section36Creature, AHitThatLeavesNoHitPointsDefeatsTheCreature) {
    creature().hit_points = 0;
    object.state = kOrbitD;
    tell(1);
    EXPECT_EQ(object.state, kDefeat);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(creature().hit_flash, 0);
}

TEST_F(Section36Creature, APatchedHitPointSwitchEndsThroughSwitchError) {
    mem.set_u32(kHitPointTable + 4 * 7, 0x80000000);
    creature().hit_points = 7;
    EXPECT_EXIT((::dup2(STDERR_FILENO, STDOUT_FILENO), tell(1)), ::testing::ExitedWithCode(1),
                "Switch-case out of bounds in velm_s36_remaining_8021F7CC");
}

// Code 0 on the creature itself or on its follower part is the defeat; a second one changes
// nothing more.
TEST_F(Section36Creature, ADefeatOnTheCreatureOrItsFollowerComesOnce) {
    for (const std::int32_t part : {-1, 0}) {
        object.state = kOrbitB;
        work.first_call = 1;
        creature().hit_flash = 12;
        tell(0, part);
        EXPECT_EQ(object.state, kDefeat) << part;
        EXPECT_EQ(work.first_call, 0) << part;
        EXPECT_EQ(creature().hit_flash, 0) << part;

        work.first_call = 1;
        creature().hit_flash = 5;
        tell(0, part);
        EXPECT_EQ(work.first_call, 1) << part;
        EXPECT_EQ(creature().hit_flash, 5) << part;
    }
}

TEST_F(Section36Creature, ABeatenMinionEndsAndLeavesItsEntryFree) {
    const std::uint32_t minion = make_child(object, 4);
    work_at(minion).hit_flash = 9;
    object.state = kOrbitA;
    tell(0, 4);
    EXPECT_EQ((velm_object_record{mem, minion}.state), 10);
    EXPECT_EQ(work_at(minion).first_call, 0);
    EXPECT_EQ(work_at(minion).hit_flash, 0);
    EXPECT_EQ(creature().child[4], -1);
    EXPECT_EQ(object.state, kOrbitA);
    // An empty entry and one a patched part word names outside the list change nothing.
    tell(0, 5);
    tell(0, 40);
    EXPECT_TRUE(calls_to(fn3::velm_object_detach_child).size() == 1u);
}

// A touch ends only a charger; other codes and kinds change nothing.
TEST_F(Section36Creature, ATouchEndsOnlyACharger) {
    const std::uint32_t charger = make_child(object, 2);
    const std::uint32_t hopper = make_child(object, 3);
    work_at(charger).kind = 438;
    work_at(hopper).kind = 436;
    work_at(charger).hit_flash = 7;
    tell(3, 3);
    tell(2, 2);
    tell(4, 2);
    tell(3, -1);
    EXPECT_EQ((velm_object_record{mem, hopper}.state), 1);
    EXPECT_EQ((velm_object_record{mem, charger}.state), 1);
    tell(3, 2);
    EXPECT_EQ((velm_object_record{mem, charger}.state), 10);
    EXPECT_EQ(work_at(charger).hit_flash, 7);
    EXPECT_EQ(creature().child[2], -1);
    EXPECT_EQ(creature().child[3], (static_cast<std::int16_t>(slot_of(velm_object_record{mem, hopper}))));
}

TEST_F(Section36Creature, TheBehaviourLetsGoOfChildrenAtTheirEndAndRestartsTheFlashScript) {
    const std::uint32_t ended_child = make_child(object, 6);
    const std::uint32_t live_child = make_child(object, 7);
    velm_object_record{mem, ended_child}.state = 10;
    work_at(ended_child).hit_flash = 4;
    creature().hit_flash = 10;
    object.state = 0;
    tick(fn::velm_s36_remaining_8022243C);
    EXPECT_EQ(creature().child[6], -1);
    EXPECT_EQ(work_at(ended_child).hit_flash, 0);
    EXPECT_NE(creature().child[7], -1);
    EXPECT_EQ((velm_object_record{mem, live_child}.state), 1);
    const auto scripts = calls_to(fn0::velm_object_part_start_sprite_anim);
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0].args[2], kFlashScript);
    const auto gauge = calls_to(fn3::velm_gauge_set_value);
    ASSERT_EQ(gauge.size(), 1u);
    EXPECT_EQ(gauge[0].args[0], 23u);
}

// State 1 through the behaviour's state table: the second model, the body's node 6 hung on it,
// the set-up script, then the sway.
TEST_F(Section36Creature, TheBehaviourSetsTheCreatureUpAndSendsItToSway) {
    object.state = kAppear;
    tick(fn::velm_s36_remaining_8022243C);
    const auto model = calls_to(fn0::velm_object_part_create_model);
    ASSERT_EQ(model.size(), 1u);
    EXPECT_EQ(model[0].args[1], 1u);
    EXPECT_EQ(model[0].args[2], 1u);
    const auto hung = calls_to(fn0::velm_object_part_attach_node);
    ASSERT_EQ(hung.size(), 1u);
    EXPECT_EQ(hung[0].args[3], 6u);
    EXPECT_EQ(object.state, kSway);
    EXPECT_EQ(work.first_call, 0);

    mem.set_u32(kStateTable + 4 * 1, 0x80400000);
    EXPECT_EXIT((::dup2(STDERR_FILENO, STDOUT_FILENO), tick(fn::velm_s36_remaining_8022243C)),
                ::testing::ExitedWithCode(1), "Switch-case out of bounds in velm_s36_remaining_8022243C");
}

}  // namespace
}  // namespace section36_creature_test
