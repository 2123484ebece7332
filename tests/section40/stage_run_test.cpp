// Section 40 as the world brings it in: loaded into slot B from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by;
// and the stage played on the real object library with the scripted player.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/played_store_roads.h"
#include "game/section40/addresses.h"
#include "game/section40/hook_sites.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace section40_stage_run_test {

using namespace game::section40;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

// The kinds placed at spawn points; the ball comes from the charger.
const std::vector<std::int16_t> kSpawned{290, 291, 321, 579};

// Every state each kind's routines name.
const stage_overlay_test::StatesReached kEveryState{
    {290, {1, 2, 10}}, {291, {1, 2, 3, 10}}, {292, {1, 10}}, {321, {1, 2}}, {579, {1, 100}}};

// The states of `kinds` of every state.
stage_overlay_test::StatesReached only(const std::vector<std::int16_t>& kinds) {
    stage_overlay_test::StatesReached states;
    for (const std::int16_t kind : kinds) {
        states[kind] = kEveryState.at(kind);
    }
    return states;
}

// Which kinds the lists create is cartridge data; the lists name the animation slots each kind
// sets: the sentinel's two, the charger's five and the circler's one.
stage_overlay_test::OverlayData overlay_data() {
    return {
        .lists = {{kKind290List, 290, 2},
                  {kKind291List, 291, 5},
                  {kBallList, 292},
                  {kKind321List, 321, 1},
                  {kKind579List, 579}},
        .sprite_scripts = {kChaseScript2, kChaseScript3, kChaseScript4, kCircleScript2, kCircleScript3, kCircleScript4},
        .jump_tables = {},
        .slot = stage_overlay_test::kStageSlotB};
}

// The doubles of the played run, values chosen for it: the charger launches at or below the given
// fraction of its hit points, sways by degrees, lets its ball go at scale 2 (grown 0.05 a frame from
// 0.1, past the unit scale a new record has), tips over 1 degree
// per frame faster each frame lifting 0.1 a degree, and shrinks by 0.1 down to 0.1; the circler's
// pulse by degrees.
stage_overlay_test::OverlayData played_overlay_data(double threshold_fraction = 0.5) {
    stage_overlay_test::OverlayData data = overlay_data();
    data.doubles = {{kThresholdFraction, threshold_fraction, factor},
                    {kSwayRadians, 0.017453292519943295, factor},
                    {kReleaseScale, 2.0},
                    {kFallAcceleration, 1.0},
                    {kFallLift, 0.1, factor},
                    {kShrinkEnd, 0.1},
                    {kShrinkStep, 0.1},
                    {kBallGrowth, 0.05},
                    {kPulseRadians, 0.017453292519943295, factor}};
    return data;
}

class Section40StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section40StageRunTest() : stage_overlay_test::StageRunTest(velm_section40_definition(), overlay_data()) {}
};

class Section40PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section40PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section40_definition(), played_overlay_data(), World::Played) {}
};

TEST_F(Section40StageRunTest, LoadsIntoSlotBSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kKind579List + 2), 579u) << "the overlay's data came with it";
}

TEST_F(Section40StageRunTest, EachStoreRowNamesTheFieldItsOwnRoutineStoresTo) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(run_store_row_road(kSpawned, 1200)), 0u);
}

TEST_F(Section40StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 1200);
    stage_overlay_test::expect_a_term_at_every_store(found);
}

TEST_F(Section40PlayedStageTest, PlaysTheHoveringKindsAndTheRiserOnTheRealObjectLibrary) {
    const stage_overlay_test::StatesReached reached = run_played_stage({290, 321, 579}, 1800, {{6}}, {});
    stage_overlay_test::expect_states_reached(reached, only({290, 321, 579}));
}

// The charger above its threshold (half its hit points) charges until the player's hits bring it
// to launching and then down, too soon for a ball; one whose threshold is all its hit points
// launches from its rise on, and its balls fly at the player.
TEST_F(Section40PlayedStageTest, PlaysTheChargerOnTheRealObjectLibrary) {
    played_waits_by = {291};
    const stage_overlay_test::StatesReached reached = run_played_stage({291}, 1800, {}, {292});
    stage_overlay_test::expect_states_reached(reached, only({291}));
}

class Section40LaunchingStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section40LaunchingStageTest()
        : stage_overlay_test::StageRunTest(velm_section40_definition(), played_overlay_data(1.0), World::Played) {}
};

