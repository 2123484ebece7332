// Section 39 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, the creature spawned from the area's list with its first part, and 600 ticks
// on the real object library; and the encounter played with the scripted player to its end.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/unreviewed_store_road.h"
#include "game/section39/addresses.h"
#include "game/section39/creature.h"
#include "game/section39/hook_sites.h"
#include "game/section39/subordinates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace section39_stage_run_test {

using namespace game::section39;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;
// Factors left unwatched: kRiseArgumentFactor. In this run their products take inputs (whole angles and
// counts, or a sum into a larger result) for which the double step rounds as the single one does,
// and the probe cannot tell the two apart there.

// Which kinds the lists create is cartridge data: here the creature's group makes the creature,
// child 0 is the part that rides it whole (473), child 1 the grower (475), the ending's group the
// exit (476) and the hidden group the camera-mode part (477). The grower grows over the creature
// and child 0: in a played run its list names the wide hit shape, which a shot meets first. It takes
// hits on its own hit points (its kind is one whose hits only contact type 15 makes count, a test
// the contact handling makes of the hit-point owner).
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kCreatureList, 472, 5},
                      {kChild0List, 473, 1},
                      {.list = kChild1List,
                       .kind = 475,
                       .hit_shapes = 1,
                       .first_hit_shape = stage_overlay_test::played_world::kWideHitShape},
                      {kEndingList, 476, 1, 0, stage_overlay_test::played_world::kAnimationSlots + 7},
                      {kHiddenGroupList, 477, 1}},
            .sprite_scripts = {kCreatureScript, kExitScript, kHiddenGroupScript},
            .jump_tables = {{kStateTable, 10}},
            .doubles = {{kEntranceArgumentFactor, 3.14159265358979 / 180.0, factor},
                        {kRiseArgumentFactor, 3.14159265358979 / 180.0},
                        {kFallScaleStep, 0.05},
                        {kGrowLimit, 0.55},
                        {kGrowTarget, 0.65},
                        {kGrowRate, 0.2, factor},
                        {kShrinkLimit, 0.1},
                        {kGrowerShrinkStep, 0.05},
                        {kExitShrinkStep, 0.05},
                        {kExitEndLimit, 0.1}},
            .descriptors = {{477, fn::velm_s39_hidden_group_spawn}, {.kind = 475, .parts_own_hit_points = true}}};
}

class Section39StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section39StageRunTest() : stage_overlay_test::StageRunTest(velm_section39_definition(), overlay_data()) {}
};

TEST_F(Section39StageRunTest, LoadsIntoSlotASpawnsTheCreatureAndRuns600TicksOnTranslatedCode) {
    run_stage({472, 477});
    EXPECT_EQ(mem.u16(kCreatureList + 2), 472u) << "the overlay's data came with it";
    EXPECT_GT(runs_of(473), 0u) << "child 0";
}

// The thin world's creature enters and aims at the still player: the aim's rows land where they say.
TEST_F(Section39StageRunTest, EachStoreRowTheRunMeetsLandsWhereItSays) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(run_store_row_road({472, 477}, 1200)), 0u);
}

class Section39PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section39PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section39_definition(), overlay_data(), World::Played) {}
};

// The played encounter: the creature and the camera-mode part's spawn point, the player visiting
// too what the encounter brings (child 0, the grower, the exit).
const stage_overlay_test::PlayedSetUp kPlayedEncounter{{472, 477}, {}, {473, 475, 476}};

// With the descriptors' 3 hit points the first hit on child 0 leaves the creature below 5: it is
// knocked down, hops and is beaten, and its ending's exit plays.
const stage_overlay_test::StatesReached kEveryStateOfTheEncounter{
    {472, {1, 3, 4, 6, 10}}, {473, {1}}, {476, {1}}, {477, {1}}};

// The ending's list names a long animation (450 ticks), so the exit shrinks away once it passes
// 400 and requests the next area.
TEST_F(Section39PlayedStageTest, PlaysOnTheRealObjectLibraryAndReachesEveryState) {
    stage_overlay_test::expect_states_reached(run_played_stage(kPlayedEncounter, 3600), kEveryStateOfTheEncounter);
    EXPECT_EQ(area_requested(), (AreaRequest{354, 1}));
}

