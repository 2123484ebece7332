// Section 43 as the world brings it in: loaded into slot B from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by;
// and the stage played on the real object library with the scripted player.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/played_store_roads.h"
#include "game/section43/addresses.h"
#include "game/section43/hook_sites.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace section43_stage_run_test {

using namespace game::section43;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;
namespace site = game::section43::site;

// The kinds placed at spawn points; the mouth, the crown and the puffs come from other objects.
const std::vector<std::int16_t> kSpawned{322, 323, 395};

// Every state each kind's routines name.
const stage_overlay_test::StatesReached kEveryState{
    {322, {1, 2}}, {323, {1, 2, 100, 101}}, {324, {1, 2}}, {395, {1, 2, 10}}, {396, {1}}, {397, {1, 10}}};

// Which kinds the lists create is cartridge data; the lists name the animation slots each kind
// sets: the wanderer's one, the grazer's five, the vent's three, the crown's and the puff's one.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kKind322List, 322, 1, 1},
                      {kKind323List, 323, 5},
                      {kMouthList, 324, 0, 1},
                      {kKind395List, 395, 3},
                      {kCrownList, 396, 1},
                      {kPuffList, 397, 1}},
            .sprite_scripts = {kWandererScript, kBlinkScript, kVentRestScript, kVentAwakeScript, kVentBurstScript},
            .jump_tables = {},
            .slot = stage_overlay_test::kStageSlotB};
}

// The doubles of the played run, values chosen for it: the wanderer's degrees-to-radians factor,
// half the way to the front point and a quarter into the mouth a frame, gone at scale 0.25 and
// losing 0.1 a frame; the mouth's swell and settle halfway a frame toward 2 and 1; the puff growing
// 0.05 a frame and fading by 0.1 to 0.1.
stage_overlay_test::OverlayData played_overlay_data() {
    stage_overlay_test::OverlayData data = overlay_data();
    data.descriptors = {{322, 0, 250 * 250}};
    data.doubles = {{kWandererRadians, 0.017453292519943295, factor},
                    {kGlideFraction, 0.5, factor},
                    {kSwallowFraction, 0.25, factor},
                    {kSwallowShrink, 0.1},
                    {kSwellFraction, 0.5, factor},
                    {kSettledScale, 1.0},
                    {kSettleFraction, 0.5, factor},
                    {kPuffGrowth, 0.05},
                    {kPuffFade, 0.1}};
    return data;
}

class Section43StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section43StageRunTest() : stage_overlay_test::StageRunTest(velm_section43_definition(), overlay_data()) {
        // The grazer walks 20 frames once started.
        spawn_values[1].parameters = {0, 20, 0};
    }
};

TEST_F(Section43StageRunTest, LoadsIntoSlotBSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kPuffList + 2), 397u) << "the overlay's data came with it";
    EXPECT_GT(runs_of(324), 0u) << "the mouth";
    EXPECT_GT(runs_of(396), 0u) << "the crown";
}

TEST_F(Section43StageRunTest, EachStoreRowNamesTheFieldItsOwnRoutineStoresTo) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(run_store_row_road(kSpawned, 1200)), 0u);
}

TEST_F(Section43StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 1200);
    stage_overlay_test::expect_a_term_at_every_store(found);
}

// The grazer's state 2 has no routine and nothing in the section sets it: the world's area
// triggers do, and the played world has none.
stage_overlay_test::StatesReached played_states() {
    stage_overlay_test::StatesReached states = kEveryState;
    states[323].erase(2);
    return states;
}

// Wanderers in front of the grazer, and about its mouth (which rides above the grazer at 0, 200).
constexpr std::array<stage_overlay_test::SpawnPlace, 3> kWanderersAhead{{{150, 200}, {250, 220}, {350, 180}}};
constexpr std::array<stage_overlay_test::SpawnPlace, 3> kWanderersAtTheMouth{{{30, 200}, {-30, 220}, {0, 160}}};

// A played set-up of the section: the kinds spawned, those other objects bring, the items the party
// holds, the kinds the player waits by; the spawn points' places and parameters.
struct PlayedSetUp {
    const char* name;
    std::vector<std::int16_t> spawned;
    std::vector<std::int16_t> later;
    std::vector<stage_overlay_test::ItemUse> items;
    std::vector<std::int16_t> waits_by;
    // Where the three wanderers after the first spawn point stand.
    std::array<stage_overlay_test::SpawnPlace, 3> wanderers = kWanderersAhead;
};

// The grazer (facing +x, walking one frame once item 49 starts it) with three wanderers in front of
// it, which its spawn points make only once the player comes within 250 so that they are still
// there when it grazes; the grazer with the three wanderers about its mouth: the grazer comes
// first in the world's contact scan and its body reaches past the small mouth above it, so the
// mouth takes a wanderer in a tick when another holds the grazer's one contact; the vent with
// its crown and puffs, and shot down.
const std::vector<PlayedSetUp> kPlayedSetUps{
    {"GrazerAndWanderers", {323, 322, 322, 322}, {324}, {{49}}, {}},
    {"WanderersAboutTheMouth", {323, 322, 322, 322}, {324}, {}, {}, kWanderersAtTheMouth},
    {"Vent", {395}, {396, 397}, {}, {}},
    {"VentShot", {395}, {396, 397}, {}, {395}}};

