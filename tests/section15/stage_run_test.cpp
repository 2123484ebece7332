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

namespace section15_stage_run_test {

using namespace game::section15;

class Section15StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section15StageRunTest()
        : stage_overlay_test::StageRunTest(
              velm_section15_definition(),
              {.lists = {{kKind330List, 330},
                         {kKind331List, 331},
                         {kKind332List, 332},
                         {kKind332RiderList, 333},
                         {kKind334List, 334},
                         {kKind334TrailList, 335},
                         {kKind336List, 336},
                         {kKind337List, 337},
                         {kKind337ChildList, 338},
                         {kKind339List, 339},
                         {kKind339TrailList, 340}},
               .sprite_scripts = {kKind330WanderScript, kKind330ChaseScript, kKind331PatrolScript, kKind331WeaveScript,
                                  kKind338Script, kKind339WeaveScript, kKind339RestScript},
               .jump_tables = {}}) {}
};

TEST_F(Section15StageRunTest, LoadsIntoSlotASpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage({330, 331, 332, 334, 336, 337, 339});
    EXPECT_EQ(mem.u16(kKind339List + 2), 339u) << "the overlay's data came with it";
    EXPECT_GT(runs_of(335), 0u) << "334 leaves its trail";
    EXPECT_GT(runs_of(340), 0u) << "339 leaves its trail";
}

TEST_F(Section15StageRunTest, EachStoreRowNamesTheFieldItsOwnRoutineStoresTo) {
    EXPECT_GT(
        stage_overlay_test::expect_rows_met_to_land(run_store_row_road({330, 331, 332, 334, 336, 337, 339}, 1200)), 0u);
}

TEST_F(Section15StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found =
        run_unreviewed_store_road({330, 331, 332, 334, 336, 337, 339}, 1200);
    EXPECT_GT(found.stores, 0u);
    for (const stage_overlay_test::KindSite& store : found.unreviewed) {
        ADD_FAILURE() << "kind " << store.first << " at 0x" << std::hex << store.second << " has no term";
    }
}

}  // namespace section15_stage_run_test
