// Section 30 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by;
// and the stage played on the real object library with the scripted player.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/players_shot.h"
#include "../stage_overlays/stage_run_world.h"
#include "game/section30/addresses.h"
#include "game/section30/bomber.h"
#include "game/section30/burrower.h"
#include "game/section30/group_leader.h"
#include "game/section30/hook_sites.h"
#include "game/section30/shared_routines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <set>
#include <vector>

namespace section30_stage_run_test {

using namespace game::section30;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

const std::vector<std::int16_t> kSpawned{348, 350, 351, 320};
// The played stage: the row above, the player visiting too the kinds its objects bring into the
// world (the pair's base and the burrowers' children); and with a second burrower at the row's head.
const stage_overlay_test::PlayedSetUp kPlayedRow{kSpawned, {}, {349, 352, 353}};
const stage_overlay_test::PlayedSetUp kPlayedTwoBurrowersAhead{{320, 320, 348, 350, 351}, {}, {349, 352, 353}};

// Every state each kind's routines name, which the state road and the played run both reach.
const stage_overlay_test::StatesReached kEveryState{{348, {1, 2, 10}}, {349, {1, 10}}, {350, {1, 2, 3, 10}},
                                                    {351, {1, 2, 10}}, {352, {1, 10}}, {353, {1, 10}},
                                                    {320, {1, 2, 10}}};

// The lists name the animation slots each kind sets: the walk, charge and after-charge ones, the
// burrower's rise and walk (slots 1 and 2); the follower and the bomb set none.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kLeaderList, 348, 3},
                      {kPairBaseList, 349, 3},
                      {kFollowerList, 353},
                      {kChargerList, 350, 3},
                      {kBomberList, 351, 3},
                      {kBomberReleaseList, 352},
                      {kBurrowerList, 320, 3}},
            .sprite_scripts = {kPairBaseScripts[0], kPairBaseScripts[1], kChargerScripts, kChargerScripts + 12,
                               kBomberScripts, kBomberScripts + 12, kBurrowerWalkScript, kBurrowerWaitScript},
            .jump_tables = {}};
}

class Section30StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section30StageRunTest() : stage_overlay_test::StageRunTest(velm_section30_definition(), overlay_data()) {}
};

// The doubles of the played run: a charger looks ahead by half its speed (which it then doubles
// back), a bumped bomber slows by a tenth of its speed a tick, and the burrower's wobble turns
// degrees into radians.
stage_overlay_test::OverlayData played_overlay_data() {
    stage_overlay_test::OverlayData data = overlay_data();
    data.doubles = {{kChargerProbeSpeedFactor, 0.5, factor},
                    {kBomberBumpSlowing, 0.1, factor},
                    {kBurrowerWobbleRadians, std::numbers::pi / 180.0, factor}};
    return data;
}

class Section30PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section30PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section30_definition(), played_overlay_data(), World::Played) {}
};

TEST_F(Section30StageRunTest, LoadsIntoSlotASpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kBurrowerList + 2), 320u) << "the overlay's data came with it";
    EXPECT_GT(runs_of(349), 0u) << "the leader's pair bases";
    EXPECT_GT(runs_of(353), 0u) << "the followers";
}

TEST_F(Section30StageRunTest, EachStoreRowNamesTheFieldItsOwnRoutineStoresTo) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(run_store_row_road(kSpawned, 1200)), 0u);
}

TEST_F(Section30StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 1200);
    stage_overlay_test::expect_a_term_at_every_store(found);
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
        for_each_live_object([&](const game::section00::velm_object_record& record) {
            if (game::section03::velm_object_work{mem, record.work}.kind == 349) {
                stage_overlay_test::hit_by_players_shot(ram.rdram(), &ctx, record.address());
            }
            return true;
        });
    }
};

TEST_F(Section30StateRoadTest, EveryStateOfEverySpawnedKindIsReached) {
    const stage_overlay_test::StatesReached reached = run_state_road(kSpawned, 1200, [&](int t) { stage(t); });
    stage_overlay_test::expect_states_reached(reached, kEveryState);
}

TEST_F(Section30PlayedStageTest, PlaysOnTheRealObjectLibraryAndReachesEveryState) {
    stage_overlay_test::expect_states_reached(run_played_stage(kPlayedRow, 3600), kEveryState);
}

// Every enemy of the played stage recorded by the native enemy layer on each of 600 ticks, each
// recorded float on the tick's values at u = 0 and u = 1; and presented at 144 Hz between the
// ticks, every frame's x, y, z and yaw on its way from one tick's value to the next.
TEST_F(Section30PlayedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, kPlayedRow, 600);
    stage_overlay_test::expect_recorded_ticks_hold(check);
    frames.expect_paths_hold();
}

// The store rows and sites on the played stage, all met but the burrower's braking
// (0x80220CDC): the lone burrower of the played row walks after the player faster than the player
// steps, and the player stays within its leave radius (700) to the end, so it never brakes. With a
// second burrower at the head of the row the player leaves one of them behind, which brakes.
const std::set<std::uint32_t> kLoneBurrowerNeverBrakes{site::kBurrowerStopSpeedSite};

// The charger's run drops a bumped speed (step 2) before its phase's speed-up or brake (step 3),
// but the drop's store lies after the brake's in the routine's code.
const stage_overlay_test::SitesLaidOutOfOrder kChargerBumpAfterBrake{
    {site::kChargerRunBumpSite, site::kChargerRunBrakeSite}};

TEST_F(Section30PlayedStageTest, EveryStoreRowIsMetAndLandsWhereItSays) {
    const stage_overlay_test::StoreRowRoad road = run_played_store_row_road(kPlayedRow, 3600);
    stage_overlay_test::expect_rows_met_to_land(road, kChargerBumpAfterBrake);
    stage_overlay_test::expect_rows_never_met(road, kLoneBurrowerNeverBrakes);
}

TEST_F(Section30PlayedStageTest, TheNativeEnemyLayerHasATermAtEverySiteTheStageMeets) {
    const std::vector<std::uint32_t> sites{VELM_SECTION30_HOOK_SITES(VELM_HOOK_SITE_KEY)};
    stage_overlay_test::expect_a_term_at_every_site(run_played_unreviewed_store_road(kPlayedRow, 3600), sites,
                                                    kLoneBurrowerNeverBrakes);
}

TEST_F(Section30PlayedStageTest, ABurrowerLeftBehindBrakesWhereItsRowSays) {
    const stage_overlay_test::StoreRowRoad road = run_played_store_row_road(kPlayedTwoBurrowersAhead, 3600);
    EXPECT_GT(road.tally(site::kBurrowerStopSpeedSite).found, 0);
    stage_overlay_test::expect_rows_met_to_land(road, kChargerBumpAfterBrake);
}

TEST_F(Section30PlayedStageTest, ABurrowerLeftBehindBrakesWithANativeTerm) {
    const stage_overlay_test::UnreviewedStores found = run_played_unreviewed_store_road(kPlayedTwoBurrowersAhead, 3600);
    EXPECT_EQ(found.met.count({320, site::kBurrowerStopSpeedSite}), 1u);
    stage_overlay_test::expect_a_term_at_every_store(found);
}

}  // namespace section30_stage_run_test
