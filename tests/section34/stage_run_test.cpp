// Section 34 as the world brings it in: loaded into slot A from a synthetic
// cartridge by the spawner's set-up, its creature spawned from the area's list with both
// companions, and 600 ticks on the real object library with the player close by.
#include "../stage_overlays/stage_run.h"
#include "game/section03/object_pool.h"
#include "game/section34/addresses.h"
#include "game/section34/cast.h"
#include "game/section34/companions.h"
#include "game/section34/creature.h"
#include "game/section34/subordinates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace section34_stage_run_test {

using namespace game::section34;

// Which kinds the lists create is cartridge data: here the creature's, its companions' and the
// diver's own, puffs for the trails and the smoke, debris for what the charge throws, the bursts
// of the creature's and the companions' ends and the one-shot object below the creature.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kCreatureList, 410, 2},
                      {kCompanion0List, 411, 1},
                      {kCompanion1List, 412, 1},
                      // The trail's list ends 16 bytes on, where the diver trail's begins: an
                      // animation entry would run it into that list and make each trail two objects.
                      {kTrailList, 416},
                      {kBelowList, 413, 1},
                      {kDebrisList, 418, 1},
                      {kDiverList, 414, 2},
                      {kDiverTrailList, 416, 1},
                      {kBurstList, 427, 1}},
            .sprite_scripts = {kCreatureScripts, kCreatureScripts + 12, kCreatureScripts + 24, kCreatureScripts + 36,
                               kCompanion0Scripts, kCompanion1Scripts},
            .jump_tables = {{kFrameStateTable, 100},
                            {kCornerStepTable, 5},
                            {kRiseStepTable, 8},
                            {kFinalStepTable, 8},
                            {kPursuitStepTable, 8},
                            {kWeaveStepTable, 9}},
            .doubles = {{kStrideAcceleration, 0.75},
                        {kChargeTurnFactor, 0.05},
                        {kSegmentScale, 0.1},
                        {kPuffShrink, 0.1},
                        {kPuffGrowth, 0.05}}};
}

class Section34StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    explicit Section34StageRunTest(World world = World::Thin)
        : stage_overlay_test::StageRunTest(velm_section34_definition(), overlay_data(), world) {}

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

TEST_F(Section34StageRunTest, LoadsIntoSlotASpawnsTheCreatureWithItsCompanionsAndRuns600Ticks) {
    run_stage({410});
    // The player close by at a stride's end: the creature launches, keeping child 5 below it.
    const std::vector<std::uint32_t> creature = records_of(410);
    ASSERT_EQ(creature.size(), 1u);
    const game::section00::velm_object_record c{mem, creature[0]};
    EXPECT_EQ(c.state, 4);
    EXPECT_GT(runs_of(411), 0u);
    EXPECT_GT(runs_of(412), 0u);
    for (const auto& [kind, depth] : {std::pair<std::int16_t, float>{411, 73.0f}, {412, 158.0f}}) {
        const std::vector<std::uint32_t> companion = records_of(kind);
        ASSERT_EQ(companion.size(), 1u) << kind;
        const game::section00::velm_object_record r{mem, companion[0]};
        EXPECT_EQ(r.x, c.x) << kind;
        EXPECT_EQ(r.y, c.y - depth) << kind;
        EXPECT_EQ(r.state, 1) << kind;
    }
    EXPECT_GT(runs_of(413), 0u) << "the object below";
}

class Section34PlayedStageTest : public Section34StageRunTest {
protected:
    Section34PlayedStageTest() : Section34StageRunTest(World::Played) {}
};

// The scripted player's shots bring the companions down and the creature to its early defeat: it
// is destroyed and leaves its final burst.
TEST_F(Section34PlayedStageTest, TheScriptedPlayersShotsEndTheCompanionsAndTheCreature) {
    const stage_overlay_test::StatesReached reached = run_played_stage({410}, 1800, {}, {411, 412, 413, 416, 418, 427});
    EXPECT_TRUE(reached.at(410).contains(11)) << "the defeat";
    EXPECT_TRUE(reached.at(411).contains(10));
    EXPECT_TRUE(reached.at(412).contains(10));
    EXPECT_TRUE(records_of(410).empty());
    EXPECT_GT(runs_of(427), 0u) << "the bursts";
    EXPECT_GT(runs_of(416), 0u) << "the smoke";
}

// Every enemy of the played stage recorded by the native enemy layer on each of its 1800 ticks,
// each recorded float on the tick's values at u = 0 and u = 1.
TEST_F(Section34PlayedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    run_recorded_played_stage(check, {410}, 1800, {}, {411, 412, 413, 416, 418, 427});
    stage_overlay_test::expect_recorded_ticks_hold(check);
}

TEST_F(Section34PlayedStageTest, EveryStoreRowItMeetsLandsWhereItSays) {
    const stage_overlay_test::StoreRowRoad road =
        run_played_store_row_road({410}, 1800, {}, {411, 412, 413, 416, 418, 427});
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(road), 0u);
}

}  // namespace section34_stage_run_test
