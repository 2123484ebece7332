// Section 38 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, its creature spawned from the area's list with both companions, summoning its
// four satellites, and 600 ticks on the real object library with the player close by.
#include "../stage_overlays/stage_run.h"
#include "game/section03/object_pool.h"
#include "game/section38/addresses.h"
#include "game/section38/cast.h"
#include "game/section38/companions.h"
#include "game/section38/creature.h"
#include "game/section38/satellites.h"
#include "game/section38/subordinates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace section38_stage_run_test {

using namespace game::section38;

// Which kinds the lists create is cartridge data: here the creature's, its companions', the
// satellites' and the diver's own, puffs for the trails and the smoke, debris for what the charge
// throws, the bursts of the creature's and the companions' ends and the one-shot object below the
// creature.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kCreatureList, 454, 2},
                      {kCompanion0List, 455, 1},
                      {kCompanion1List, 456, 1},
                      {kSatelliteList, 467, 1},
                      // The trail's list ends 16 bytes on, where the diver trail's begins: an
                      // animation entry would run it into that list and make each trail two objects.
                      {kTrailList, 460},
                      {kBelowList, 457, 1},
                      {kDebrisList, 462, 1},
                      {kDiverList, 458, 2},
                      {kDiverTrailList, 460, 1},
                      {kBurstList, 471, 1}},
            .sprite_scripts = {kCreatureScripts, kCreatureScripts + 12, kCreatureScripts + 24, kCreatureScripts + 36,
                               kCompanion0Scripts, kCompanion1Scripts},
            .jump_tables = {{kFrameStateTable, 100},
                            {kCornerStepTable, 5},
                            {kRiseStepTable, 7},
                            {kSatelliteStateTable, 10},
                            {kFinalStepTable, 8},
                            {kPursuitStepTable, 8},
                            {kWeaveStepTable, 9}},
            .doubles = {{kStrideAcceleration, 0.75},
                        {kChargeTurnFactor, 0.05},
                        {kSegmentScale, 0.1},
                        {kSummonFactor, 0.2},
                        {kPuffShrink, 0.1},
                        {kPuffGrowth, 0.05},
                        {kCircleAngleFactor, 0.017453292519943295},
                        {kBobFactor, 0.017453292519943295}}};
}

class Section38StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    explicit Section38StageRunTest(World world = World::Thin)
        : stage_overlay_test::StageRunTest(velm_section38_definition(), overlay_data(), world) {}

    // The live records of `kind`.
    std::vector<std::uint32_t> records_of(std::int16_t kind) const {
        std::vector<std::uint32_t> found;
        for (std::int32_t slot = 30; slot < game::section03::kPoolSlots; ++slot) {
            const game::section00::velm_object_record r{mem, game::section03::object_record_address(slot)};
            if (r.state != 0 && r.work != 0 &&
                game::section03::velm_object_work{mem, static_cast<std::uint32_t>(r.work)}.kind == kind) {
                found.push_back(r.address());
            }
        }
        return found;
    }
};

TEST_F(Section38StageRunTest, LoadsIntoSlotASpawnsTheCreatureWhichSummonsAndRuns600Ticks) {
    run_stage({454});
    // Summoned, then the player close by at a stride's end: the creature launches.
    const std::vector<std::uint32_t> creature = records_of(454);
    ASSERT_EQ(creature.size(), 1u);
    const game::section00::velm_object_record c{mem, creature[0]};
    EXPECT_EQ(c.state, 4);
    EXPECT_GT(runs_of(455), 0u);
    EXPECT_GT(runs_of(456), 0u);
    for (const auto& [kind, depth] : {std::pair<std::int16_t, float>{455, 73.0f}, {456, 158.0f}}) {
        const std::vector<std::uint32_t> companion = records_of(kind);
        ASSERT_EQ(companion.size(), 1u) << kind;
        const game::section00::velm_object_record r{mem, companion[0]};
        EXPECT_EQ(r.x, c.x) << kind;
        EXPECT_EQ(r.y, c.y - depth) << kind;
        EXPECT_EQ(r.state, 1) << kind;
    }
    // The four satellites flew their formation and, woken by the launch, make their strike runs.
    const std::vector<std::uint32_t> satellites = records_of(467);
    ASSERT_EQ(satellites.size(), 4u);
    for (const std::uint32_t s : satellites) {
        const std::int32_t state = game::section00::velm_object_record{mem, s}.state;
        EXPECT_TRUE(state >= 1 && state <= 4) << state;
    }
    EXPECT_GT(runs_of(457), 0u) << "the object below";
}

class Section38PlayedStageTest : public Section38StageRunTest {
protected:
    Section38PlayedStageTest() : Section38StageRunTest(World::Played) {}
};

// The kinds the played stage brings into the world besides the creature.
const std::vector<std::int16_t> kLaterKinds{455, 456, 457, 460, 462, 467, 471};

// The scripted player's shots bring the companions down and the creature to its early defeat: it
// is destroyed and leaves its final burst, while its satellites fly their formation, circle and
// strike until it falls.
TEST_F(Section38PlayedStageTest, TheScriptedPlayersShotsEndTheCompanionsAndTheCreature) {
    const stage_overlay_test::StatesReached reached = run_played_stage({454}, 3600, {}, kLaterKinds);
    EXPECT_TRUE(reached.at(454).contains(11)) << "the defeat";
    EXPECT_TRUE(reached.at(455).contains(10));
    EXPECT_TRUE(reached.at(456).contains(10));
    EXPECT_EQ(reached.at(467), (std::set<std::int32_t>{1, 2, 3, 4, 10}));
    EXPECT_TRUE(records_of(454).empty());
    EXPECT_GT(runs_of(471), 0u) << "the bursts";
    EXPECT_GT(runs_of(460), 0u) << "the smoke";
}

// The recorded floats whose start is left open on this stage (their value at u = 1 holds on every
// tick). The satellites' yaw and pitch toward the player (0x80221A50, 0x80221A5C) are aimed afresh
// from the tick's positions, so at u = 0 they give the aim from where the player stands now, not
// the one the previous tick stored. Their height on the bob (0x802218F8) follows the creature's
// record in double precision, where the game adds the bob to the lowered height in single: at
// u = 0 it misses by a unit in the last place.
const std::set<stage_overlay_test::RecordedSite> kStartsLeftOpen{
    {467, 0x80221A50}, {467, 0x80221A5C}, {467, 0x802218F8}};

// Every enemy of the played stage recorded by the native enemy layer on each of its 3600 ticks,
// each recorded float on the tick's values at u = 0 and u = 1.
TEST_F(Section38PlayedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    run_recorded_played_stage(check, {454}, 3600, {}, kLaterKinds);
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
}

TEST_F(Section38PlayedStageTest, EveryStoreRowItMeetsLandsWhereItSays) {
    const stage_overlay_test::StoreRowRoad road = run_played_store_row_road({454}, 3600, {}, kLaterKinds);
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(road), 0u);
}

}  // namespace section38_stage_run_test