// With 8 hit points the second hit on child 0 leaves 6: the grower rides in as child 1 and the
// creature turns immune. The grower, grown over child 0, takes the shots from then on: the
// straight shot is not of the one contact type (15) that costs it a hit point, so the creature
// stays immune and charging. The opening shot, of that type, beats the grower (its shrink, state
// 10), which leaves the creature open to its knock-down, hop and defeat.
// Ticks enough for the opening shot's set-up to beat the grower, then the creature, and for the exit
// to shrink away.
constexpr int kGrowerBeatenTicks = 4800;

class Section39GrowerPlayedTest : public stage_overlay_test::StageRunTest {
protected:
    static stage_overlay_test::OverlayData sturdy_creature() {
        stage_overlay_test::OverlayData data = overlay_data();
        data.descriptors.push_back({.kind = 472, .hit_points = 8});
        return data;
    }
    Section39GrowerPlayedTest()
        : stage_overlay_test::StageRunTest(velm_section39_definition(), sturdy_creature(), World::Played) {}
};

TEST_F(Section39GrowerPlayedTest, SixHitPointsBringTheGrowerAndKeepTheCreatureCharging) {
    const stage_overlay_test::StatesReached reached = run_played_stage(kPlayedEncounter, 3600);
    stage_overlay_test::expect_states_reached(reached, {{472, {1, 3}}, {473, {1}}, {475, {1}}, {477, {1}}});
    EXPECT_EQ(area_requested(), std::nullopt);
}

TEST_F(Section39GrowerPlayedTest, TheOpeningShotShrinksTheGrowerAndBeatsTheCreatureAfterIt) {
    played_weapon = stage_overlay_test::played_world::kOpeningShotItem;
    const stage_overlay_test::StatesReached reached = run_played_stage(kPlayedEncounter, kGrowerBeatenTicks);
    stage_overlay_test::expect_states_reached(
        reached, {{472, {1, 3, 4, 6, 10}}, {473, {1}}, {475, {1, 10}}, {476, {1}}, {477, {1}}});
    EXPECT_EQ(area_requested(), (AreaRequest{354, 1})) << "the exit, shrunk away, leads out";
}

// The played encounter's roads through the native enemy layer, on the set-ups above (the sturdier
// creature shot with either weapon): what each never meets, with why, and the recorded floats whose value at the tick's start it leaves open.
struct PlayedRoad {
    const char* name;
    std::int8_t creature_hit_points;
    // Ticks enough for the set-up's last store: the exit's shrink, past its 400th animation frame
    // after the defeat; the grower's growth.
    int ticks;
    std::set<std::uint32_t> rows_never_met;
    std::set<std::uint32_t> sites_never_met;
    std::set<stage_overlay_test::RecordedSite> starts_left_open;
    std::int32_t weapon = stage_overlay_test::played_world::kShootingItem;
};

// The grower's sites: its growth comes only with the sturdier creature, and its shrink only with
// the opening shot, the one weapon that costs it hit points.
const std::set<std::uint32_t> kGrowSites{site::kGrowScaleXSite, site::kGrowScaleZSite, site::kGrowScaleYSite};
const std::set<std::uint32_t> kShrinkRows{site::kShrinkUniformSite};
const std::set<std::uint32_t> kShrinkSites{site::kShrinkUniformSite, site::kShrinkScaleXSite, site::kShrinkScaleZSite,
                                           site::kShrinkScaleYSite};

std::set<std::uint32_t> joined(std::initializer_list<std::set<std::uint32_t>> sets) {
    std::set<std::uint32_t> all;
    for (const std::set<std::uint32_t>& s : sets) {
        all.insert(s.begin(), s.end());
    }
    return all;
}