class PlayedSetUpRun : public stage_overlay_test::StageRunTest {
public:
    // A run of its own, outside a test's fixture, and the fixture of a test of its own.
    explicit PlayedSetUpRun(const PlayedSetUp& s)
        : stage_overlay_test::StageRunTest(velm_section43_definition(), played_overlay_data(), World::Played),
          set_up_(s) {
        played_waits_by = s.waits_by;
        spawn_values[0].parameters = {1, 0, 0};
        for (std::size_t n = 0; n < s.wanderers.size(); ++n) {
            spawn_values[n + 1].place = s.wanderers[n];
        }
    }
    void TestBody() override {}
    stage_overlay_test::StatesReached states() {
        return run_played_stage(set_up_.spawned, 1800, set_up_.items, set_up_.later);
    }
    stage_overlay_test::StoreRowRoad rows() {
        return run_played_store_row_road(set_up_.spawned, 1800, set_up_.items, set_up_.later);
    }
    stage_overlay_test::UnreviewedStores stores() {
        return run_played_unreviewed_store_road(set_up_.spawned, 1800, set_up_.items, set_up_.later);
    }
    void presented(stage_overlay_test::RecordedTickCheck& check, stage_overlay_test::PresentedFrames& frames) {
        run_presented_played_stage(check, frames, set_up_.spawned, 600, set_up_.items, set_up_.later);
    }

private:
    PlayedSetUp set_up_;
};

// Every state of the section's kinds met in one of the played set-ups, but the grazer's state 2.
TEST(Section43PlayedStages, EveryKindRunsInItsStatesOnTheRealObjectLibrary) {
    stage_overlay_test::StatesReached reached;
    for (const PlayedSetUp& set_up : kPlayedSetUps) {
        PlayedSetUpRun run{set_up};
        for (const auto& [kind, states] : run.states()) {
            reached[kind].insert(states.begin(), states.end());
        }
    }
    stage_overlay_test::expect_states_reached(reached, played_states());
}

// Every store row of the section met in one of the played set-ups at least, each landing where it
// says in every set-up that meets it.
TEST(Section43PlayedStoreRoads, EveryStoreRowIsMetAndLandsWhereItSays) {
    stage_overlay_test::expect_rows_met_over_set_ups(kPlayedSetUps,
                                                     [](const PlayedSetUp& s) { return PlayedSetUpRun{s}.rows(); }, {});
}

// Every equation-hook site met in one of the played set-ups, each with its native term.
TEST(Section43PlayedStoreRoads, TheNativeEnemyLayerHasATermAtEverySiteTheSetUpsMeet) {
    stage_overlay_test::expect_a_term_at_every_site_over_set_ups(
        kPlayedSetUps, [](const PlayedSetUp& s) { return PlayedSetUpRun{s}.stores(); },
        {VELM_SECTION43_HOOK_SITES(VELM_HOOK_SITE_KEY)}, {});
}

// Every enemy of the played set-ups recorded by the native enemy layer on each of 600 ticks, each
// recorded float on the tick's values at u = 0 and u = 1.
class Section43RecordedStageTest : public ::testing::WithParamInterface<PlayedSetUp>, public PlayedSetUpRun {
protected:
    Section43RecordedStageTest() : PlayedSetUpRun(GetParam()) {}
};

// Presented at 144 Hz between the ticks too, every recorded enemy's x, y, z and yaw keep to the way
// from one tick's value to the next (presented_frames.h): the vent's shaken height among them,
// whose ease carries it past the next tick's value in the last frame before it (12 to 9: 8.990)
// unless held there.
const std::map<std::string, std::set<std::int16_t>> kMovedBy{{"GrazerAndWanderers", {322, 323, 324}},
                                                             {"WanderersAboutTheMouth", {322}},
                                                             {"Vent", {395, 397}},
                                                             {"VentShot", {395, 397}}};

TEST_P(Section43RecordedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    presented(check, frames);
    stage_overlay_test::expect_recorded_ticks_hold(check, {});
    frames.expect_paths_hold({}, kMovedBy.at(GetParam().name), stage_overlay_test::kinds_moved_over_set_ups(kMovedBy));
}

INSTANTIATE_TEST_SUITE_P(PlayedSetUps, Section43RecordedStageTest, ::testing::ValuesIn(kPlayedSetUps),
                         [](const ::testing::TestParamInfo<PlayedSetUp>& info) {
                             return std::string{info.param.name};
                         });

}  // namespace section43_stage_run_test
