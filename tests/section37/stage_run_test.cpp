// Section 37 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, the creature spawned from the area's list, and 600 ticks on the real object
// library, every routine reached a translated one.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/recorded_tick_check.h"
#include "game/section37/addresses.h"
#include "game/section37/alternate_body_state.h"
#include "game/section37/back_parts.h"
#include "game/section37/creature.h"
#include "game/section37/decoy_sweep.h"
#include "game/section37/defeat_effect.h"
#include "game/section37/enemy_store_rows.h"
#include "game/section37/hook_sites.h"
#include "game/section37/rider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace section37_stage_run_test {

using namespace game::section37;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

constexpr double kDegrees = 3.14159265358979 / 180.0;

// Which kinds the lists create is cartridge data: here each list makes the kind the creature's
// code expects of it.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kCreatureList, 446, 5},
                      {kRiderList, 451, 1},
                      {kBackEffectList, 450, 1},
                      {kGrowthList, 449, 1},
                      {kMissileList, 448, 1},
                      {kAlternateBodyList, 447, 3},
                      {kDecoyList, 452, 1},
                      {kDefeatEffectList, 453, 1}},
            .sprite_scripts = {kGrowthScript},
            .jump_tables = {{kStateTable, 10}},
            .doubles = {{kRiseFactor, kDegrees, factor},
                        {kSinkFactor, kDegrees, factor},
                        {kRiseAgainFactor, kDegrees, factor},
                        {kHopFactor, kDegrees, factor},
                        {kHopLandFactor, kDegrees, factor},
                        {kRiderGrowTarget, 1.2},
                        {kRiderGrowFraction, 0.2},
                        {kRiderFallScale, 0.9},
                        {kRiderVanishLimit, 0.1},
                        {kRiderVanishStep, 0.05},
                        {kRiderVanishTarget, 2.0},
                        {kGrowthStep, 0.1},
                        {kGrowthLimit, 0.9},
                        {kMissileSpinFactor, 1.2, factor},
                        {kDefeatEffectGrowFraction, 0.2},
                        {kDefeatEffectShrinkStep, 0.05},
                        {kDefeatEffectPartShrinkStep, 0.05},
                        {kWalkSpeedFactor, 2.0},
                        {kCentreFraction, 0.5},
                        {kSwingEasing, 0.05},
                        {kSwingFactor, kDegrees, factor},
                        {kSweepRiseFactor, kDegrees, factor},
                        {kSweepLandFactor, kDegrees, factor},
                        {kSweepFirstHalfFactor, kDegrees},
                        {kSweepSecondHalfFactor, kDegrees},
                        {kSweepPositionFactor, kDegrees},
                        {kDecoyFirstHalfFactor, kDegrees},
                        {kDecoySecondHalfFactor, kDegrees},
                        {kDecoyPositionFactor, kDegrees}}};
}

class Section37StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section37StageRunTest() : stage_overlay_test::StageRunTest(velm_section37_definition(), overlay_data()) {}
};

TEST_F(Section37StageRunTest, LoadsIntoSlotASpawnsTheCreatureAndRuns600TicksOnTranslatedCode) {
    run_stage({446});
    EXPECT_EQ(mem.u16(kCreatureList + 2), 446u) << "the overlay's data came with it";
}

using stage_overlay_test::played_world::kAnimationSlots;

// The resident slot of each of the creature's animation ids 0 to 25 in a played run: a short one
// (40 to 65 ticks) where nothing waits past frame 39, and for the entrance (5) and the rise (20)
// the 65-tick one past their frames 42 and 57, for the decoy sweep's entry (22) the 60-tick one
// past its 54, for the missile attack (4) the 100-tick one past its 81, and for the spin (6) the
// 200-tick one past its 150. The alternate body's three animations are the 45- to 55-tick ones, past
// its frame 42.
std::vector<std::uint16_t> creature_animation_slots() {
    std::vector<std::uint16_t> slots(26, 0);
    slots[4] = kAnimationSlots;
    slots[5] = 5;
    slots[6] = kAnimationSlots + 2;
    slots[20] = 5;
    slots[22] = 4;
    return slots;
}

// A played set-up: the creature's hit points, the states its kinds reach, and the routines whose
// equation-hook sites (and store rows) it never meets.
struct PlayedSetUp {
    const char* name;
    std::int8_t creature_hit_points;
    stage_overlay_test::StatesReached reached;
    std::vector<std::uint32_t> routines_never_met;
    std::int32_t weapon = stage_overlay_test::played_world::kShootingItem;
    int ticks = 1800;
    // Single sites the set-up never meets in routines it runs, each with why.
    std::vector<std::uint32_t> sites_never_met = {};
};