// Child 0's scale is a sine in double precision, the game's in single: at the tick's start the two
// part by a rounding now and then, and on the entrance's first tick the child still has the scale
// it was created with.
const std::set<stage_overlay_test::RecordedSite> kChildScaleStarts{{472, site::kEntranceChildScaleXSite},
                                                                   {472, site::kEntranceChildScaleZSite},
                                                                   {472, site::kEntranceChildScaleYSite}};

// What the sturdier creature shot with the straight shot never reaches: the knockdown, the hop and the defeat, and the exit.
const std::set<std::uint32_t> kAfterTheCharge{site::kShakeHeightSite, site::kShakePitchSite, site::kFallScaleXSite,
                                              site::kFallScaleZSite,  site::kFallScaleYSite, site::kHopHeadingSite,
                                              site::kHopYawSite,      site::kJumpSpeedSite,  site::kBrakeSpeedSite,
                                              site::kDefeatShakeSite, site::kExitShrinkSite};
const std::set<std::uint32_t> kRowsAfterTheCharge{site::kFallScaleXSite, site::kHopHeadingSite, site::kJumpSpeedSite,
                                                  site::kBrakeSpeedSite, site::kExitShrinkSite};

const std::vector<PlayedRoad> kPlayedRoads{
    {"Encounter", 0, 2000, kShrinkRows, joined({kGrowSites, kShrinkSites}), kChildScaleStarts},
    {"Grower", 8, 1200, joined({kShrinkRows, kRowsAfterTheCharge}), joined({kShrinkSites, kAfterTheCharge}),
     kChildScaleStarts},
    {"GrowerShrunk",
     8,
     kGrowerBeatenTicks,
     {},
     {},
     kChildScaleStarts,
     stage_overlay_test::played_world::kOpeningShotItem}};

stage_overlay_test::OverlayData road_data(const PlayedRoad& r) {
    stage_overlay_test::OverlayData data = overlay_data();
    if (r.creature_hit_points != 0) {
        data.descriptors.push_back({.kind = 472, .hit_points = r.creature_hit_points});
    }
    return data;
}

class Section39PlayedRoadTest : public stage_overlay_test::StageRunTest,
                                public ::testing::WithParamInterface<PlayedRoad> {
protected:
    Section39PlayedRoadTest()
        : stage_overlay_test::StageRunTest(velm_section39_definition(), road_data(GetParam()), World::Played) {
        played_weapon = GetParam().weapon;
    }
};

// Every enemy recorded by the native enemy layer on each tick, each recorded float on the tick's
// values at u = 0 and u = 1.
// Presented at 144 Hz between the ticks too, every recorded enemy's x, y, z and yaw keep to the way
// from one tick's value to the next (presented_frames.h).
TEST_P(Section39PlayedRoadTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, kPlayedEncounter, GetParam().ticks);
    stage_overlay_test::expect_recorded_ticks_hold(check, GetParam().starts_left_open);
    frames.expect_paths_hold(GetParam().starts_left_open);
}

TEST_P(Section39PlayedRoadTest, EveryStoreRowItMeetsLandsWhereItSays) {
    const stage_overlay_test::StoreRowRoad road = run_played_store_row_road(kPlayedEncounter, GetParam().ticks);
    stage_overlay_test::expect_rows_met_to_land(road);
    stage_overlay_test::expect_rows_never_met(road, GetParam().rows_never_met);
}

TEST_P(Section39PlayedRoadTest, TheNativeEnemyLayerHasATermAtEverySiteItMeets) {
    const std::vector<std::uint32_t> sites{VELM_SECTION39_HOOK_SITES(VELM_HOOK_SITE_KEY)};
    stage_overlay_test::expect_a_term_at_every_site(
        run_played_unreviewed_store_road(kPlayedEncounter, GetParam().ticks), sites, GetParam().sites_never_met);
}

INSTANTIATE_TEST_SUITE_P(PlayedRoads, Section39PlayedRoadTest, ::testing::ValuesIn(kPlayedRoads),
                         [](const ::testing::TestParamInfo<PlayedRoad>& info) { return std::string{info.param.name}; });

}  // namespace section39_stage_run_test
