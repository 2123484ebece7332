// Section 31 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, its translated kinds spawned from the area's list, and 600 ticks with the
// player close by.
#include "../stage_overlays/stage_run.h"
#include "game/section31/addresses.h"
#include "game/section31/biters.h"
#include "game/section31/crouching_charger.h"
#include "game/section31/jumping_glider.h"
#include "game/section31/shared_routines.h"
#include "game/section31/shooting_stand.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace section31_stage_run_test {

using namespace game::section31;

// Every kind of the section.
const std::vector<std::int16_t> kSpawned{269, 270, 271, 277, 278, 280, 281, 282};

class Section31StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section31StageRunTest()
        : stage_overlay_test::StageRunTest(velm_section31_definition(),
                                           {.lists = {{kKind269List, 269},
                                                      {kKind270List, 270},
                                                      {kKind271List, 271},
                                                      {kKind277List, 277},
                                                      {kKind278List, 278},
                                                      {kKind280List, 280},
                                                      {kKind281List, 281},
                                                      {kKind282List, 282},
                                                      {kKind280ShotList, 279}},
                                            .sprite_scripts = {kKind280StandScript, kKind280DefeatScript},
                                            .jump_tables = {{kKind279StateTable, 10},
                                                            {kKind281StateTable, 10},
                                                            {kKind282StateTable, 10},
                                                            {kKind282JumpStepTable, 7}}}) {}
};

TEST_F(Section31StageRunTest, LoadsIntoSlotASpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kKind280List + 2), 280u) << "the overlay's data came with it";
    EXPECT_GT(runs_of(279), 0u) << "the stand's shots, planted as emerging biters";
}

TEST_F(Section31StageRunTest, EachStoreRowNamesTheFieldItsOwnRoutineStoresTo) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(run_store_row_road(kSpawned, 1200)), 0u);
}

TEST_F(Section31StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 1200);
    EXPECT_GT(found.stores, 0u);
    for (const stage_overlay_test::KindSite& store : found.unreviewed) {
        ADD_FAILURE() << "kind " << store.first << " at 0x" << std::hex << store.second << " has no term";
    }
}

}  // namespace section31_stage_run_test