// Neither set-up beats the rider: it takes a hit point only from a contact of type 15, and the
// straight shot gives another type. So the creature stays immune at its hit points, raises no hurt
// flag and never spins (state 3), walks as its alternate body (6), sweeps with its decoys (7) or
// falls (10), and the rider never vanishes; the rider-beaten set-up below, shot with the opening
// shot, reaches every state. With exactly 30 hit points the landed rider sends the
// creature rising, cruising, growing its back parts (the player's touch withers the growth) and
// charging, again and again; with 29 it hops toward the player and fires its missile, whose flight
// ends at the room's rim.
const std::vector<PlayedSetUp> kPlayedSetUps{
    {"RisingAndCharging",
     30,
     {{446, {1, 2}}, {449, {1, 2, 10}}, {450, {1, 10}}, {451, {1, 2}}},
     {fn::velm_s37_missile_live, fn::velm_s37_rider_vanish, fn::velm_s37_decoy_update,
      fn::velm_s37_defeat_effect_update, fn::velm_s37_creature_spin, fn::velm_s37_remaining_8021FB90,
      fn::velm_s37_creature_missile_attack, fn::velm_s37_remaining_8022019C, fn::velm_s37_creature_decoy_sweep}},
    {"HoppingAndShooting",
     29,
     {{446, {1, 4, 5}}, {448, {1, 10}}, {451, {1, 2}}},
     {fn::velm_s37_growth_grow, fn::velm_s37_growth_wither, fn::velm_s37_growth_update, fn::velm_s37_rider_vanish,
      fn::velm_s37_decoy_update, fn::velm_s37_defeat_effect_update, fn::velm_s37_remaining_8021F084,
      fn::velm_s37_creature_spin, fn::velm_s37_remaining_8022019C, fn::velm_s37_creature_decoy_sweep}}};

stage_overlay_test::OverlayData played_data(const PlayedSetUp& s) {
    stage_overlay_test::OverlayData data = overlay_data();
    for (stage_overlay_test::ListedObject& listed : data.lists) {
        if (listed.kind == 446) {
            listed.resident_slots = creature_animation_slots();
        } else if (listed.kind == 447) {
            listed.first_animation = 1;
            // The alternate body carries the creature's looks and wraps it: the wide hit shape.
            listed.hit_shapes = 1;
            listed.first_hit_shape = stage_overlay_test::played_world::kWideHitShape;
        }
    }
    data.descriptors = {{.kind = 446, .hit_points = s.creature_hit_points},
                        {.kind = 451, .parts_own_hit_points = true}};
    return data;
}

// The section's equation-hook sites, each with the routine it lies in.
struct SiteInRoutine {
    std::uint32_t site;
    std::uint32_t routine;
};
#define VELM_S37_SITE_IN_ROUTINE(name, key, hook, routine) {key, fn::routine},
const std::vector<SiteInRoutine> kSitesInRoutines{VELM_SECTION37_HOOK_SITES(VELM_S37_SITE_IN_ROUTINE)};
#undef VELM_S37_SITE_IN_ROUTINE

std::set<std::uint32_t> sites_never_met(const PlayedSetUp& s) {
    std::set<std::uint32_t> named(s.sites_never_met.begin(), s.sites_never_met.end());
    for (const SiteInRoutine& site : kSitesInRoutines) {
        if (std::find(s.routines_never_met.begin(), s.routines_never_met.end(), site.routine) !=
            s.routines_never_met.end()) {
            named.insert(site.site);
        }
    }
    return named;
}

std::set<std::uint32_t> rows_never_met(const PlayedSetUp& s) {
    const std::set<std::uint32_t> sites = sites_never_met(s);
    std::set<std::uint32_t> rows;
    for (const game::EnemyStoreRow& row : velm_section37_definition().enemy_store_rows) {
        if (sites.count(row.pc) != 0) {
            rows.insert(row.pc);
        }
    }
    return rows;
}

// The played encounter: the creature's spawn point, the player visiting too what it brings.
const stage_overlay_test::PlayedSetUp kPlayedEncounter{{446}, {}, {447, 448, 449, 450, 451}};

class Section37PlayedSetUpTest : public stage_overlay_test::StageRunTest,
                                 public ::testing::WithParamInterface<PlayedSetUp> {
protected:
    Section37PlayedSetUpTest()
        : stage_overlay_test::StageRunTest(velm_section37_definition(), played_data(GetParam()), World::Played) {
        played_weapon = GetParam().weapon;
    }
};

