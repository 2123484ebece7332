// Section 19 as the world brings it in: loaded into slot C from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by;
// and the stage played on the real object library with the scripted player, whose spinning shots
// set the targets' flags, which set the shuttle going, and who shoots the creatures down.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "game/section19/addresses.h"
#include "game/section19/creatures.h"
#include "game/section19/flag_objects.h"
#include "game/section19/hook_sites.h"
#include "game/section19/kind_table.h"
#include "game/section19/shared_routines.h"
#include "game/section19/shuttle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace section19_stage_run_test {

using namespace game::section19;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

// Two targets, one of each variant, and one of every other kind; the creatures need flag 123.
const std::vector<std::int16_t> kSpawned{505, 505, 506, 507, 565, 566, 66, 67};
// The played runs take them in two halves, to keep each run short: the targets with what their
// flags set going, and the creatures with the turning and bobbing objects.
const std::vector<std::int16_t> kFlagObjects{505, 505, 506, 507};
const std::vector<std::int16_t> kCreaturesAndOthers{565, 566, 66, 67};
const stage_overlay_test::StatesReached kEveryState{
    {505, {1}}, {506, {1}}, {507, {1, 2}}, {565, {1}}, {566, {1}}, {66, {1, 2, 3, 4, 10}}, {67, {1, 10}}};

// The lists name the animation slots the creatures set (four for kind 66, two for kind 67) and
// one each for the target; kind 66's state table has its ten entries.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kTargetList, 505, 1},
                      {kHiddenObjectList, 506},
                      {kShuttleList, 507},
                      {kTurningObjectList, 565},
                      {kBobbingObjectList, 566},
                      {kGuardList, 66, 4},
                      {kWatcherList, 67, 2}},
            .sprite_scripts = {kGuardScripts[0], kGuardScripts[1], kWatcherScripts[0], kWatcherScripts[1]},
            .jump_tables = {{kGuardStateTable, kGuardStateEntries}},
            .slot = stage_overlay_test::kStageSlotC};
}

// The doubles of the played run: the shuttle reaches a target within 15 units, and a creature's
// part shrinks by a tenth a tick while its body stretches by a quarter.
stage_overlay_test::OverlayData played_overlay_data() {
    stage_overlay_test::OverlayData data = overlay_data();
    data.doubles = {{kShuttleArrival, 15.0},
                    {kGuardShrinkStep, 0.1},
                    {kGuardStretchStep, 0.25, factor},
                    {kWatcherShrinkStep, 0.1},
                    {kWatcherStretchStep, 0.25, factor}};
    return data;
}

class Section19World : public stage_overlay_test::StageRunTest {
protected:
    Section19World(stage_overlay_test::OverlayData data, World world)
        : stage_overlay_test::StageRunTest(velm_section19_definition(), std::move(data), world) {
        call(velm_event_flag_set, {kCreaturesFlag});
        spawn_values[0].extra = 1;
        spawn_values[1].extra = 2;
        spawn_values[4].parameters = {7, 0, 0};
    }
};

class Section19StageRunTest : public Section19World {
protected:
    Section19StageRunTest() : Section19World(overlay_data(), World::Thin) {}
};

class Section19PlayedStageTest : public Section19World {
protected:
    Section19PlayedStageTest() : Section19World(played_overlay_data(), World::Played) {
        played_weapon = stage_overlay_test::played_world::kSpinningShotItem;
    }
};

TEST_F(Section19StageRunTest, LoadsIntoSlotCSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kWatcherList + 2), 67u) << "the overlay's data came with it";
}

TEST_F(Section19StageRunTest, EveryAddressOfTheKindTableResolvesToItsRoutineOnceLoaded) {
    struct Expected {
        std::int16_t kind;
        guest_func spawn;
        guest_func behaviour;
        guest_func contact;
    };
    const Expected expected[] = {
        {66, velm_s19_8023DF8C, velm_s19_penguin_8023E7D0, velm_enemy_contact_standard},
        {67, velm_s19_8023E8B0, velm_s19_8023EC14, velm_enemy_contact_standard},
        {505, velm_s19_8023D6D0, velm_s19_8023D840, velm_s19_8023D7B0},
        {506, velm_s19_8023D848, velm_s19_8023D8E4, velm_do_nothing},
        {507, velm_s19_8023D94C, velm_s19_8023DCD8, velm_do_nothing},
        {565, velm_s19_8023DD2C, velm_s19_8023DDF4, velm_do_nothing},
        {566, velm_s19_8023DE3C, velm_s19_8023DEC4, velm_do_nothing},
    };
    install_cartridge({505});
    remove_overlay_functions();
    EXPECT_EQ(runtime::g_function_map.find(fn::velm_s19_8023DCD8), nullptr);
    load_area();
    const auto& kinds = velm_section19_definition().object_kinds;
    ASSERT_EQ(kinds.size(), std::size(expected));
    for (const Expected& e : expected) {
        const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                       [&](const game::ObjectKindRoutines& r) { return r.kind == e.kind; });
        ASSERT_NE(kind, kinds.end()) << e.kind;
        EXPECT_EQ(runtime::g_function_map.find(kind->spawn), e.spawn) << e.kind;
        EXPECT_EQ(runtime::g_function_map.find(kind->per_frame), e.behaviour) << e.kind;
        EXPECT_EQ(runtime::g_function_map.find(kind->contact), e.contact) << e.kind;
    }
}

