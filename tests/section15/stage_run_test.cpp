// Section 15 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by.
#include "../stage_overlays/stage_run.h"
#include "game/section15/addresses.h"
#include "game/section15/hovering_dropper.h"
#include "game/section15/launching_charger.h"
#include "game/section15/leaping_diver.h"
#include "game/section15/patrolling_weaver.h"
#include "game/section15/swimmer.h"
#include "game/section15/wandering_flier.h"
#include "game/section15/weaving_trailer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace section15_stage_run_test {

using namespace game::section15;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

// The lists name the animation slots each kind sets, as far as the list's room in the data allows
// (a thin run names none; the trail of kind 334 has no room for any).
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kKind330List, 330, 6},
                      {kKind331List, 331, 6},
                      {kKind332List, 332, 6},
                      {kKind332RiderList, 333, 1},
                      {kKind334List, 334, 5},
                      {kKind334TrailList, 335, 0},
                      {kKind336List, 336, 5},
                      {kKind337List, 337, 6},
                      {kKind337ChildList, 338, 6},
                      {kKind339List, 339, 6},
                      {kKind339TrailList, 340, 1}},
            .sprite_scripts = {kKind330WanderScript, kKind330ChaseScript, kKind331PatrolScript, kKind331WeaveScript,
                               kKind338Script, kKind339WeaveScript, kKind339RestScript},
            .jump_tables = {}};
}

class Section15StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section15StageRunTest() : stage_overlay_test::StageRunTest(velm_section15_definition(), overlay_data()) {}
};

// The doubles of the played run: turn and height shares of a half, angle factors of a degree,
// growths, shrinks and pulses by a twentieth between a tenth (a half for the pulses) and one and
// a half, unit scales and speed growth of 1, and strokes of 5 degrees at a speed step of 1.
stage_overlay_test::OverlayData played_overlay_data() {
    stage_overlay_test::OverlayData data = overlay_data();
    constexpr double kDegree = std::numbers::pi / 180.0;
    data.doubles = {{kKind330WanderTurnShare, 0.5, factor},
                    {kKind330ChaseTurnShare, 0.5, factor},
                    {kKind330RollShare, 0.5, factor},
                    {kKind331PhaseFactor, kDegree, factor},
                    {kKind331RollShare, 0.5, factor},
                    {kKind332LastScale, 0.1},
                    {kKind332ShrinkStep, 0.05},
                    {kKind332SizeStep, 0.05},
                    {kKind333Growth, 0.05},
                    {kKind333WaveFactor, kDegree, factor},
                    {kKind333PulseShrink, 0.05},
                    {kKind333PulseFloor, 0.5},
                    {kKind333PulseGrowth, 0.05},
                    {kKind334TurnShare, 0.5, factor},
                    {kKind334LastScale, 0.1},
                    {kKind334ShrinkStep, 0.05},
                    {kKind335ScaleUnit, 1.0, factor},
                    {kKind335SpeedGrowth, 1.0},
                    {kKind335PartShrink, 0.05},
                    {kKind335PulseShrink, 0.05},
                    {kKind335PulseFloor, 0.5},
                    {kKind335PulseGrowth, 0.05},
                    {kKind336StrokeTurn, 5.0, factor},
                    {kKind336StrokeSpeed, 1.0, factor},
                    {kKind336TurnShare, 0.5, factor},
                    {kKind337TurnShare, 0.5, factor},
                    {kKind337ChildEndScale, 0.1},
                    {kKind338Shrink, 0.05},
                    {kKind339WeaveFactor, kDegree, factor},
                    {kKind339HeightShare, 0.5, factor},
                    {kKind340ScaleUnit, 1.0, factor},
                    {kKind340WaveFactor, kDegree, factor},
                    {kKind340PulseShrink, 0.05},
                    {kKind340PulseFloor, 0.5},
                    {kKind340PulseGrowth, 0.05},
                    {kKind340PulseTop, 1.5}};
    return data;
}

class Section15PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section15PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section15_definition(), played_overlay_data(), World::Played) {}
};