TEST_P(Section37PlayedSetUpTest, PlaysOnTheRealObjectLibrary) {
    stage_overlay_test::expect_states_reached(run_played_stage(kPlayedEncounter, GetParam().ticks), GetParam().reached);
    EXPECT_EQ(area_requested(), std::nullopt) << "the creature still fights";
}

// The starts left open: on its first tick the growth sets its scale to 0.1 and the rider its
// scale to 0.05 before they grow, not the scale they were made with; their value at u = 1 holds.
const std::set<stage_overlay_test::RecordedSite> kStartsLeftOpen{
    {449, site::kGrowthScaleXSite},    {449, site::kGrowthScaleZSite},    {449, site::kGrowthScaleYSite},
    {451, site::kRiderGrowScaleXSite}, {451, site::kRiderGrowScaleZSite}, {451, site::kRiderGrowScaleYSite}};

// The kinds each set-up moves between ticks.
const std::map<std::string, std::set<std::int16_t>> kMovedBy{{"RisingAndCharging", {446, 449, 450, 451}},
                                                             {"HoppingAndShooting", {446, 448, 451}},
                                                             {"RiderBeaten", {446, 447, 448, 449, 450, 451, 452, 453}}};

// Every enemy of the played stage recorded by the native enemy layer on every tick, each recorded
// float on the tick's values at u = 0 and u = 1; and presented at 144 Hz between the ticks, every
// recorded enemy's x, y, z and yaw on the way from one tick's value to the next
// (presented_frames.h).
TEST_P(Section37PlayedSetUpTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, kPlayedEncounter, GetParam().ticks);
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
    frames.expect_paths_hold(kStartsLeftOpen, kMovedBy.at(GetParam().name),
                             stage_overlay_test::kinds_moved_over_set_ups(kMovedBy));
}

TEST_P(Section37PlayedSetUpTest, EveryStoreRowItMeetsLandsWhereItSays) {
    const stage_overlay_test::StoreRowRoad road = run_played_store_row_road(kPlayedEncounter, GetParam().ticks);
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(road), 0u);
    stage_overlay_test::expect_rows_never_met(road, rows_never_met(GetParam()));
}