TEST(Section19Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section19_definition());
}

// The thin world's stages: the targets' flags set as their shots would, the player 300 units
// from the guard so that it charges, and beside the shuttle for its ride; then every kind's defeat
// in the last quarter. The thin world has no floor for the guard to stand on near the player's
// height, nor animations that end, so it never brakes nor walks home: the played stage takes it
// there.
TEST_F(Section19StageRunTest, EveryStateOfEverySpawnedKindIsReached) {
    const PlayerStop stops[] = {{0, 3000.0f, 3000.0f}, {40, 600.0f, 500.0f}, {150, 300.0f, 200.0f}};
    const stage_overlay_test::StatesReached reached = run_state_road(kSpawned, 400, [&](int t) {
        if (t == 5) {
            call(velm_event_flag_set, {kFirstTargetFlag});
            call(velm_event_flag_set, {kSecondTargetFlag});
        }
        walk_and_shoot(t, stops, {});
    });
    stage_overlay_test::StatesReached thin = kEveryState;
    thin[66] = {1, 2, 10};
    stage_overlay_test::expect_states_reached(reached, thin);
}

TEST_F(Section19StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    stage_overlay_test::expect_a_term_at_every_store(run_unreviewed_store_road(kSpawned, 600));
}

// Each store of the overlay lands where the native enemy layer's rows say it does, on the played
// stage, where every one of them is met. The guard's turn toward home is overwritten on the tick it
// faces home, by the exact heading, so that store is found only on the ticks before.
TEST_F(Section19PlayedStageTest, EveryStoreRowLandsWhereItSays) {
    static const game::EnemyStoreRow kDocumentedRows[] = {
        {site::kTurnSite, 0, 0x14, 19, 0, 0, 0.0},        {site::kGuardTurnSite, 1, 0x04, 19, 0, 0, 0.0},
        {site::kBrakeSpeedSite, 1, 0x00, 18, 0, 0, 0.0},  {site::kHomeTurnSite, 1, 0x04, 19, 0, 0, 0.0},
        {site::kGuardShrinkSite, 1, 0x58, 18, 0, 0, 0.0}, {site::kWatcherShrinkSite, 1, 0x58, 18, 0, 0, 0.0},
    };
    game::SectionDefinition documented = velm_section19_definition();
    documented.enemy_store_rows = kDocumentedRows;
    stage_overlay_test::StoreRowRoad road{documented};
    stage_overlay_test::g_store_row_road = &road;
    velm_native_enemy_equation_hook.install([](std::uint8_t* rdram, guest_context* c, std::uint32_t at) {
        stage_overlay_test::g_store_row_road->at_site(rdram, c, at);
    });
    run_played_stage(kCreaturesAndOthers, 2400);
    road.settle(ram.rdram());
    stage_overlay_test::g_store_row_road = nullptr;
    for (const game::EnemyStoreRow& row : road.rows()) {
        SCOPED_TRACE(testing::Message() << std::hex << row.pc);
        EXPECT_GT(road.tally(row.pc).met, 0);
        if (row.pc == site::kHomeTurnSite) {
            EXPECT_GT(road.tally(row.pc).found, 0);
        } else {
            EXPECT_EQ(road.tally(row.pc).found, road.tally(row.pc).met);
        }
    }
}

// The targets' flags come from the player's spinning shots in its second round of visits; with
// both set the shuttle leaves when the player comes near it.
TEST_F(Section19PlayedStageTest, ThePlayersSpinningShotsSetTheShuttleGoing) {
    const stage_overlay_test::StatesReached reached = run_played_stage(kFlagObjects, 2400);
    stage_overlay_test::expect_states_reached(reached, {{505, {1}}, {506, {1}}, {507, {1, 2}}});
    EXPECT_TRUE(call(velm_event_flag_test, {kFirstTargetFlag}).v0() != 0);
    EXPECT_TRUE(call(velm_event_flag_test, {kSecondTargetFlag}).v0() != 0);
}

// The guard charges the player who walks up to it, brakes and walks home while the player backs
// off; both creatures fall to the player's shots.
TEST_F(Section19PlayedStageTest, TheCreaturesPlayEveryStateAndFallToThePlayersShots) {
    const stage_overlay_test::StatesReached reached = run_played_stage(kCreaturesAndOthers, 2400);
    stage_overlay_test::expect_states_reached(reached, {{565, {1}}, {566, {1}}, {66, {1, 2, 3, 4, 10}}, {67, {1, 10}}});
}

// Every enemy of the played stage recorded by the native enemy layer on each of its ticks, each
// recorded float on the tick's values at u = 0 and u = 1.
// Presented at 144 Hz between the ticks too, every recorded enemy's x, y, z and yaw keep to the way
// from one tick's value to the next (presented_frames.h).
TEST_F(Section19PlayedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, kSpawned, 2400);
    stage_overlay_test::expect_recorded_ticks_hold(check);
    frames.expect_paths_hold();
}

TEST_F(Section19PlayedStageTest, TheNativeEnemyLayerHasATermForEveryStoreThePlayedStageMeets) {
    stage_overlay_test::expect_a_term_at_every_store(run_played_unreviewed_store_road(kSpawned, 2400));
}

}  // namespace section19_stage_run_test
