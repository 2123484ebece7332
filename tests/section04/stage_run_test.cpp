// Section 4 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by.
#include "../stage_overlays/stage_run.h"
#include "game/section04/addresses.h"
#include "game/section04/hoppers.h"
#include "game/section04/hover_thrower.h"
#include "game/section04/projectiles.h"
#include "game/section04/throwers.h"
#include "game/section04/walking_shooters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

namespace section04_stage_run_test {

using namespace game::section04;

class Section04StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section04StageRunTest()
        : stage_overlay_test::StageRunTest(
              velm_section04_definition(),
              {.lists = {{kKind341List, 341},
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
                               {kWandererStateJumps, 10}}}) {}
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

}  // namespace section04_stage_run_test
