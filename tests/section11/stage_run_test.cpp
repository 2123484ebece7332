// Section 11 as the world brings it in: loaded into slot B from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "game/section00/collision.h"
#include "game/section11/addresses.h"
#include "game/section11/diving_flier.h"
#include "game/section11/hook_sites.h"
#include "game/section11/orbiting_creature.h"
#include "game/section11/splitting_family.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <numbers>
#include <set>
#include <vector>

namespace section11_stage_run_test {

using namespace game::section11;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

const std::vector<std::int16_t> kSpawned{318, 319, 308, 309, 310};
// The played stage: the orbiting creature leads the row.
const std::vector<std::int16_t> kPlayedSpawned{310, 318, 319, 308, 309};

// The states of the kinds' descriptions.
const stage_overlay_test::StatesReached kEveryState{// State 2 of kind 318: no routine of the section enters it.
                                                    {318, {1, 10}},
                                                    {319, {1, 2, 10}},
                                                    {308, {1, 2, 3, 10}},
                                                    // State 4 of kind 309: no routine of the section enters it.
                                                    {309, {1, 2, 3, 10}},
                                                    {310, {1, 2, 3, 4, 10}}};

// The room's collision mesh: one grid cell of two triangles, a flat floor at height 0 under the
// spawn points and the player, so that a creature that drops lands.
void lay_the_floor(const GuestMemory& mem) {
    namespace collision = game::section00::collision;
    constexpr std::uint32_t kMesh = 0x80460000;
    constexpr std::uint32_t kTriangles = 0x40;
    constexpr std::uint32_t kList = 0xA0;
    constexpr std::uint32_t kHead = 0xB0;
    constexpr std::int32_t kEdge = 2000;
    for (const std::uint32_t snap : {collision::kSnapAddPositiveX, collision::kSnapSubtractNegativeX,
                                     collision::kSnapAddPositiveZ, collision::kSnapSubtractNegativeZ}) {
        mem.set_f64(snap, 0.5);
    }
    mem.set_f64(collision::kCellsPerUnit, 1.0 / (2 * kEdge));
    mem.set_f64(collision::kStartBestGround, collision::kNoGround);
    mem.set_f64(collision::kStartBestCeiling, collision::kNoCeiling);
    const std::uint32_t header[] = {static_cast<std::uint32_t>(-kEdge),
                                    static_cast<std::uint32_t>(-kEdge),
                                    static_cast<std::uint32_t>(kEdge),
                                    static_cast<std::uint32_t>(kEdge),
                                    kTriangles,
                                    kList,
                                    kHead};
    for (std::uint32_t i = 0; i < std::size(header); ++i) {
        mem.set_u32(kMesh + 4 * i, header[i]);
    }
    // x1, z1, x2, z2, x3, z3 wound as the query's edge test asks of an upward face.
    constexpr float e = kEdge;
    const float corners[2][6] = {{-e, -e, e, e, e, -e}, {-e, -e, -e, e, e, e}};
    for (std::uint32_t t = 0; t < 2; ++t) {
        const std::uint32_t at = kMesh + kTriangles + collision::kTriangleSize * t;
        for (std::uint32_t i = 0; i < 6; ++i) {
            mem.set_f32(at + 4 * i, corners[t][i]);
        }
        mem.set_f32(at + 0x18, 0.0f);
        mem.set_f32(at + 0x1C, 1.0f);
        mem.set_f32(at + 0x20, 0.0f);
        mem.set_f32(at + 0x24, 0.0f);
        mem.set_u32(at + 0x28, 0);
    }
    mem.set_u16(kMesh + kList, 0);
    mem.set_u16(kMesh + kList + 2, 1);
    mem.set_u16(kMesh + kList + 4, collision::kListEnd);
    mem.set_u16(kMesh + kHead, 0);
    mem.set_u32(collision::kCurrentMesh, kMesh);
}

// The lists name the animation slots each kind sets: the charger (318) three, the others one.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kKind318List, 318, 3},
                      {kKind319List, 319, 1},
                      {kKind308List, 308, 1},
                      {kKind309List, 309, 1},
                      {kKind310List, 310, 1}},
            .sprite_scripts = {kFamilyNormalScript, kFamilySplitScript, kKind308PartScript, kKind309EntranceScript,
                               kKind309PartScript, 0x80230600, kOrbitDownScript2, 0x80230618, kOrbitDownScript3},
            .jump_tables = {},
            .slot = stage_overlay_test::kStageSlotB};
}

