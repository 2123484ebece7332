// Section 5 as the world brings it in: loaded into slot B from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by.
#include "../stage_overlays/stage_run.h"
#include "../section00/trig_constants.h"
#include "../stage_overlays/item_use_road.h"
#include "../stage_overlays/stage_run_world.h"
#include "game/section03/item_use.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_update.h"
#include "game/section03/player_records.h"
#include "game/section05/addresses.h"
#include "game/section05/fliers.h"
#include "game/section05/hanging_chain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

namespace section05_stage_run_test {

using namespace game::section05;

const std::vector<std::int16_t> kSpawned{264, 265, 272, 316, 317, 374, 375, 376};

// The world module's three item lists that a kind-316 flier brings one of, as its data holds them:
// each creates a pickup of its own kind, whose descriptor names the world module's routines.
void plant_the_carried_items(const GuestMemory& mem, std::uint16_t model_item) {
    constexpr std::int16_t kItemKinds[] = {111, 112, 114};
    for (std::uint32_t n = 0; n < std::size(kCarriedItemLists); ++n) {
        const std::uint16_t values[] = {
            0xFFF0, static_cast<std::uint16_t>(kItemKinds[n]), 0xFFF1, 1, model_item, 0xFFF5, 0xFFFF};
        for (std::uint32_t i = 0; i < std::size(values); ++i) {
            mem.set_u16(kCarriedItemLists[n] + 2 * i, values[i]);
        }
        for (const game::ObjectKindRoutines& routines : velm_section03_definition().object_kinds) {
            if (routines.kind == kItemKinds[n]) {
                const game::section03::velm_object_kind kind{mem, game::section03::object_kind_address(routines.kind)};
                kind.spawn_routine = routines.spawn;
                kind.per_frame_routine = routines.per_frame;
                kind.contact_routine = routines.contact;
            }
        }
    }
}

class Section05StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section05StageRunTest()
        : stage_overlay_test::StageRunTest(velm_section05_definition(),
                                           {.lists = {{kKind264List, 264},
                                                      {kKind265List, 265},
                                                      {kKind272List, 272},
                                                      {kChainSegmentList, 273},
                                                      {kKind316List, 316},
                                                      {kKind317List, 317},
                                                      {kKind374List, 374},
                                                      {kKind375List, 375},
                                                      {kKind376List, 376}},
                                            .sprite_scripts = {kKind272Script, kFlierBlinkScript, kCirclerBlinkScript},
                                            .jump_tables = {},
                                            .slot = stage_overlay_test::kStageSlotB}) {}

    // The world a kind-316 flier wakes in, tick `t` of a run: the first one is shot down (state 10)
    // by the run's first hit at tick 50; the player then walks out of range, so that the spawner
    // releases it, and back, and uses item 49 by the fresh one: the world's item use wakes it
    // (state 100), and it climbs to 700 above its home and brings its item (state 101) before the
    // next hit at tick 244.
    void wake_a_flier(int t) {
        constexpr int kWalkAway = 60;
        constexpr int kWalkBack = 100;
        constexpr int kUseItem = 110;
        constexpr std::uint32_t kWakeItem = 49;
        if (t == 0) {
            constexpr std::uint32_t kPlayerWork = 0x80600000;
            stage_overlay_test::prepare_item_uses(rdram, &ctx, mem.u32(game::section03::kPlayerObject), kPlayerWork);
            section00_test::plant_trig_constants(mem);
            stage_overlay_test::let_objects_move(mem);
            stage_overlay_test::let_objects_grow_and_shrink(mem);
            plant_the_carried_items(mem, kModelItem);
        }
        mem.set_f32(game::section03::kViewPointX, t >= kWalkAway && t < kWalkBack ? 30000.0f : 150.0f);
        if (t == kUseItem) {
            ASSERT_TRUE(stage_overlay_test::use_item(rdram, &ctx, kWakeItem)) << "no kind-316 flier near the player";
        }
        stage_overlay_test::run_item_use(rdram, &ctx);
    }
};

TEST_F(Section05StageRunTest, LoadsIntoSlotBSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kKind376List + 2), 376u) << "the overlay's data came with it";
    EXPECT_GT(runs_of(273), 0u) << "the chain's segments";
}

TEST_F(Section05StageRunTest, EachStoreRowNamesTheFieldItsOwnRoutineStoresTo) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(run_store_row_road(kSpawned, 1200)), 0u);
}

// Every store the run meets has a native term, the flier's delivery included (wake_a_flier).
TEST_F(Section05StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreTheRunMeets) {
    const stage_overlay_test::UnreviewedStores found =
        run_unreviewed_store_road(kSpawned, 1200, [this](int t) { wake_a_flier(t); });
    EXPECT_GT(found.stores, 0u);
    for (const stage_overlay_test::KindSite& store : found.unreviewed) {
        ADD_FAILURE() << "kind " << store.first << std::hex << " site 0x" << store.second;
    }
}

// Every state the kinds' routines name, reached through the world alone (wake_a_flier).
TEST_F(Section05StageRunTest, EveryStateOfEverySpawnedKindIsReached) {
    const stage_overlay_test::StatesReached reached =
        run_state_road(kSpawned, 1200, [this](int t) { wake_a_flier(t); });
    stage_overlay_test::expect_states_reached(reached, {{264, {1, 2, 10}},
                                                        {265, {1, 2, 10}},
                                                        {272, {1, 2, 10}},
                                                        {273, {1, 10}},
                                                        {316, {1, 10, 100, 101}},
                                                        {317, {1, 10}},
                                                        {374, {1}},
                                                        {375, {1}},
                                                        {376, {1}}});
}

}  // namespace section05_stage_run_test
