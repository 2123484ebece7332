// Section 30 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/players_shot.h"
#include "../stage_overlays/stage_run_world.h"
#include "game/section30/addresses.h"
#include "game/section30/bomber.h"
#include "game/section30/burrower.h"
#include "game/section30/group_leader.h"
#include "game/section30/shared_routines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <numbers>

namespace section30_stage_run_test {

using namespace game::section30;

class Section30StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section30StageRunTest()
        : stage_overlay_test::StageRunTest(
              velm_section30_definition(),
              {.lists = {{kLeaderList, 348},
                         {kPairBaseList, 349},
                         {kFollowerList, 353},
                         {kChargerList, 350},
                         {kBomberList, 351},
                         {kBomberReleaseList, 352},
                         {kBurrowerList, 320}},
               .sprite_scripts = {kPairBaseScripts[0], kPairBaseScripts[1], kChargerScripts, kChargerScripts + 12,
                                  kBomberScripts, kBomberScripts + 12, kBurrowerWalkScript, kBurrowerWaitScript},
               .jump_tables = {}}) {}
};

TEST_F(Section30StageRunTest, LoadsIntoSlotASpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage({348, 350, 351, 320});
    EXPECT_EQ(mem.u16(kBurrowerList + 2), 320u) << "the overlay's data came with it";
    EXPECT_GT(runs_of(349), 0u) << "the leader's pair bases";
    EXPECT_GT(runs_of(353), 0u) << "the followers";
}

TEST_F(Section30StageRunTest, EachStoreRowNamesTheFieldItsOwnRoutineStoresTo) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(run_store_row_road({348, 350, 351, 320}, 1200)), 0u);
}

TEST_F(Section30StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road({348, 350, 351, 320}, 1200);
    EXPECT_GT(found.stores, 0u);
    for (const stage_overlay_test::KindSite& store : found.unreviewed) {
        ADD_FAILURE() << "kind " << store.first << " at 0x" << std::hex << store.second << " has no term";
    }
}

// The state road's world. The charger's opening run brakes with the player far off and patrols;
// the player is back at tick 20, so its first patrol stop finds the player within reach and
// charges. The player's shot strikes the group leader's pair base until the leader's hit points
// are gone, and the leader's message routine ends that pair. The kinds aim at the player.
class Section30StateRoadTest : public Section30StageRunTest {
protected:
    static constexpr int kPlayerBack = 20;
    static constexpr int kPairBaseHits[] = {200, 400, 600};

    Section30StateRoadTest() { stage_overlay_test::let_angles_be_measured(mem); }

    void stage(int t) {
        game::section03::player_record(mem).z = t < kPlayerBack ? -1000.0f : 0.0f;
        if (std::find(std::begin(kPairBaseHits), std::end(kPairBaseHits), t) != std::end(kPairBaseHits)) {
            shoot_the_pair_bases();
        }
    }

    void shoot_the_pair_bases() {
        for (std::int32_t slot = game::section03::kFirstWorldObjectSlot; slot < game::section03::kPoolSlots; ++slot) {
            const game::section00::velm_object_record record{mem, game::section03::object_record_address(slot)};
            if (record.state != 0 && record.work != 0 &&
                game::section03::velm_object_work{mem, record.work}.kind == 349) {
                stage_overlay_test::hit_by_players_shot(ram.rdram(), &ctx, record.address());
            }
        }
    }
};

TEST_F(Section30StateRoadTest, EveryStateOfEverySpawnedKindIsReached) {
    const stage_overlay_test::StatesReached reached =
        run_state_road({348, 350, 351, 320}, 1200, [&](int t) { stage(t); });
    stage_overlay_test::expect_states_reached(reached, {{348, {1, 2, 10}},
                                                        {349, {1, 10}},
                                                        {350, {1, 2, 3, 10}},
                                                        {351, {1, 2, 10}},
                                                        {352, {1, 10}},
                                                        {353, {1, 10}},
                                                        {320, {1, 2, 10}}});
}

}  // namespace section30_stage_run_test