class Section11StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section11StageRunTest() : stage_overlay_test::StageRunTest(velm_section11_definition(), overlay_data()) {}

    // The room at tick `t` of a run: a floor, on which the orbiting creature (kind 310) lands from
    // its drop (state 3) and chases (state 2); the section's data that makes a fresh splitting
    // creature grow as it wakes; and the player walking 1350 units away for a while, so that the
    // orbiting creature loses the player, goes back to its orbit state, which sends a creature
    // that has orbited once dormant (state 4), and wakes again when the player is back.
    void stage_the_room(int t) {
        constexpr int kWalkAway = 300;
        constexpr int kWalkBack = 360;
        if (t == 0) {
            lay_the_floor(mem);
            mem.set_f64(kGrowFromScale, 0.5);
            mem.set_f64(kGrowthRadians, 3.14159265358979323846 / 180.0);
        }
        const game::section00::velm_object_record player{mem, mem.u32(game::section03::kPlayerObject)};
        player.x = t >= kWalkAway && t < kWalkBack ? 1500.0f : 150.0f;
    }
};

// The doubles of the played run, values chosen for it: angle steps of a degree; a creature below
// half size is ungrown and grows from there, its shadow 2.5 times its growth; its part swells and
// shrinks by 0.02 between 0.5 and 1; the defeated wobble swings by half about a scale of 1; the
// flier's turn away and height correction are damped to a tenth (at 0 it would never turn back
// from a touch nor climb to its hover height).
stage_overlay_test::OverlayData played_overlay_data() {
    stage_overlay_test::OverlayData data = overlay_data();
    constexpr double kDegree = std::numbers::pi / 180.0;
    data.doubles = {{kUngrownScale, 0.5},
                    {kGrowFromScale, 0.5},
                    {kGrowthRadians, kDegree, factor},
                    {kGrowthToSize, 2.5, factor},
                    {kGrowthPartLimit, 1.0},
                    {kGrowthPartStep, 0.02},
                    {kSwellStep, 0.02},
                    {kShrinkFloor, 0.5},
                    {kShrinkStep, 0.02},
                    {kWobbleRadians, kDegree, factor},
                    {kWobbleAmplitude, 0.5, factor},
                    {kWobbleBase, 1.0},
                    {kEntrancePartLimit, 1.0},
                    {kEntrancePartStep, 0.02},
                    {kEntranceRadians, kDegree, factor},
                    {kEntranceToSize, 2.5, factor},
                    {kOrbitRadians, kDegree, factor},
                    {kCircleTurnDamping, 0.1, factor},
                    {kBobRadians, kDegree, factor},
                    {kCorrectionDamping, 0.1, factor},
                    {kDiveRadians, kDegree, factor},
                    {kDiveTurnDamping, 0.1, factor}};
    return data;
}

class Section11PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section11PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section11_definition(), played_overlay_data(), World::Played) {}
};

TEST_F(Section11StageRunTest, LoadsIntoSlotBSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kKind310List + 2), 310u) << "the overlay's data came with it";
}

TEST(Section11Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section11_definition());
}

// Every store the run meets has a native term, a fresh creature's growth included (stage_the_room).
TEST_F(Section11StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreTheRunMeets) {
    const stage_overlay_test::UnreviewedStores found =
        run_unreviewed_store_road(kSpawned, 1200, [this](int t) { stage_the_room(t); });
    EXPECT_GT(found.stores, 0u);
    for (const stage_overlay_test::KindSite& store : found.unreviewed) {
        ADD_FAILURE() << "kind " << store.first << std::hex << " site 0x" << store.second;
    }
}

// Every state the kinds' routines name, reached through the world alone (stage_the_room).
TEST_F(Section11StageRunTest, EveryStateOfEverySpawnedKindIsReached) {
    const stage_overlay_test::StatesReached reached =
        run_state_road(kSpawned, 1200, [this](int t) { stage_the_room(t); });
    stage_overlay_test::expect_states_reached(reached, kEveryState);
}

// The player's shots split the creatures of kinds 308 and 309 (their copies, of kind 308, drift
// in state 3) and bring every kind down. The orbiting creature leads the row: there a later visit
// takes the player out of its chase's reach (800), and, having orbited once, it waits (state 4).
TEST_F(Section11PlayedStageTest, PlaysOnTheRealObjectLibraryAndReachesEveryState) {
    const stage_overlay_test::StatesReached reached = run_played_stage(kPlayedSpawned, 3600);
    stage_overlay_test::expect_states_reached(reached, kEveryState);
}