TEST_F(Section15StageRunTest, LoadsIntoSlotASpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage({330, 331, 332, 334, 336, 337, 339});
    EXPECT_EQ(mem.u16(kKind339List + 2), 339u) << "the overlay's data came with it";
    EXPECT_GT(runs_of(335), 0u) << "334 leaves its trail";
    EXPECT_GT(runs_of(340), 0u) << "339 leaves its trail";
}

// The changing thin world's ticks for the store roads: by 200 ticks, the kinds' defeat included,
// they meet every store row and every store site of the kinds that a run five times as long meets,
// and each tick costs more as the trails fill the world; this is twice that.
constexpr int kStoreRoadTicks = 400;

TEST_F(Section15StageRunTest, EachStoreRowNamesTheFieldItsOwnRoutineStoresTo) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(
                  run_store_row_road({330, 331, 332, 334, 336, 337, 339}, kStoreRoadTicks)),
              0u);
}

TEST_F(Section15StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found =
        run_unreviewed_store_road({330, 331, 332, 334, 336, 337, 339}, kStoreRoadTicks);
    stage_overlay_test::expect_a_term_at_every_store(found);
}

// The fliers and the charger with its riders, whose last state is reached by tick 1000. The
// patroller's (kind 331) fall is reached on its own (below): among the others the player's visits
// to it are too few to bring it down.
TEST_F(Section15PlayedStageTest, PlaysTheFliersOnTheRealObjectLibraryAndReachesEveryState) {
    const stage_overlay_test::StatesReached reached = run_played_stage({330, 331, 332}, 2400);
    stage_overlay_test::expect_states_reached(reached,
                                              {{330, {1, 2, 10}}, {331, {1, 2}}, {332, {1, 2, 3, 10}}, {333, {1, 10}}});
}

// The leapers and swimmers with their trails and children, whose last state is reached by tick
// 1250. The falls of the leaper (kind 334) and the weaver (kind 339) are reached on their own
// (below): the level shots seldom meet them in the air, and among the others they are visited too
// seldom.
TEST_F(Section15PlayedStageTest, PlaysTheLeapersOnTheRealObjectLibraryAndReachesEveryState) {
    const stage_overlay_test::StatesReached reached = run_played_stage({334, 336, 337, 339}, 2400);
    stage_overlay_test::expect_states_reached(reached, {{334, {1, 2}},
                                                        {335, {1, 10}},
                                                        {336, {1, 2, 10}},
                                                        {337, {1, 2, 3, 10}},
                                                        {338, {1, 10}},
                                                        {339, {1, 2}},
                                                        {340, {1, 10}}});
}

// A kind played on its own, from `points` spawn points, for `ticks` (about twice the tick of its
// fall), until the player's shots make it fall (state 10), and the states of what it leaves. The
// leaper (kind 334) climbs as it dives at the player, who keeps to its height, and the level shots
// seldom meet one leaper in the air: a second one gives them their chance, by tick 2050.
struct FallCase {
    std::int16_t kind;
    stage_overlay_test::StatesReached states;
    int ticks;
    std::size_t points = 1;
};

class Section15FallTest : public Section15PlayedStageTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(Section15FallTest, PlaysTheKindOnItsOwnUntilItFalls) {
    const stage_overlay_test::StatesReached reached =
        run_played_stage(std::vector<std::int16_t>(GetParam().points, GetParam().kind), GetParam().ticks);
    stage_overlay_test::expect_states_reached(reached, GetParam().states);
}

INSTANTIATE_TEST_SUITE_P(Fallers, Section15FallTest,
                         ::testing::Values(FallCase{331, {{331, {1, 2, 10}}}, 1200},
                                           FallCase{334, {{334, {1, 2, 10}}, {335, {1, 10}}}, 4800, 2},
                                           FallCase{339, {{339, {1, 2, 10}}, {340, {1, 10}}}, 1200}),
                         [](const ::testing::TestParamInfo<FallCase>& info) {
                             return "Kind" + std::to_string(info.param.kind);
                         });

}  // namespace section15_stage_run_test
