// Section 41's spawn routines and its two jump tables: each kind's list created at the spawn point,
// what each spawn sets on the object made (a patched parameter or flag number included), the kinds
// whose flags keep them away, and the states and sub-states with no case that do nothing.
#include "../stage_overlays/group_spawn_check.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "game/section03/spawner.h"
#include "game/section41/functions.h"
#include "section41_world.h"

#include <unistd.h>

#include <cstdint>
#include <vector>

namespace section41_spawns_and_tables_test {

using namespace section41_test;
namespace fn = game::section41::fn;

class SpawnsTest : public Section41World {
protected:
    SpawnsTest() { mem.set_u32(game::section03::kCurrentObject, 0); }
    game::section03::velm_spawn_context spawn() const { return {mem, game::section03::kSpawnContext}; }
    velm_object_work made() const { return {mem, kGroupWork}; }
};

using GroupSpawnTest = stage_overlay_test::GroupSpawnTest<SpawnsTest>;

TEST_P(GroupSpawnTest, EachPlainSpawnCreatesItsKindsListAtTheSpawnPoint) {
    expect_the_list_created_at_the_spawn_point();
}

INSTANTIATE_TEST_SUITE_P(Section41Spawns, GroupSpawnTest,
                         ::testing::Values(stage_overlay_test::GroupSpawnCase{fn::velm_s41_kind274_spawn,
                                                                              game::section41::kKind274List, true},
                                           stage_overlay_test::GroupSpawnCase{fn::velm_s41_kind371_spawn,
                                                                              game::section41::kHopperList, false},
                                           stage_overlay_test::GroupSpawnCase{fn::velm_s41_kind373_spawn,
                                                                              game::section41::kSegmentList, false}));

TEST(Section41Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section41_definition());
}

struct ChainLengthCase {
    std::int16_t parameter;
    std::int16_t length;
};

class ChainLengthTest : public SpawnsTest, public ::testing::WithParamInterface<ChainLengthCase> {};

// The length is the parameter when it is 1 to 9, else 9: 0, 10 and more, and negative values too.
TEST_P(ChainLengthTest, TheChainEmittersLengthComesFromItsSpawnPoint) {
    spawn().parameter[1] = GetParam().parameter;
    call().call_at(fn::velm_s41_kind372_spawn);
    EXPECT_EQ(made().counter[2], GetParam().length);
    const auto hidden = calls_to(fn0::velm_object_part_set_hidden);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].args[0], kGroupRecord);
    EXPECT_EQ(hidden[0].args[2], 1u);
}

INSTANTIATE_TEST_SUITE_P(Parameters, ChainLengthTest,
                         ::testing::Values(ChainLengthCase{0, 9}, ChainLengthCase{1, 1}, ChainLengthCase{5, 5},
                                           ChainLengthCase{9, 9}, ChainLengthCase{10, 9}, ChainLengthCase{-1, 9},
                                           ChainLengthCase{-32768, 9}));

TEST_F(SpawnsTest, TheRollingShooterIsSpawnedGuardedAndItsAxesTurned) {
    call().call_at(fn::velm_s41_kind275_spawn);
    const auto guarded = calls_to(fn3::velm_object_work_set_byte_df);
    ASSERT_EQ(guarded.size(), 1u);
    EXPECT_EQ(guarded[0].args[0], kGroupRecord);
    EXPECT_EQ(guarded[0].args[1], 1u);
    EXPECT_EQ(velm_object_record(mem, kGroupRecord).rotation_axis_order(0), 2u);
}

TEST_F(SpawnsTest, ASpawnThatCreatesNothingSetsNothing) {
    pool_full = true;
    for (const std::uint32_t routine : {fn::velm_s41_kind275_spawn, fn::velm_s41_kind372_spawn,
                                        fn::velm_s41_kind370_spawn, fn::velm_s41_kind539_spawn}) {
        call().call_at(routine);
    }
    EXPECT_TRUE(calls_to(fn3::velm_object_work_set_byte_df).empty());
    EXPECT_TRUE(calls_to(fn0::velm_object_part_set_hidden).empty());
    EXPECT_TRUE(created.empty());
}

TEST_F(SpawnsTest, TheSlidingAndScalingPropsStayAwayOnceTheirFlagsAreSet) {
    flags = {55, 56};
    call().call_at(fn::velm_s41_kind580_spawn);
    call().call_at(fn::velm_s41_kind581_spawn);
    EXPECT_TRUE(groups.empty());
    flags = {};
    call().call_at(fn::velm_s41_kind580_spawn);
    call().call_at(fn::velm_s41_kind581_spawn);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].list, game::section41::kKind580List);
    EXPECT_EQ(groups[1].list, game::section41::kKind581List);
}

