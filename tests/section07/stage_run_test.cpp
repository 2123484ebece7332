// Section 7 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/sprite_script_list.h"
#include "game/section01/functions.h"
#include "game/section07/addresses.h"
#include "game/section07/chaser.h"
#include "game/section07/circling_creature.h"
#include "game/section07/first_creature.h"
#include "game/section07/flying_creature.h"
#include "game/section07/flying_shooter.h"
#include "game/section07/hanging_child.h"
#include "game/section07/last_creature.h"
#include "game/section07/path_runner.h"
#include "game/section07/traders.h"
#include "image_scripts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace section07_stage_run_test {

using namespace game::section07;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

// The lists name the animation slots each kind sets, as far as the list's room in the data allows
// (a thin run names none).
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kKind359List, 359, 6},
                      {kHangingChildList, 361, 6},
                      {kKind360List, 360, 6},
                      {kKind360RemainsList, 311, 6},
                      {kKind362List, 362, 6},
                      {kKind362ShotList, 363, 1},
                      {kKind387List, 387, 6},
                      {kTransformEffectList, 391, 5},
                      {kKind388List, 388, 6},
                      {kKind389List, 389, 6},
                      {kKind390List, 390, 6},
                      {kTraders[0].list, kTraders[0].kind, 5},
                      {kTraders[1].list, kTraders[1].kind, 6}},
            .sprite_scripts = stage_overlay_test::image_scripts_and(
                section07_test::kImageSpriteScripts,
                {kKind387IdleScript, kKind387VariantScript, kKind387TransformScript, kKind388Script,
                 kKind388AlternateScript, kKind388BlinkScript, kKind389Script, kKind389AlternateScript,
                 kKind389BlinkScript, kKind390Script, kKind390BlinkScript}),
            .jump_tables = {{kKind359PathJumps, 6}, {kKind390ArrivalJumps, 5}}};
}

class Section07StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section07StageRunTest() : stage_overlay_test::StageRunTest(velm_section07_definition(), overlay_data()) {
        // Both traders' event flags are set.
        stand_in(game::section01::fn::velm_event_flag_test, [](std::uint8_t*, guest_context* c) { c->r[2] = 1; });
    }
};

// The doubles of the played run: slowings by half, angle factors of a degree, shrinks and growths
// by a twentieth down to a tenth, even shares and weights. Kind 390 is seen from 4000 units, the
// room's size, as its return from its excursion starts 3000 units along x.
stage_overlay_test::OverlayData played_overlay_data() {
    stage_overlay_test::OverlayData data = overlay_data();
    data.examined = {387, 388, 389, 390, 75, 76};
    constexpr double kDegree = std::numbers::pi / 180.0;
    data.doubles = {{kKind359RiseSlowing, 0.5},
                    {kKind359SineFactor, kDegree, factor},
                    {kKind359TurnShare, 0.5, factor},
                    {kKind359RiseAgainSlowing, 0.5},
                    {kKind360RiseSlowing, 0.5},
                    {kKind361Shrink, 0.05},
                    {kKind361LastScale, 0.1},
                    {kKind311Shrink, 0.05},
                    {kKind362NearWeight, 0.5, factor},
                    {kKind388CircleFactor, kDegree, factor},
                    {kKind388WobbleFactor, kDegree, factor},
                    {kKind389SpawnFactor, kDegree, factor},
                    {kKind389RiseGrowth, 0.05},
                    {kKind389Shrink, 0.05},
                    {kKind389RiseFactor, kDegree, factor},
                    {kKind389CircleFactor, kDegree, factor},
                    {kKind389WaveU, kDegree, factor},
                    {kKind389WaveV, kDegree},
                    {kKind390ArrivalGrowth, 0.05},
                    {kKind390ArrivalShrink, 0.05},
                    {kKind390TripGrowth, 0.05},
                    {kKind390TripShrink, 0.05},
                    {kKind390TripRegrowth, 0.05},
                    {kKind391FirstHeight, 1.0, factor},
                    {kKind391WidenAngle, kDegree, factor},
                    {kKind391WidenSize, 0.05, factor},
                    {kKind391GrowAngle, kDegree, factor},
                    {kKind391GrowSize, 0.05, factor},
                    {kKind391ShrinkAngle, kDegree, factor},
                    {kKind391ShrinkSize, 0.05, factor},
                    {kTraderBobFactor, kDegree, factor}};
    data.descriptors = {{.kind = 390, .distance_squared = 4000u * 4000u}};
    return data;
}

class Section07PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section07PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section07_definition(), played_overlay_data(), World::Played) {
        stand_in(game::section01::fn::velm_event_flag_test, [](std::uint8_t*, guest_context* c) { c->r[2] = 1; });
    }
};

// The stage progress is 0: of the chain of creatures only the first, kind 387, spawns then, so it
// is the one with a spawn point here.
TEST_F(Section07StageRunTest, LoadsIntoSlotASpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage({359, 360, 362, 387, 75, 76});
    EXPECT_EQ(mem.u16(kKind362List + 2), 362u) << "the overlay's data came with it";
}

TEST_F(Section07StageRunTest, EachStoreRowNamesTheFieldItsOwnRoutineStoresTo) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(run_store_row_road({359, 360, 362, 387, 75, 76}, 1200)), 0u);
}

TEST_F(Section07StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road({359, 360, 362, 387, 75, 76}, 1200);
    stage_overlay_test::expect_a_term_at_every_store(found);
}

