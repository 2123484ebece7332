// Section 13 as the world brings it in: loaded into slot B from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by;
// and the stage played on the real object library with the scripted player.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/played_store_roads.h"
#include "game/section01/game_state.h"
#include "game/section13/addresses.h"
#include "game/section13/hook_sites.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace section13_stage_run_test {

using namespace game::section13;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;
// Factors left unwatched: kTrapShrinkFraction. In this run their products take inputs (whole angles and
// counts, or a sum into a larger result) for which the double step rounds as the single one does,
// and the probe cannot tell the two apart there.

// The kinds placed at spawn points; the shots come from the launcher.
const std::vector<std::int16_t> kSpawned{326, 327, 493, 494};

// Every state each kind's routines name.
const stage_overlay_test::StatesReached kEveryState{{326, {1, 2, 10}}, {327, {1, 2, 10}}, {328, {1, 10}},
                                                    {329, {1, 10}},    {493, {1, 100}},   {494, {1, 100}}};

stage_overlay_test::StatesReached only(const std::vector<std::int16_t>& kinds) {
    stage_overlay_test::StatesReached states;
    for (const std::int16_t kind : kinds) {
        states[kind] = kEveryState.at(kind);
    }
    return states;
}

// Which kinds the lists create is cartridge data; the lists name the animation slots each kind
// sets: the trap's three, one of each shot, and the trap's two hit shapes, closed and open.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kKind326List, 326, 3, 2},
                      {kKind327List, 327},
                      {kStraightShotList, 328, 1},
                      {kHeldShotList, 329, 1},
                      {kKind493List, 493},
                      {kKind494List, 494}},
            .sprite_scripts = {},
            .jump_tables = {},
            .slot = stage_overlay_test::kStageSlotB};
}

// The doubles of the played run, values chosen for it: the trap a quarter smaller a frame; the
// launcher smoking above half size, gone below 0.1 at 0.3 a frame; the shots growing by 0.05 and
// swelling halfway; the vanishing objects a quarter a frame down to 0.1.
stage_overlay_test::OverlayData played_overlay_data() {
    stage_overlay_test::OverlayData data = overlay_data();
    // The world's pickup the carrier drops (pickup kind 118).
    data.lists.push_back({kCarriedItemList, 118});
    data.doubles = {{kTrapShrinkFraction, 0.25},          {kLauncherEffectThreshold, 0.5},
                    {kLauncherEffectScale, 0.1, factor},  {kLauncherEndThreshold, 0.1},
                    {kLauncherShrinkStep, 0.3},           {kStraightShotGrowth, 0.05},
                    {kStraightShotApproach, 0.5, factor}, {kHeldShotGrowth, 0.05},
                    {kKind493ShrinkStep, 0.25},           {kKind493End, 0.1},
                    {kKind494ShrinkStep, 0.25},           {kKind494End, 0.1}};
    return data;
}

class Section13StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section13StageRunTest() : stage_overlay_test::StageRunTest(velm_section13_definition(), overlay_data()) {}
};

class Section13PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section13PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section13_definition(), played_overlay_data(), World::Played) {}
};

TEST_F(Section13StageRunTest, LoadsIntoSlotBSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kKind494List + 2), 494u) << "the overlay's data came with it";
}

TEST_F(Section13StageRunTest, EachStoreRowNamesTheFieldItsOwnRoutineStoresTo) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(run_store_row_road(kSpawned, 1200)), 0u);
}

TEST_F(Section13StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 1200);
    stage_overlay_test::expect_a_term_at_every_store(found);
}

TEST_F(Section13PlayedStageTest, PlaysTheTrapOnTheRealObjectLibrary) {
    const stage_overlay_test::StatesReached reached = run_played_stage({326}, 1800);
    stage_overlay_test::expect_states_reached(reached, only({326}));
}

// The launcher faces 30 degrees, so that the player it waits by stands at either side in turn; it
// carries the item, which it drops as it goes down.
TEST_F(Section13PlayedStageTest, PlaysTheCarrierLauncherAndItsShotsOnTheRealObjectLibrary) {
    played_waits_by = {327};
    spawn_values[0].yaw = 30;
    spawn_values[0].extra = 1;
    const stage_overlay_test::StatesReached reached = run_played_stage({327}, 1800, {}, {328, 329});
    stage_overlay_test::expect_states_reached(reached, only({327, 328, 329}));
    EXPECT_EQ(call().arg(kCarrierDownFlag).call_at(game::section01::fn::velm_event_flag_test).v0(), 1u)
        << "the carrier went down";
}

