// Section 5 as the world brings it in: loaded into slot B from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by.
#include "../stage_overlays/stage_run.h"
#include "../section03/player_steps_stage.h"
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

// The console's sine as its math library's data holds it (a Taylor series after a reduction by
// pi split in two) and the world module's degrees-to-radians factor of a pitch, so that the
// library's vertical velocity from a pitch lifts a flier.
void plant_the_pitch_sine(const GuestMemory& mem) {
    namespace s0 = game::section00;
    constexpr double kPi = 3.14159265358979323846;
    const double series[] = {-1.0 / 6.0, 1.0 / 120.0, -1.0 / 5040.0, 1.0 / 362880.0};
    const std::uint32_t at[] = {s0::kSineConstants.c1, s0::kSineConstants.c2, s0::kSineConstants.c3,
                                s0::kSineConstants.c4};
    for (std::uint32_t i = 0; i < 4; ++i) {
        mem.set_f64(at[i], series[i]);
    }
    const double pi_high = static_cast<float>(kPi);
    mem.set_f64(s0::kSineConstants.reciprocal_pi, 1.0 / kPi);
    mem.set_f64(s0::kSineConstants.pi_high, pi_high);
    mem.set_f64(s0::kSineConstants.pi_low, kPi - pi_high);
    mem.set_f64(s0::kSineRoundUp, 0.5);
    mem.set_f64(s0::kSineRoundDown, 0.5);
    mem.set_f64(game::section03::kPitchVelocityRadians, kPi / 180.0);
}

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

// The player as the world's freeze and resume find it: its parameter record and a work block, at
// rest in its free state.
void plant_the_player(const GuestMemory& mem) {
    constexpr std::uint32_t kPlayerWork = 0x80600000;
    mem.set_u32(game::section03::kPlayerParameters, game::section03::kPlayerParamsRecord);
    const std::uint32_t player = mem.u32(game::section03::kPlayerObject);
    game::section00::velm_object_record{mem, player}.work = kPlayerWork;
    section03_test::PlayerStepsStage::plant_player_at_rest(mem, player, kPlayerWork);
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
            call(velm_item_use_reset);
            plant_the_player(mem);
            plant_the_pitch_sine(mem);
            mem.set_f64(game::section03::kGrowStep, 0.125);
            plant_the_carried_items(mem, kModelItem);
        }
        mem.set_f32(game::section03::kViewPointX, t >= kWalkAway && t < kWalkBack ? 30000.0f : 150.0f);
        if (t == kUseItem) {
            ASSERT_NE(call(velm_s3_801D4978, {kWakeItem}).v0(), 0u) << "no kind-316 flier near the player";
            call(velm_item_use_begin, {kWakeItem});
        }
        call(velm_s3_801D4E30);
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
