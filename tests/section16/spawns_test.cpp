// Section 16's spawn routines and its jump table: each kind's list created at the spawn point, the
// scale and height the creatures and the floating target are given, the props' start by their
// event flag, and the states of kind 368 with no case, which do nothing.
#include "../stage_overlays/group_spawn_check.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "game/section03/spawner.h"
#include "game/section16/functions.h"
#include "section16_world.h"

#include <cstdint>

namespace section16_spawns_test {

using namespace section16_test;
namespace fn = game::section16::fn;

class SpawnsTest : public Section16World {
protected:
    SpawnsTest() { mem.set_u32(game::section03::kCurrentObject, 0); }
    velm_object_record made() const { return {mem, kGroupRecord}; }
};

using GroupSpawnTest = stage_overlay_test::GroupSpawnTest<SpawnsTest>;

TEST_P(GroupSpawnTest, EachPlainSpawnCreatesItsKindsListAtTheSpawnPoint) {
    expect_the_list_created_at_the_spawn_point();
}

INSTANTIATE_TEST_SUITE_P(Section16Spawns, GroupSpawnTest,
                         ::testing::Values(stage_overlay_test::GroupSpawnCase{fn::velm_s16_kind325_spawn,
                                                                              game::section16::kKind325List, false},
                                           stage_overlay_test::GroupSpawnCase{fn::velm_s16_kind512_spawn,
                                                                              game::section16::kKind512List, false},
                                           stage_overlay_test::GroupSpawnCase{fn::velm_s16_kind392_spawn,
                                                                              game::section16::kKind392List, false}));

TEST(Section16Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section16_definition());
}

TEST_F(SpawnsTest, TheCreaturesAreMadeHalfAsLargeAgainAndTheTargetFloats30AboveTheSurface) {
    for (const std::uint32_t routine : {fn::velm_s16_kind366_spawn, fn::velm_s16_kind368_spawn}) {
        made().scale_x = 1.0f;
        call().call_at(routine);
        EXPECT_EQ(made().scale_x, 1.5f);
        EXPECT_EQ(made().scale_y, 1.5f);
        EXPECT_EQ(made().scale_z, 1.5f);
    }
    ground = 40.0f;
    second = 75.0f;
    floor_hit = 1;
    call().call_at(fn::velm_s16_kind367_spawn);
    EXPECT_EQ(made().y, 105.0f) << "the probe's second height where its result counts";
}

TEST_F(SpawnsTest, TheLargePropIsMadeInItsLaterArrangementOnceFlag96IsSet) {
    made().state = 1;
    call().call_at(fn::velm_s16_kind385_spawn);
    EXPECT_EQ(made().state, 1);
    flags = {96};
    call().call_at(fn::velm_s16_kind385_spawn);
    EXPECT_EQ(made().state, 2);
}

TEST_F(SpawnsTest, ASpawnThatCreatesNothingSetsNothing) {
    pool_full = true;
    flags = {96};
    for (const std::uint32_t routine :
         {fn::velm_s16_kind366_spawn, fn::velm_s16_kind385_spawn, fn::velm_s16_kind386_spawn,
          fn::velm_s16_kind398_spawn, fn::velm_s16_kind382_spawn, fn::velm_s16_kind584_spawn}) {
        call().call_at(routine);
    }
    EXPECT_TRUE(calls_to(fn0::velm_object_part_set_hidden).empty());
    EXPECT_TRUE(calls_to(fn0::velm_object_part_start_sprite_anim).empty());
    EXPECT_TRUE(created.empty());
}

class JumpTableTest : public Section16World, public ::testing::WithParamInterface<std::int32_t> {};

// States 5 to 9 have empty cases, and 0, 11 and a negative state lie outside the table.
TEST_P(JumpTableTest, TheLeapersStatesWithoutARoutineDoNothing) {
    enter(GetParam());
    call().call_at(fn::velm_s16_lake_8022FDB8);
    EXPECT_TRUE(calls.calls().empty());
    EXPECT_EQ(work.first_call, 0);
}

INSTANTIATE_TEST_SUITE_P(States, JumpTableTest, ::testing::Values(0, 5, 6, 7, 8, 9, 11, -1));

}  // namespace section16_spawns_test