// The creatures that run, chase and shoot, and what they leave.
TEST_F(Section07PlayedStageTest, PlaysTheCreaturesOnTheRealObjectLibraryAndReachesEveryState) {
    const stage_overlay_test::StatesReached reached = run_played_stage({359, 360, 362}, 2400);
    stage_overlay_test::expect_states_reached(
        reached,
        // Kind 311, the short-lived rising object, has one body for its whole life and no states.
        {{359, {1, 2, 3}}, {360, {1, 2, 10}}, {361, {1, 10}}, {362, {1, 2, 3, 10}}, {363, {1, 10}}, {311, {1}}});
}

// The kinds the player talks to; it also carries item 5, whose use near kind 387 starts its
// reaction.
TEST_F(Section07PlayedStageTest, PlaysTheTalkersOnTheRealObjectLibraryAndReachesEveryState) {
    const stage_overlay_test::StatesReached reached = run_played_stage({387, 75, 76}, 2400, {{.item = 5}});
    stage_overlay_test::expect_states_reached(reached, {{387, {1, 2, 100}}, {75, {1, 2}}, {76, {1, 2}}});
}

// The chain of creatures: the player uses item 5 near them again and again; four reactions turn
// kind 387 into a kind-388 object, which talks, spins and reacts, and six reactions of that one
// leave a kind-389 object flying away. The spawn points of the later links make nothing at this
// progress, and one that made nothing is not tried again until the area is set up anew: the
// links they bring are played in the cases below.
TEST_F(Section07PlayedStageTest, PlaysTheChainOfCreaturesOnTheRealObjectLibrary) {
    const stage_overlay_test::StatesReached reached =
        run_played_stage({387, 388, 389, 390}, 3000, {{.item = 5, .count = 20, .per_kind = 8}});
    stage_overlay_test::expect_states_reached(
        reached,
        // Kind 391, the spin a reaction leaves, has no states.
        {{387, {1, 2, 100}}, {388, {1, 3, 4, 100}}, {389, {1}}, {390, {}}, {391, {1}}});
}

// A later link of the chain as its spawn points bring it: the game enters the area with the stage
// progress (and the area number) a saved game holds once the chain got that far; the player uses
// item 5 near them again and again, or brings none. Kind 389 answers the action button and item 5
// only while it rests (state 3) after each round of its flight, so the player waits by it: without
// the item it talks (state 4); with it, it reacts (state 100) until it transforms into a kind-390
// object, which arrives (state 1) and, as item 5 reaches any 390, reacts in turn. A kind-390 object
// that reacted goes on its excursion, and at the next talk after it is back it hands over its gift
// (state 5). A 389 flies away (state 1) only as a 388's transformation makes it (CirclingKind388).
// The player begins a use only once the last one has ended, as the item screen does: the use that
// transforms a 389 holds the world until the 389 is gone, so the kind-390 object it leaves is
// reached only because the player visits it too (`later`), in its arrival, before it flies off.
struct LaterLinkCase {
    const char* name;
    std::uint16_t progress;
    std::int16_t area;
    std::int16_t kind;
    std::vector<stage_overlay_test::ItemUse> items;
    stage_overlay_test::StatesReached states;
    // The kinds the player visits besides the spawned one (those the link brings).
    std::vector<std::int16_t> later = {};
};

const std::vector<stage_overlay_test::ItemUse> kItem5{{.item = 5, .count = 20, .per_kind = 8}};

class Section07LaterLinkTest : public Section07PlayedStageTest, public ::testing::WithParamInterface<LaterLinkCase> {};

TEST_P(Section07LaterLinkTest, PlaysTheLinkItsSpawnPointsBringAtThatProgress) {
    game::section07::velm_stage_progress(mem) = GetParam().progress;
    game::section07::velm_area_number(mem) = GetParam().area;
    played_waits_by = {389};
    const stage_overlay_test::StatesReached reached =
        run_played_stage({GetParam().kind}, 4800, GetParam().items, GetParam().later);
    stage_overlay_test::expect_states_reached(reached, GetParam().states);
}

// In area 170 a talk or a reaction leaves a 388 standing (state 1) and wobbling (state 101); its
// reactions there are not counted, so it does not transform.
INSTANTIATE_TEST_SUITE_P(
    Links, Section07LaterLinkTest,
    ::testing::Values(LaterLinkCase{"CirclingKind388", 1, 0, 388, kItem5, {{388, {2, 4, 100}}, {389, {1}}, {391, {1}}}},
                      LaterLinkCase{"Kind388InArea170", 1, 170, 388, kItem5, {{388, {1, 2, 4, 100, 101}}, {389, {}}}},
                      LaterLinkCase{"Kind389", 2, 0, 389, {}, {{389, {2, 3, 4}}}},
                      LaterLinkCase{"Kind389GivenItem5",
                                    2,
                                    0,
                                    389,
                                    kItem5,
                                    {{389, {2, 3, 100}}, {390, {1, 2, 3, 4, 5, 100}}, {391, {1}}},
                                    {390}},
                      LaterLinkCase{"Kind390", 3, 0, 390, kItem5, {{390, {2, 3, 4, 5, 100}}}}),
    [](const ::testing::TestParamInfo<LaterLinkCase>& info) { return std::string{info.param.name}; });

}  // namespace section07_stage_run_test
