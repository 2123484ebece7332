// Section 5 as the world brings it in: loaded into slot B from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by;
// and the stage played on the real object library with the scripted player.
#include "../stage_overlays/stage_run.h"
#include "game/section05/addresses.h"
#include "game/section05/fliers.h"
#include "game/section05/hanging_chain.h"
#include "game/section05/walkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <set>

namespace section05_stage_run_test {

using namespace game::section05;

const std::vector<std::int16_t> kSpawned{264, 265, 272, 316, 317, 374, 375, 376};

// The lists name the animation slots each kind sets, as far as the list's room in the data allows.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kKind264List, 264, 2},
                      {kKind265List, 265, 6},
                      {kKind272List, 272, 1},
                      {kChainSegmentList, 273, 1},
                      {kKind316List, 316, 5},
                      {kKind317List, 317, 1},
                      {kKind374List, 374, 1},
                      {kKind375List, 375, 1},
                      {kKind376List, 376, 1}},
            .sprite_scripts = {kKind272Script, kFlierBlinkScript, kCirclerBlinkScript},
            .jump_tables = {},
            .slot = stage_overlay_test::kStageSlotB};
}

class Section05StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section05StageRunTest() : stage_overlay_test::StageRunTest(velm_section05_definition(), overlay_data()) {}
};

// The doubles of the played run: arc and swing scales of a degree each, a roll scale of 1, a
// return that grows by a tenth a tick, even segment spacing, a chase that speeds up by half a unit
// a tick, the flier's pitch easing by a tenth and its shrinking by 0.02 down to 0.1.
stage_overlay_test::OverlayData played_overlay_data() {
    stage_overlay_test::OverlayData data = overlay_data();
    constexpr double kDegree = std::numbers::pi / 180.0;
    data.doubles = {{kChainDropScale, kDegree},  {kChainBounceScale, kDegree}, {kChainSettleScale, kDegree},
                    {kChainSwingScale, kDegree}, {kChainRollScale, 1.0},       {kChainAngleScale, kDegree},
                    {kChainReturnGrowth, 1.1},   {kChainSpacingK1, 1.0},       {kChainSpacingK2, 1.0},
                    {kChaseAcceleration, 0.5},   {kFlierPitchEasing, 0.1},     {kFlierShrinkStep, 0.02},
                    {kFlierGoneScale, 0.1}};
    return data;
}

class Section05PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section05PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section05_definition(), played_overlay_data(), World::Played) {}
};

TEST_F(Section05StageRunTest, LoadsIntoSlotBSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kKind376List + 2), 376u) << "the overlay's data came with it";
    EXPECT_GT(runs_of(273), 0u) << "the chain's segments";
}

TEST_F(Section05StageRunTest, EachStoreRowNamesTheFieldItsOwnRoutineStoresTo) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(run_store_row_road(kSpawned, 1200)), 0u);
}

// The stores the native enemy layer has no term for yet are the chain head's (kind 272) and some
// of kind 316's: the layer leaves those kinds to the game's own motion.
TEST_F(Section05StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreButTheChainsAndTheFliers) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 1200);
    EXPECT_GT(found.stores, 0u);
    std::set<std::int16_t> kinds;
    for (const stage_overlay_test::KindSite& store : found.unreviewed) {
        kinds.insert(store.first);
    }
    const std::set<std::int16_t> left{272, 316};
    EXPECT_TRUE(std::includes(left.begin(), left.end(), kinds.begin(), kinds.end()))
        << "an unreviewed store of another kind";
}

// The player carries item 49, whose use near kind 316 wakes it; of the two fliers of kind 316 one
// is woken and the other shot down.
TEST_F(Section05PlayedStageTest, PlaysOnTheRealObjectLibraryAndReachesEveryState) {
    const stage_overlay_test::StatesReached reached =
        run_played_stage({264, 265, 272, 316, 316, 317, 374, 375, 376}, 4800, {{.item = 49}});
    stage_overlay_test::expect_states_reached(reached, {{264, {1, 2, 10}},
                                                        {265, {1, 2, 10}},
                                                        {272, {1, 2, 10}},
                                                        {273, {1, 10}},
                                                        {316, {1, 100, 101, 10}},
                                                        {317, {1, 10}},
                                                        {374, {1}},
                                                        {375, {1}},
                                                        {376, {1}}});
}

}  // namespace section05_stage_run_test
