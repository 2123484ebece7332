// Section 7 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by.
#include "../stage_overlays/stage_run.h"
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

#include <gtest/gtest.h>

#include <cstdint>

namespace section07_stage_run_test {

using namespace game::section07;

class Section07StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section07StageRunTest()
        : stage_overlay_test::StageRunTest(velm_section07_definition(),
                                           {.lists = {{kKind359List, 359},
                                                      {kHangingChildList, 361},
                                                      {kKind360List, 360},
                                                      {kKind360RemainsList, 311},
                                                      {kKind362List, 362},
                                                      {kKind362ShotList, 363},
                                                      {kKind387List, 387},
                                                      {kTransformEffectList, 391},
                                                      {kKind388List, 388},
                                                      {kKind389List, 389},
                                                      {kKind390List, 390},
                                                      {kTraders[0].list, kTraders[0].kind},
                                                      {kTraders[1].list, kTraders[1].kind}},
                                            .sprite_scripts = {kSlot2Script,
                                                               kSlot3Script,
                                                               kSlot4Script,
                                                               kSlot2TurnScript,
                                                               kSlot3TurnScript,
                                                               kSlot4TurnScript,
                                                               kKind359Slot5Scripts,
                                                               kKind359Slot5Scripts + 12,
                                                               kKind359Slot5Scripts + 24,
                                                               kKind359Slot5Scripts + 36,
                                                               kKind360WaitScripts[0],
                                                               kKind360WaitScripts[1],
                                                               kKind360WaitScripts[2],
                                                               kKind360WaitScripts[3],
                                                               kKind311Slot2Script,
                                                               kKind311Slot3Script,
                                                               kKind362ChaseScript,
                                                               kKind362WanderScript,
                                                               kKind387IdleScript,
                                                               kKind387VariantScript,
                                                               kKind387TransformScript,
                                                               kKind388Script,
                                                               kKind388AlternateScript,
                                                               kKind388BlinkScript,
                                                               kKind389Script,
                                                               kKind389AlternateScript,
                                                               kKind389BlinkScript,
                                                               kKind390Script,
                                                               kKind390BlinkScript},
                                            .jump_tables = {{kKind359PathJumps, 6}, {kKind390ArrivalJumps, 5}}}) {
        // Both traders' event flags are set.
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
    EXPECT_GT(found.stores, 0u);
    for (const stage_overlay_test::KindSite& store : found.unreviewed) {
        ADD_FAILURE() << "kind " << store.first << " at 0x" << std::hex << store.second << " has no term";
    }
}

}  // namespace section07_stage_run_test
