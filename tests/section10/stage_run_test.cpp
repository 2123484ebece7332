// Section 10 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by.
#include "../stage_overlays/stage_run.h"
#include "game/section10/cave_shots.h"
#include "game/section10/charging_shooter.h"
#include "game/section10/sliding_shooter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace section10_stage_run_test {

using namespace game::section10;

class Section10StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section10StageRunTest()
        : stage_overlay_test::StageRunTest(
              velm_section10_definition(),
              {.lists = {{kKind312List, 312}, {kKind312ChildList, 313}, {kKind314List, 314}, {kShotList, 315}},
               .sprite_scripts = {kKind312WaitScript, kKind312MoveScript, kKind314WaitScript, kKind314MoveScript},
               .jump_tables = {{kKind312AttackJumps, 5}, {kKind314AttackJumps, 5}}}) {}
};

TEST_F(Section10StageRunTest, LoadsIntoSlotASpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage({312, 314});
    EXPECT_EQ(mem.u16(kKind314List + 2), 314u) << "the overlay's data came with it";
    EXPECT_EQ(runs_of(313), 600u) << "312 carries its child from its spawn";
}

TEST_F(Section10StageRunTest, EachStoreRowNamesTheFieldItsOwnRoutineStoresTo) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(run_store_row_road({312, 314}, 1200)), 0u);
}

TEST_F(Section10StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road({312, 314}, 1200);
    EXPECT_GT(found.stores, 0u);
    for (const stage_overlay_test::KindSite& store : found.unreviewed) {
        ADD_FAILURE() << "kind " << store.first << " at 0x" << std::hex << store.second << " has no term";
    }
}

}  // namespace section10_stage_run_test