TEST_F(Section40LaunchingStageTest, PlaysTheLaunchingChargerAndItsBallsOnTheRealObjectLibrary) {
    const stage_overlay_test::StatesReached reached = run_played_stage({291}, 1800, {}, {292});
    stage_overlay_test::StatesReached expected = only({291, 292});
    expected[291].erase(game::section40::kChargerCharge);
    stage_overlay_test::expect_states_reached(reached, expected);
}

// A played set-up of the section: the kinds spawned, those other objects bring, the items the party
// holds, the kinds the player waits by and the charger's threshold fraction.
struct PlayedSetUp {
    const char* name;
    std::vector<std::int16_t> spawned;
    std::vector<std::int16_t> later;
    std::vector<stage_overlay_test::ItemUse> items;
    std::vector<std::int16_t> waits_by;
    double threshold_fraction;
};

const std::vector<PlayedSetUp> kPlayedSetUps{{"HoveringKindsAndRiser", {290, 321, 579}, {}, {{6}}, {}, 0.5},
                                             {"SentinelShot", {290}, {}, {}, {290}, 0.5},
                                             {"CirclerTouched", {321}, {}, {}, {321}, 0.5},
                                             {"Charger", {291}, {292}, {}, {291}, 0.5},
                                             {"LaunchingCharger", {291}, {292}, {}, {}, 1.0}};

// One played set-up in a fixture of its own, so that the section's rows and sites can be checked
// over the set-ups together.
class PlayedSetUpRun : public stage_overlay_test::StageRunTest {
public:
    // A run of its own, outside a test's fixture, and the fixture of a test of its own.
    explicit PlayedSetUpRun(const PlayedSetUp& s)
        : stage_overlay_test::StageRunTest(velm_section40_definition(), played_overlay_data(s.threshold_fraction),
                                           World::Played),
          set_up_(s) {
        played_waits_by = s.waits_by;
    }
    void TestBody() override {}
    stage_overlay_test::StoreRowRoad rows() {
        return run_played_store_row_road(set_up_.spawned, 1800, set_up_.items, set_up_.later);
    }
    stage_overlay_test::UnreviewedStores stores() {
        return run_played_unreviewed_store_road(set_up_.spawned, 1800, set_up_.items, set_up_.later);
    }
    void recorded(stage_overlay_test::RecordedTickCheck& check) {
        run_recorded_played_stage(check, set_up_.spawned, 600, set_up_.items, set_up_.later);
    }

private:
    PlayedSetUp set_up_;
};

// Every store row of the section met in one of the played set-ups at least, each landing where it
// says in every set-up that meets it.
TEST(Section40PlayedStoreRoads, EveryStoreRowIsMetAndLandsWhereItSays) {
    stage_overlay_test::expect_rows_met_over_set_ups(kPlayedSetUps,
                                                     [](const PlayedSetUp& s) { return PlayedSetUpRun{s}.rows(); }, {});
}

// Every equation-hook site met in one of the played set-ups, each with its native term.
TEST(Section40PlayedStoreRoads, TheNativeEnemyLayerHasATermAtEverySiteTheSetUpsMeet) {
    stage_overlay_test::expect_a_term_at_every_site_over_set_ups(
        kPlayedSetUps, [](const PlayedSetUp& s) { return PlayedSetUpRun{s}.stores(); },
        {VELM_SECTION40_HOOK_SITES(VELM_HOOK_SITE_KEY)}, {});
}

// Every enemy of the played set-ups recorded by the native enemy layer on each of 600 ticks, each
// recorded float on the tick's values at u = 0 and u = 1.
class Section40RecordedStageTest : public ::testing::WithParamInterface<PlayedSetUp>, public PlayedSetUpRun {
protected:
    Section40RecordedStageTest() : PlayedSetUpRun(GetParam()) {}
};

TEST_P(Section40RecordedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    recorded(check);
    stage_overlay_test::expect_recorded_ticks_hold(check, {});
}

INSTANTIATE_TEST_SUITE_P(PlayedSetUps, Section40RecordedStageTest, ::testing::ValuesIn(kPlayedSetUps),
                         [](const ::testing::TestParamInfo<PlayedSetUp>& info) {
                             return std::string{info.param.name};
                         });

}  // namespace section40_stage_run_test
