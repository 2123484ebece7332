// Section 4 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by;
// and the stage played on the real object library with the scripted player.
#include "../stage_overlays/stage_run.h"
#include "game/section04/addresses.h"
#include "game/section04/hoppers.h"
#include "game/section04/hover_charger.h"
#include "game/section04/hover_thrower.h"
#include "game/section04/projectiles.h"
#include "game/section04/throwers.h"
#include "game/section04/walking_shooters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <set>

namespace section04_stage_run_test {

using namespace game::section04;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;
// Factors left unwatched: kProjectileMirroredWeaveFactor. In this run their products take inputs (whole angles and
// counts, or a sum into a larger result) for which the double step rounds as the single one does,
// and the probe cannot tell the two apart there.

stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kKind341List, 341},
                      {kKind342List, 342},
                      {kThrowerProjectileList, 343},
                      {kPacerShotList, 344},
                      {kKind343CompanionList, 345},
                      {kKind266List, 266},
                      {kKind267List, 267},
                      {kKind267CarriedList, 268},
                      {kKind297List, 297},
                      {kKind298List, 298},
                      {kThrowerProjectile, 299},
                      {kKind346List, 346},
                      {kKind347List, 347}},
            .sprite_scripts = {kKind266Script, kKind267Script, kKind297Script, kKind298Script},
            .jump_tables = {{kThrowerStepJumps, 5},
                            {kKind297StateJumps, 11},
                            {kKind298StateJumps, 11},
                            {kPacerStateJumps, 10},
                            {kWandererStateJumps, 10}}};
}

class Section04StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section04StageRunTest() : stage_overlay_test::StageRunTest(velm_section04_definition(), overlay_data()) {}
};

// The doubles of the played run: bobs and weaves of a degree a tick, settling by a tenth, a
// hopper's size taken a hundredth at a time, throwers shrinking by 0.02 down to 0.1 and their
// projectiles growing by 0.05 up to 1. The lists name as many animation slots as their room in
// the data allows, up to the world's six.
stage_overlay_test::OverlayData played_overlay_data() {
    stage_overlay_test::OverlayData data = overlay_data();
    for (stage_overlay_test::ListedObject& listed : data.lists) {
        listed.animations = 6;
        if (listed.kind == 299 || listed.kind == 344 || listed.kind == 345) {
            listed.animations = 5;
        } else if (listed.kind == 343) {
            listed.animations = 1;
        }
    }
    constexpr double kDegree = std::numbers::pi / 180.0;
    data.doubles = {{kChargerBobFactor, kDegree, factor},
                    {kChargerSettleFactor, 0.1, factor},
                    {kThrowerBobFactor, kDegree, factor},
                    {kThrowerSettleFactor, 0.1, factor},
                    {kKind266ScaleFactor, 0.01, factor},
                    {kKind297ScaleFloor, 0.1},
                    {kKind297ShrinkStep, 0.02},
                    {kKind298ScaleFloor, 0.1},
                    {kKind298ShrinkStep, 0.02},
                    {kKind297BobFactor, kDegree, factor},
                    {kProjectileGrowthLimit, 1.0},
                    {kProjectileScaleStep, 0.05},
                    {kProjectilePartScaleStep, 0.05},
                    {kProjectileWeaveFactor, kDegree, factor},
                    {kProjectileMirroredWeaveFactor, kDegree},
                    {kProjectilePitchWeaveFactor, kDegree, factor}};
    return data;
}

class Section04PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section04PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section04_definition(), played_overlay_data(), World::Played) {}
};

TEST_F(Section04StageRunTest, LoadsIntoSlotASpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage({341, 342, 266, 267, 297, 298, 346, 347});
    EXPECT_EQ(mem.u16(kKind347List + 2), 347u) << "the overlay's data came with it";
    EXPECT_GT(runs_of(299), 0u) << "a thrower's held projectile";
}

TEST_F(Section04StageRunTest, EachStoreRowNamesTheFieldItsOwnRoutineStoresTo) {
    EXPECT_GT(
        stage_overlay_test::expect_rows_met_to_land(run_store_row_road({341, 342, 266, 267, 297, 298, 346, 347}, 1200)),
        0u);
}

// Every store of the run is one the native enemy layer has a term for, but those of kinds 297 to
// 299, which the layer leaves to the game's own motion with the Tolloth message.
TEST_F(Section04StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreButTolloths) {
    const stage_overlay_test::UnreviewedStores found =
        run_unreviewed_store_road({341, 342, 266, 267, 297, 298, 346, 347}, 1200);
    EXPECT_GT(found.stores, 0u);
    std::set<std::int16_t> kinds;
    for (const stage_overlay_test::KindSite& store : found.unreviewed) {
        kinds.insert(store.first);
    }
    EXPECT_TRUE(std::includes(std::set<std::int16_t>{297, 298, 299}.begin(),
                              std::set<std::int16_t>{297, 298, 299}.end(), kinds.begin(), kinds.end()))
        << "an unreviewed store of another kind";
    EXPECT_FALSE(kinds.empty()) << "the throwers' stores are met";
}

// Every state the kinds' code names, but two that are reached in the cases below: the knocking
// away (state 11) of kinds 297 and 298, which takes the spinning shot's contact, and the defeat
// (state 10) of kinds 266 and 341, whom the player's visits among the others are too few to bring
// down.
TEST_F(Section04PlayedStageTest, PlaysOnTheRealObjectLibraryAndReachesEveryState) {
    const stage_overlay_test::StatesReached reached = run_played_stage({341, 342, 266, 267, 297, 298, 346, 347}, 4800);
    stage_overlay_test::expect_states_reached(reached, {{341, {1, 2, 3}},
                                                        {342, {1, 2, 10}},
                                                        {266, {1, 2}},
                                                        {267, {1, 2, 3, 10}},
                                                        {268, {1, 10}},
                                                        {297, {1, 2, 3, 10}},
                                                        {298, {1, 2, 3, 10}},
                                                        {299, {1, 10}},
                                                        // The projectiles' flight and their end on a
                                                        // contact; the one-shot effect has no states.
                                                        {343, {1, 2}},
                                                        {344, {1, 2}},
                                                        {345, {1}},
                                                        {346, {1, 2, 3, 4, 10}},
                                                        {347, {1, 2, 3, 4, 5, 10}}});
}

// The charger, between hovers, charges and lunges, until the player's shots bring it down.
TEST_F(Section04PlayedStageTest, PlaysTheChargerUntilItIsDown) {
    const stage_overlay_test::StatesReached reached = run_played_stage({341}, 4800);
    stage_overlay_test::expect_states_reached(reached, {{341, {1, 2, 3, 10}}});
}

// The hopper is seldom hit in mid-hop by the level shots, so it takes the longer run to be
// knocked away.
TEST_F(Section04PlayedStageTest, PlaysTheHopperUntilItIsKnockedAway) {
    const stage_overlay_test::StatesReached reached = run_played_stage({266}, 9600);
    stage_overlay_test::expect_states_reached(reached, {{266, {1, 2, 10}}});
}

// The throwers met with the party's other weapon, the spinning shot, whose contact knocks them
// away whatever hit points they have left.
TEST_F(Section04PlayedStageTest, TheSpinningShotKnocksTheThrowersAway) {
    played_weapon = stage_overlay_test::played_world::kSpinningShotItem;
    const stage_overlay_test::StatesReached reached = run_played_stage({297, 298}, 2400);
    stage_overlay_test::expect_states_reached(reached, {{297, {1, 2, 3, 11}}, {298, {1, 2, 3, 11}}, {299, {1, 10}}});
}

}  // namespace section04_stage_run_test