struct ShuttleSpawnCase {
    const char* name;
    std::int16_t moves;
    std::int16_t flag;
    bool flag_set;
    bool shuttles;
};

class ShuttleSpawnTest : public SpawnsTest, public ::testing::WithParamInterface<ShuttleSpawnCase> {};

// The shuttle moves only when asked to and, with an event flag named, only when it was set at its
// creation; a flag number past the game's flags (a patched spawn point) counts as clear.
TEST_P(ShuttleSpawnTest, TheShuttleTakesItsSecondPointOnlyWhenItMoves) {
    const ShuttleSpawnCase& c = GetParam();
    spawn().parameter[1] = c.moves;
    spawn().parameter[2] = -700;
    spawn().parameter[3] = 450;
    spawn().parameter5 = c.flag;
    if (c.flag_set) {
        flags = {static_cast<std::uint32_t>(c.flag)};
    }
    call().call_at(fn::velm_s41_kind511_spawn);
    EXPECT_EQ(made().counter[8], c.moves);
    EXPECT_EQ(made().speed, c.shuttles ? 10.0f : 0.0f);
    EXPECT_EQ(made().counter[7], c.shuttles ? 1 : 0);
    EXPECT_EQ(made().value_float[11], c.shuttles ? -700.0f : 0.0f);
    EXPECT_EQ(made().value_float[12], c.shuttles ? 450.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Shuttles, ShuttleSpawnTest,
                         ::testing::Values(ShuttleSpawnCase{"Still", 0, 0, false, false},
                                           ShuttleSpawnCase{"Unbound", 1, 0, false, true},
                                           ShuttleSpawnCase{"FlagClear", 1, 72, false, false},
                                           ShuttleSpawnCase{"FlagSet", 1, 72, true, true},
                                           ShuttleSpawnCase{"FlagPastTheGameState", 1, 30000, true, false}),
                         [](const auto& info) { return std::string{info.param.name}; });

TEST_F(SpawnsTest, TheCarrierHoldsItsPopUpChild400AboveIt) {
    const velm_object_record carrier{mem, kGroupRecord};
    carrier.x = 10.0f;
    carrier.y = 20.0f;
    carrier.z = 30.0f;
    carrier.rotation_y = 45.0f;
    stand_in(fn3::velm_object_create_group, [](std::uint8_t*, guest_context* c) { c->r[2] = kGroupRecord; });
    call().call_at(fn::velm_s41_kind539_spawn);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].parent, kGroupRecord);
    EXPECT_EQ(created[0].index, 0u);
    EXPECT_EQ(created[0].list, game::section41::kPopUpChildList);
    EXPECT_EQ(created[0].x, 10.0f);
    EXPECT_EQ(created[0].y, 420.0f);
    EXPECT_EQ(created[0].z, 30.0f);
    EXPECT_EQ(created[0].yaw, 45.0f);
}

class JumpTableTest : public Section41World, public ::testing::WithParamInterface<std::int32_t> {};

// States 5 to 9 have empty cases, and 0, 11 and a negative state lie outside the table.
TEST_P(JumpTableTest, TheRollingShootersStatesWithoutARoutineDoNothing) {
    enter(GetParam());
    call().call_at(fn::velm_s41_remaining_8022F314);
    EXPECT_TRUE(calls.calls().empty());
    EXPECT_EQ(work.first_call, 0);
}

INSTANTIATE_TEST_SUITE_P(States, JumpTableTest, ::testing::Values(0, 5, 6, 7, 8, 9, 11, -1));

TEST_F(JumpTableTest, AnAimStepOutsideItsTableGoesStraightToTheTail) {
    object.state = 3;
    work.counter[0] = 5;
    object.rotation_y = 10.0f;
    work.heading = 70.0f;
    call().call_at(fn::velm_s41_remaining_8022F314);
    EXPECT_EQ(object.rotation_y, 70.0f) << "the tail faces the heading";
    EXPECT_TRUE(calls_to(fn3::velm_object_turn_toward_player).empty());
}

using JumpTableDeathTest = JumpTableTest;

// A patched table entry that leaves the overlay's code ends the program through switch_error.
TEST_F(JumpTableDeathTest, ATableEntryOutsideTheCodeEndsTheProgram) {
    mem.set_u32(game::section41::kKind275StateTable + 4 * 3, 0x80000000);
    enter(4);
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            call().call_at(fn::velm_s41_remaining_8022F314);
        },
        ::testing::ExitedWithCode(1), "Switch-case out of bounds in velm_s41_remaining_8022F314");
}

}  // namespace section41_spawns_and_tables_test
