// Section 5 as the world brings it in: loaded into slot B from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by;
// and the stage played on the real object library with the scripted player.
#include "../stage_overlays/stage_run.h"
#include "../section00/trig_constants.h"
#include "../stage_overlays/item_use_road.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "../stage_overlays/stage_run_world.h"
#include "game/section03/item_use.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_update.h"
#include "game/section03/player_records.h"
#include "game/section05/addresses.h"
#include "game/section05/fliers.h"
#include "game/section05/hanging_chain.h"
#include "game/section05/hook_sites.h"
#include "game/section05/walkers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace section05_stage_run_test {

using namespace game::section05;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

const std::vector<std::int16_t> kSpawned{264, 265, 272, 316, 317, 374, 375, 376};
// The played stage: of its two fliers of kind 316 one is woken and the other shot down.
const std::vector<std::int16_t> kPlayedSpawned{264, 265, 272, 316, 316, 317, 374, 375, 376};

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

// The lists name the animation slots each kind sets, as far as the list's room in the data allows.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kKind264List, 264, 2},
                      {kKind265List, 265, 6},
                      {kKind272List, 272, 1},
                      {kChainSegmentList, 273, 1},
                      {kKind316List, 316, 5},
                      {kKind317List, 317, 1},
                      {kKind374List, 374, 1},
                      {kKind375List, 375, 1},
                      {kKind376List, 376, 1}},
            .sprite_scripts = {kKind272Script, kFlierBlinkScript, kCirclerBlinkScript},
            .jump_tables = {},
            .slot = stage_overlay_test::kStageSlotB};
}

class Section05StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section05StageRunTest() : stage_overlay_test::StageRunTest(velm_section05_definition(), overlay_data()) {}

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

// The doubles of the played run: arc and swing scales of a degree each, a roll scale of 1, a
// return that grows by a tenth a tick, even segment spacing, a chase that speeds up by half a unit
// a tick, the flier's pitch easing by a tenth and its shrinking by 0.02 down to 0.1.
stage_overlay_test::OverlayData played_overlay_data() {
    stage_overlay_test::OverlayData data = overlay_data();
    constexpr double kDegree = std::numbers::pi / 180.0;
    data.doubles = {{kChainDropScale, kDegree, factor},
                    {kChainBounceScale, kDegree, factor},
                    {kChainSettleScale, kDegree, factor},
                    {kChainSwingScale, kDegree, factor},
                    {kChainRollScale, 1.0, factor},
                    {kChainAngleScale, kDegree, factor},
                    {kChainReturnGrowth, 1.1, factor},
                    {kChainSpacingK1, 1.0, factor},
                    {kChainSpacingK2, 1.0, factor},
                    {kChaseAcceleration, 0.5},
                    {kFlierPitchEasing, 0.1, factor},
                    {kFlierShrinkStep, 0.02},
                    {kFlierGoneScale, 0.1}};
    return data;
}

// A kind-316 flier that the culler takes: the view point leaves it once it is in the state a case
// names, and it shrinks out and is released by the spawner's cull. Woken by item 49, it has stopped
// the world, which runs again when it goes; idle, it leaves the world as it found it, running or
// held still by a heal (item 1) begun before it was made.
struct CulledFlier {
    const char* name;
    std::int32_t taken_in;
    bool made_in_a_stopped_world;
    std::vector<std::uint32_t> its_stops_and_starts;
    bool world_stopped_after;
};

void PrintTo(const CulledFlier& c, std::ostream* os) { *os << c.name; }

class Section05CulledFlierTest : public Section05StageRunTest, public ::testing::WithParamInterface<CulledFlier> {
protected:
    static constexpr float kNearView = 150.0f;
    static constexpr float kFarView = 30000.0f;

    void SetUp() override {
        install_cartridge({316});
        load_area();
        constexpr std::uint32_t kPlayerWork = 0x80600000;
        stage_overlay_test::prepare_item_uses(rdram, &ctx, mem.u32(game::section03::kPlayerObject), kPlayerWork);
        section00_test::plant_trig_constants(mem);
        stage_overlay_test::let_objects_move(mem);
        stage_overlay_test::let_objects_grow_and_shrink(mem);
        plant_the_carried_items(mem, kModelItem);
        count_world_stops_and_starts();
    }
    void tick_world(float view_x) {
        mem.set_f32(game::section03::kViewPointX, view_x);
        stage_overlay_test::run_item_use(rdram, &ctx);
        tick();
    }
};

TEST_P(Section05CulledFlierTest, LetsTheWorldRunWhenItGoesOnlyIfItStoppedIt) {
    constexpr std::uint32_t kWakeItem = 49;
    const CulledFlier& c = GetParam();
    if (c.made_in_a_stopped_world) {
        ASSERT_TRUE(stage_overlay_test::begin_a_long_heal(rdram, &ctx));
        tick_world(kFarView);
        ASSERT_TRUE(world_stopped());
        ASSERT_EQ(live_record_of(316), 0u);
    }
    tick_world(kNearView);
    ASSERT_NE(live_record_of(316), 0u);
    if (c.taken_in != kFlierIdle) {
        ASSERT_TRUE(stage_overlay_test::use_item(rdram, &ctx, kWakeItem)) << "no kind-316 flier near the player";
    }
    const auto taken = [&] {
        const game::section00::velm_object_record flier{mem, live_record_of(316)};
        return flier.state == c.taken_in && game::section03::velm_object_work{mem, flier.work}.grow_mode == 0;
    };
    for (int t = 0; t < 600 && !taken(); ++t) {
        tick_world(kNearView);
    }
    ASSERT_TRUE(taken()) << "never in state " << c.taken_in << " at full size";
    tick_until_culled(316, [&] { tick_world(kFarView); });
    EXPECT_EQ(world_stops_and_starts(), c.its_stops_and_starts);
    EXPECT_EQ(world_stopped(), c.world_stopped_after);
}