// The store rows no played run meets: kind 318's chase (state 2) and kind 309's entrance (state 4),
// states that no routine of the section enters.
const std::set<std::uint32_t> kRowsNeverMet{site::kChargerChaseHeadingSite, site::kEntranceHeadingSite};

// Every other store row met on the played stage, each landing where it says.
TEST_F(Section11PlayedStageTest, EveryStoreRowIsMetAndLandsWhereItSays) {
    const stage_overlay_test::StoreRowRoad road = run_played_store_row_road(kPlayedSpawned, 3600);
    stage_overlay_test::expect_rows_met_to_land(road);
    stage_overlay_test::expect_rows_never_met(road, kRowsNeverMet);
}

// The sites the played stage never meets: those of the two states no routine enters (above), and
// the flier's turns away (kind 319), which only a touch of another object starts (the player's
// touch is not one that the flier's contact test takes): the circling one the case below meets with
// a second flier, the diving one no played set-up meets, the dive being aimed at the player.
const std::set<std::uint32_t> kSitesNeverMet{
    site::kChargerChaseHeadingSite, site::kChargerChaseYawSite, site::kCircleTurnAwaySite, site::kDiveTurnAwaySite,
    site::kEntrancePartScaleSite,   site::kEntranceGrowthSite,  site::kEntranceScaleZSite, site::kEntranceScaleYSite,
    site::kEntranceScaleXSite,      site::kEntranceHeadingSite, site::kEntranceYawSite};

const std::vector<std::uint32_t> kSites{VELM_SECTION11_HOOK_SITES(VELM_HOOK_SITE_KEY)};

// Every other equation-hook site met on the played stage, each with its native term.
TEST_F(Section11PlayedStageTest, TheNativeEnemyLayerHasATermAtEverySiteTheStageMeets) {
    stage_overlay_test::expect_a_term_at_every_site(run_played_unreviewed_store_road(kPlayedSpawned, 3600), kSites,
                                                    kSitesNeverMet);
}

// Two fliers of kind 319 ahead of the row touch each other as they circle the player, and each turns
// away from the other.
TEST_F(Section11PlayedStageTest, TwoFliersTurnAwayFromEachOtherWithANativeTerm) {
    const stage_overlay_test::UnreviewedStores found =
        run_played_unreviewed_store_road({319, 319, 310, 318, 308, 309}, 3600);
    EXPECT_EQ(found.met.count({319, site::kCircleTurnAwaySite}), 1u);
    stage_overlay_test::expect_a_term_at_every_store(found);
}

// The recorded floats whose start is left open on this stage (their value at u = 1 holds on every
// tick), all waves or filtered waves of a work counter evaluated in double precision, which start
// one step back along the counter: where the game forms its angle in single precision and takes its
// own sine that misses, by a few units in the last place or, near a zero of the sine, by all of
// its bits; and on the tick a state begins its start is not what the previous tick stored. Kind
// 308's scale (0x8022EFB8) and its copies into the record's scale (0x8022EFC0, 0x8022EFC4,
// 0x8022EFC8); kind 310's orbit (0x8023004C, 0x80230068, 0x80230084); kind 319's work float +0x08
// (0x8022E310, 0x8022E3E0), work float +0x0C (0x8022E634, 0x8022E81C) and rotation about x
// (0x8022E894).
const std::set<stage_overlay_test::RecordedSite> kStartsLeftOpen{
    {308, 0x8022EFB8}, {308, 0x8022EFC0}, {308, 0x8022EFC4}, {308, 0x8022EFC8}, {310, 0x8023004C}, {310, 0x80230068},
    {310, 0x80230084}, {319, 0x8022E310}, {319, 0x8022E3E0}, {319, 0x8022E634}, {319, 0x8022E81C}, {319, 0x8022E894}};

// Every enemy of the played stage recorded by the native enemy layer on each of 600 ticks, each
// recorded float on the tick's values at u = 0 and u = 1; and presented at 144 Hz between the
// ticks, every recorded enemy's x, y, z and yaw on its way from one tick's value to the next (the
// flier of kind 319 steps its own height back without a hooked store).
TEST_F(Section11PlayedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, kPlayedSpawned, 600);
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
    frames.expect_paths_hold(kStartsLeftOpen);
}

}  // namespace section11_stage_run_test