TEST_P(Section37PlayedSetUpTest, TheNativeEnemyLayerHasATermAtEverySiteTheStageMeets) {
    const std::vector<std::uint32_t> sites{VELM_SECTION37_HOOK_SITES(VELM_HOOK_SITE_KEY)};
    stage_overlay_test::expect_a_term_at_every_site(
        run_played_unreviewed_store_road(kPlayedEncounter, GetParam().ticks), sites, sites_never_met(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(PlayedSetUps, Section37PlayedSetUpTest, ::testing::ValuesIn(kPlayedSetUps),
                         [](const ::testing::TestParamInfo<PlayedSetUp>& info) {
                             return std::string{info.param.name};
                         });

// With the opening shot, whose contacts are of type 15, the party beats the rider (it takes hits
// on its own hit points, as its kind's descriptor says): the rider vanishes (its state 10), the
// creature turns vulnerable, and its hit at 27 sends it spinning (3) and into its alternate body
// (6, kind 447). The alternate body wraps the creature in the wide hit shape, so the shots strike
// it rather than the creature below it in the pool; at 10 hit points or fewer such a hit ends the
// walk, and the spin that follows, below 16, leads into the decoy sweep (7, the decoys 452) until
// the creature falls (10) and its defeat effect (453) asks for the next area.
const PlayedSetUp kRiderBeaten{"RiderBeaten",
                               30,
                               {{446, {1, 2, 3, 4, 5, 6, 7, 10}},
                                {447, {1}},
                                {448, {1, 10}},
                                {449, {1, 2, 10}},
                                {450, {1, 10}},
                                {451, {1, 2, 10}},
                                {452, {1}},
                                {453, {1}}},
                               {},
                               stage_overlay_test::played_world::kOpeningShotItem,
                               6000,
                               // The sweep's rise turns its heading only when it faces more than 18
                               // degrees off its way to the arena point; the spin before it leaves
                               // the creature facing that way.
                               {site::kSweepRiseHeadingSite}};

// The sweep carries the creature across the arena, past the spawner's reach of a player who stands
// at the arena's edge: the creature reaches 6000, so that it is not culled mid-fight.
stage_overlay_test::OverlayData rider_beaten_data() {
    stage_overlay_test::OverlayData data = played_data(kRiderBeaten);
    data.descriptors.front().distance_squared = 6000u * 6000u;
    return data;
}

class Section37RiderBeatenTest : public stage_overlay_test::StageRunTest {
protected:
    Section37RiderBeatenTest()
        : stage_overlay_test::StageRunTest(velm_section37_definition(), rider_beaten_data(), World::Played) {
        played_weapon = kRiderBeaten.weapon;
    }
};

TEST_F(Section37RiderBeatenTest, PlaysOnTheRealObjectLibraryToTheDefeat) {
    stage_overlay_test::expect_states_reached(run_played_stage(kPlayedEncounter, kRiderBeaten.ticks),
                                              kRiderBeaten.reached);
    EXPECT_EQ(live_record_of(451), 0u) << "the rider vanished";
    EXPECT_EQ(area_requested(), (AreaRequest{363, 1})) << "the defeat effect, shrunk away, leads out";
}

TEST_F(Section37RiderBeatenTest, EveryStoreRowItMeetsLandsWhereItSays) {
    const stage_overlay_test::StoreRowRoad road = run_played_store_row_road(kPlayedEncounter, kRiderBeaten.ticks);
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(road), 0u);
    stage_overlay_test::expect_rows_never_met(road, rows_never_met(kRiderBeaten));
}

// Left open as the growth's and the rider's: on its first tick the defeat effect sets its scale to
// 0.1 before it grows, not the scale it was made with.
std::set<stage_overlay_test::RecordedSite> rider_beaten_starts_left_open() {
    std::set<stage_overlay_test::RecordedSite> open = kStartsLeftOpen;
    open.insert({{453, site::kDefeatEffectGrowSite},
                 {453, site::kDefeatEffectScaleZSite},
                 {453, site::kDefeatEffectScaleYSite}});
    return open;
}

// The alternate body's swing (the creature in state 6): the creature on the circle about its
// centre at its angle, the body (kind 447) riding it; the work words of the swing and the
// overlay's factor of its angle.
constexpr std::uint32_t kSwingCentreX = 0x58;
constexpr std::uint32_t kSwingCentreZ = 0x5C;
constexpr std::uint32_t kSwingAngle = 0x60;
constexpr std::uint32_t kSwingRadius = 0x64;
constexpr std::int32_t kSwingState = 6;

std::optional<stage_overlay_test::PresentedFrames::Circle> swing_circle(const GuestMemory& mem, std::uint32_t object,
                                                                        std::uint32_t work, std::int16_t kind) {
    if (kind == 447) {
        const std::int16_t parent = game::section03::velm_object_work{mem, work}.parent;
        if (parent < game::section03::kFirstWorldObjectSlot || parent >= game::section03::kPoolSlots) {
            return std::nullopt;
        }
        object = game::section03::object_record_address(parent);
        work = mem.u32(object + game::section00::velm_object_record::kWork);
        kind = 446;
    }
    if (kind != 446 || game::section00::velm_object_record{mem, object}.state != kSwingState) {
        return std::nullopt;
    }
    stage_overlay_test::PresentedFrames::Circle circle;
    circle.centre_x = mem.f32(work + kSwingCentreX);
    circle.centre_z = mem.f32(work + kSwingCentreZ);
    circle.radius = mem.f32(work + kSwingRadius);
    circle.angle = static_cast<double>(mem.f32(work + kSwingAngle)) * mem.f64(kSwingFactor);
    return circle;
}

// Presented at 144 Hz between the ticks too, as the set-ups above: the swing carries the creature
// and its body through the end of the circle's x within a tick (ticks 2465 and 3054), which the
// frames follow.
TEST_F(Section37RiderBeatenTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    frames.on_circles(swing_circle);
    run_presented_played_stage(check, frames, kPlayedEncounter, kRiderBeaten.ticks);
    stage_overlay_test::expect_recorded_ticks_hold(check, rider_beaten_starts_left_open());
    frames.expect_paths_hold(rider_beaten_starts_left_open(), kMovedBy.at(kRiderBeaten.name),
                             stage_overlay_test::kinds_moved_over_set_ups(kMovedBy));
}

TEST_F(Section37RiderBeatenTest, TheNativeEnemyLayerHasATermAtEverySiteTheStageMeets) {
    const std::vector<std::uint32_t> sites{VELM_SECTION37_HOOK_SITES(VELM_HOOK_SITE_KEY)};
    stage_overlay_test::expect_a_term_at_every_site(
        run_played_unreviewed_store_road(kPlayedEncounter, kRiderBeaten.ticks), sites, sites_never_met(kRiderBeaten));
}

}  // namespace section37_stage_run_test