INSTANTIATE_TEST_SUITE_P(TakenByTheCuller, Section05CulledFlierTest,
                         ::testing::Values(CulledFlier{"WokenAndFlyingUp", kFlierRise, false, {0, 1}, false},
                                           CulledFlier{"WokenAndBringingItsItem", kFlierDeliver, false, {0, 1}, false},
                                           CulledFlier{"IdleInARunningWorld", kFlierIdle, false, {}, false},
                                           CulledFlier{"IdleInAWorldAHealHolds", kFlierIdle, true, {}, true}),
                         [](const ::testing::TestParamInfo<CulledFlier>& info) {
                             return std::string{info.param.name};
                         });

class Section05PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section05PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section05_definition(), played_overlay_data(), World::Played) {}
};

TEST_F(Section05StageRunTest, LoadsIntoSlotBSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kKind376List + 2), 376u) << "the overlay's data came with it";
    EXPECT_GT(runs_of(273), 0u) << "the chain's segments";
}

TEST(Section05Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section05_definition());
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

// The player carries item 49, whose use near kind 316 wakes it; of the two fliers of kind 316 one
// is woken and the other shot down.
TEST_F(Section05PlayedStageTest, PlaysOnTheRealObjectLibraryAndReachesEveryState) {
    const stage_overlay_test::StatesReached reached = run_played_stage(kPlayedSpawned, 4800, {{.item = 49}});
    stage_overlay_test::expect_states_reached(reached, {{264, {1, 2, 10}},
                                                        {265, {1, 2, 10}},
                                                        {272, {1, 2, 10}},
                                                        {273, {1, 10}},
                                                        {316, {1, 100, 101, 10}},
                                                        {317, {1, 10}},
                                                        {374, {1}},
                                                        {375, {1}},
                                                        {376, {1}}});
}

// Every store row of the section met on the played stage, whose player leads the kinds where the
// thin world never does (the flier's rise and delivery, the chase's braking), and each lands where
// it says.
TEST_F(Section05PlayedStageTest, EveryStoreRowIsMetAndLandsWhereItSays) {
    const stage_overlay_test::StoreRowRoad road = run_played_store_row_road(kPlayedSpawned, 4800, {{.item = 49}});
    stage_overlay_test::expect_rows_met_to_land(road);
    stage_overlay_test::expect_rows_never_met(road, {});
}

// Every equation-hook site of the section met on the played stage, each with its native term.
TEST_F(Section05PlayedStageTest, TheNativeEnemyLayerHasATermAtEverySite) {
    const std::vector<std::uint32_t> sites{VELM_SECTION05_HOOK_SITES(VELM_HOOK_SITE_KEY)};
    stage_overlay_test::expect_a_term_at_every_site(
        run_played_unreviewed_store_road(kPlayedSpawned, 4800, {{.item = 49}}), sites, {});
}

// The recorded floats whose start is left open on this stage (their value at u = 1 holds on every
// tick). Kind 272's waves (the drop's arcs 0x8022E9E4, 0x8022EA80 and 0x8022EB1C, the swing's angle
// 0x8022EB84 and the roll made of it, wrapped at 0x8022EE14, the swing's z 0x8022ED78 and height
// 0x8022EDC4, the return's sums 0x8022EEC0 and 0x8022EEF0) start one step back along their work
// counter, evaluated in double precision: where the game's single-precision sine rounds otherwise
// that misses by a few units in the last place, and on the tick an arc or the swing begins, or the
// swing's amplitude grows, it is not what the previous tick stored at all. The swarm's height
// (kinds 374-376, 0x802306C8) starts from the first hover its spawn tick sets up, not from the
// spawn height.
const std::set<stage_overlay_test::RecordedSite> kStartsLeftOpen{
    {272, 0x8022E9E4}, {272, 0x8022EA80}, {272, 0x8022EB1C}, {272, 0x8022EB84}, {272, 0x8022EE14}, {272, 0x8022ED78},
    {272, 0x8022EDC4}, {272, 0x8022EEC0}, {272, 0x8022EEF0}, {374, 0x802306C8}, {375, 0x802306C8}, {376, 0x802306C8}};

// The kinds the played stage moves between ticks: all it spawns and those they bring.
const std::set<std::int16_t> kMoved{264, 265, 272, 273, 316, 317, 374, 375, 376};

// Every enemy of the played stage recorded by the native enemy layer on each of 600 ticks, each
// recorded float on the tick's values at u = 0 and u = 1; and presented at 144 Hz between the
// ticks, every recorded enemy's x, y, z and yaw on the way from one tick's value to the next
// (presented_frames.h). The item's message holds the world still; the walker (kind 264), held
// when its turn comes in tick 483 and set running later in that tick, waits for the next.
TEST_F(Section05PlayedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, kPlayedSpawned, 600, {{.item = 49}});
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
    frames.expect_paths_hold(kStartsLeftOpen, kMoved, kMoved);
}

}  // namespace section05_stage_run_test