TEST_F(Section13PlayedStageTest, PlaysTheVanishingObjectsOnTheRealObjectLibrary) {
    const stage_overlay_test::StatesReached reached = run_played_stage({493, 494}, 1800, {{23}, {23}});
    stage_overlay_test::expect_states_reached(reached, only({493, 494}));
}

}  // namespace section13_stage_run_test

namespace section13_stage_run_test {

// A played set-up of the section: the kinds spawned, those other objects bring, the items the party
// holds, the kinds the player waits by and the launcher's spawn values.
struct PlayedSetUp {
    const char* name;
    std::vector<std::int16_t> spawned;
    std::vector<std::int16_t> later;
    std::vector<stage_overlay_test::ItemUse> items;
    std::vector<std::int16_t> waits_by;
    bool carrier_at_30_degrees;
};

const std::vector<PlayedSetUp> kPlayedSetUps{{"Trap", {326}, {}, {}, {}, false},
                                             {"Launcher", {327}, {328, 329}, {}, {327}, true},
                                             {"VanishingObjects", {493, 494}, {}, {{23}, {23}}, {}, false}};

// One played set-up in a fixture of its own, so that the section's rows and sites can be checked
// over the set-ups together.
class PlayedSetUpRun : public Section13PlayedStageTest {
public:
    void TestBody() override {}
    void prepare(const PlayedSetUp& s) {
        played_waits_by = s.waits_by;
        if (s.carrier_at_30_degrees) {
            spawn_values[0].yaw = 30;
            spawn_values[0].extra = 1;
        }
    }
    stage_overlay_test::StoreRowRoad rows(const PlayedSetUp& s) {
        prepare(s);
        return run_played_store_row_road(s.spawned, 1800, s.items, s.later);
    }
    stage_overlay_test::UnreviewedStores stores(const PlayedSetUp& s) {
        prepare(s);
        return run_played_unreviewed_store_road(s.spawned, 1800, s.items, s.later);
    }
    void recorded(stage_overlay_test::RecordedTickCheck& check, const PlayedSetUp& s) {
        prepare(s);
        run_recorded_played_stage(check, s.spawned, 600, s.items, s.later);
    }
};

// Every store row of the section met in one of the played set-ups at least, each landing where it
// says in every set-up that meets it.
TEST(Section13PlayedStoreRoads, EveryStoreRowIsMetAndLandsWhereItSays) {
    stage_overlay_test::expect_rows_met_over_set_ups(kPlayedSetUps,
                                                     [](const PlayedSetUp& s) { return PlayedSetUpRun{}.rows(s); }, {});
}

// Every equation-hook site met in one of the played set-ups, each with its native term.
TEST(Section13PlayedStoreRoads, TheNativeEnemyLayerHasATermAtEverySiteTheSetUpsMeet) {
    stage_overlay_test::expect_a_term_at_every_site_over_set_ups(
        kPlayedSetUps, [](const PlayedSetUp& s) { return PlayedSetUpRun{}.stores(s); },
        {VELM_SECTION13_HOOK_SITES(VELM_HOOK_SITE_KEY)}, {});
}

// Every enemy of the played set-ups recorded by the native enemy layer on each of 600 ticks, each
// recorded float on the tick's values at u = 0 and u = 1.
class Section13RecordedStageTest : public PlayedSetUpRun, public ::testing::WithParamInterface<PlayedSetUp> {};

TEST_P(Section13RecordedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    recorded(check, GetParam());
    stage_overlay_test::expect_recorded_ticks_hold(check, {});
}

INSTANTIATE_TEST_SUITE_P(PlayedSetUps, Section13RecordedStageTest, ::testing::ValuesIn(kPlayedSetUps),
                         [](const ::testing::TestParamInfo<PlayedSetUp>& info) {
                             return std::string{info.param.name};
                         });

}  // namespace section13_stage_run_test
