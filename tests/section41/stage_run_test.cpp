// Section 41 as the world brings it in: loaded into slot B from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by;
// and the stage played on the real object library with the scripted player.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/played_store_roads.h"
#include "game/section41/addresses.h"
#include "game/section41/hook_sites.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace section41_stage_run_test {

using namespace game::section41;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

// The kinds placed at spawn points; the shots, hoppers, segments and the pop-up child come from
// other objects.
const std::vector<std::int16_t> kSpawned{274, 275, 370, 372, 511, 539, 580, 581};

// Every state each kind's routines name. The emitter of hoppers has none of its own.
const stage_overlay_test::StatesReached kEveryState{
    {274, {1, 2}}, {275, {1, 2, 3, 4, 10}}, {276, {1, 10}},  {370, {1}},
    {371, {1, 2}}, {372, {1, 10}},          {373, {1, 2}},   {511, {1}},
    {538, {1, 2}}, {539, {1, 2}},           {580, {1, 100}}, {581, {1, 100}}};

// The states of `kinds` of every state.
stage_overlay_test::StatesReached only(const std::vector<std::int16_t>& kinds) {
    stage_overlay_test::StatesReached states;
    for (const std::int16_t kind : kinds) {
        states[kind] = kEveryState.at(kind);
    }
    return states;
}

// Which kinds the lists create is cartridge data; the lists name the animation slots each kind
// sets, as their room in the data and the played world allow: the shooter's six (its seventh, the
// turn to the right, it then leaves unset), one of the chaser, the shot and the
// segment.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kKind274List, 274, 1},
                      {kKind275List, 275, 6},
                      {kShotList, 276, 1},
                      {kKind370List, 370},
                      {kHopperList, 371},
                      {kKind372List, 372},
                      {kSegmentList, 373, 1},
                      {kKind511List, 511},
                      {kPopUpChildList, 538},
                      {kKind539List, 539},
                      {kKind580List, 580},
                      {kKind581List, 581}},
            .sprite_scripts = {kShotScript, kKind539Script, kHopperScript},
            .jump_tables = {{kKind275StateTable, 10}, {kKind275AimTable, 5}},
            .slot = stage_overlay_test::kStageSlotB};
}

// The doubles of the played run, values chosen for it: each bounce of a drop half the one before;
// the struck carrier's scale halfway to 2 each frame; the scaling prop's scale down by a quarter to
// below -0.9, where it ends.
stage_overlay_test::OverlayData played_overlay_data() {
    stage_overlay_test::OverlayData data = overlay_data();
    data.doubles = {{kChaserDropFactor, 0.5, factor},
                    {kChaserBounceFactor, 0.5, factor},
                    {kShooterDropFactor, 0.5, factor},
                    {kShooterBounceFactor, 0.5, factor},
                    {kStruckTargetScale, 2.0},
                    {kStruckBlend, 0.5, factor},
                    {kVanishStep, 0.25},
                    {kVanishEnd, -0.9}};
    return data;
}

class Section41StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section41StageRunTest() : stage_overlay_test::StageRunTest(velm_section41_definition(), overlay_data()) {
        // The chain emitter makes chains of four; the shuttle's second point lies 400 along x and 300 up.
        spawn_values[3].parameters = {4, 0, 0};
        spawn_values[4].parameters = {1, 500, 300};
    }
};

class Section41PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section41PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section41_definition(), played_overlay_data(), World::Played) {}
};

TEST_F(Section41StageRunTest, LoadsIntoSlotBSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kKind581List + 2), 581u) << "the overlay's data came with it";
    EXPECT_GT(runs_of(371), 0u) << "the hoppers";
    EXPECT_GT(runs_of(373), 0u) << "the segments";
}

TEST_F(Section41StageRunTest, EachStoreRowNamesTheFieldItsOwnRoutineStoresTo) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(run_store_row_road(kSpawned, 1200)), 0u);
}

TEST_F(Section41StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 1200);
    stage_overlay_test::expect_a_term_at_every_store(found);
}

// The section's kinds over played runs: the rolling kinds; the emitters with what they throw out
// and the shuttle; the carrier struck by the spinning shot, and the two props the items 6 and 23
// start.
TEST_F(Section41PlayedStageTest, PlaysTheRollingKindsOnTheRealObjectLibrary) {
    played_waits_by = {275};
    const stage_overlay_test::StatesReached reached = run_played_stage({274, 275}, 1800, {}, {276});
    stage_overlay_test::expect_states_reached(reached, only({274, 275, 276}));
}

TEST_F(Section41PlayedStageTest, PlaysTheEmittersAndTheShuttleOnTheRealObjectLibrary) {
    const stage_overlay_test::StatesReached reached = run_played_stage({370, 372, 511}, 1800, {}, {371, 373});
    stage_overlay_test::expect_states_reached(reached, only({370, 371, 372, 373, 511}));
}

TEST_F(Section41PlayedStageTest, PlaysTheCarrierAndThePropsOnTheRealObjectLibrary) {
    played_weapon = stage_overlay_test::played_world::kSpinningShotItem;
    const stage_overlay_test::StatesReached reached = run_played_stage({539, 580, 581}, 1800, {{6}, {23}}, {538});
    stage_overlay_test::expect_states_reached(reached, only({538, 539, 580, 581}));
}

// A played set-up of the section: the kinds spawned, those other objects bring, the items the party
// holds and the kinds the player waits by.
struct PlayedSetUp {
    const char* name;
    std::vector<std::int16_t> spawned;
    std::vector<std::int16_t> later;
    std::vector<stage_overlay_test::ItemUse> items;
    std::vector<std::int16_t> waits_by;
    bool spinning_shot;
};

// The rolling kinds twice: the player passing by, so that they stop when it has gone, and waiting
// by the shooter, whose hits bring it down while it aims.
const std::vector<PlayedSetUp> kPlayedSetUps{{"RollingKinds", {274, 275}, {276}, {}, {}, false},
                                             {"ShooterDown", {275}, {276}, {}, {275}, false},
                                             {"EmittersAndShuttle", {370, 372, 511}, {371, 373}, {}, {}, false},
                                             {"CarrierAndProps", {539, 580, 581}, {538}, {{6}, {23}}, {}, true}};

// One played set-up in a fixture of its own, so that the section's rows and sites can be checked
// over the set-ups together.
class PlayedSetUpRun : public Section41PlayedStageTest {
public:
    void TestBody() override {}
    void prepare(const PlayedSetUp& s) {
        played_waits_by = s.waits_by;
        if (s.spinning_shot) {
            played_weapon = stage_overlay_test::played_world::kSpinningShotItem;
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
TEST(Section41PlayedStoreRoads, EveryStoreRowIsMetAndLandsWhereItSays) {
    stage_overlay_test::expect_rows_met_over_set_ups(kPlayedSetUps,
                                                     [](const PlayedSetUp& s) { return PlayedSetUpRun{}.rows(s); }, {});
}

// Every equation-hook site met in one of the played set-ups, each with its native term.
TEST(Section41PlayedStoreRoads, TheNativeEnemyLayerHasATermAtEverySiteTheSetUpsMeet) {
    stage_overlay_test::expect_a_term_at_every_site_over_set_ups(
        kPlayedSetUps, [](const PlayedSetUp& s) { return PlayedSetUpRun{}.stores(s); },
        {VELM_SECTION41_HOOK_SITES(VELM_HOOK_SITE_KEY)}, {});
}

// Every enemy of the played set-ups recorded by the native enemy layer on each of 600 ticks, each
// recorded float on the tick's values at u = 0 and u = 1. The rolling shooter's set-ups hold the
// tick its uncurling animation ends, held at its end: the recording must see the end the game's
// own flag reports and stand upright, its roll at 0x8022ED58 at 0 as the tick's.
const std::vector<PlayedSetUp> kRecordedSetUps{
    {"Chaser", {274}, {}, {}, {}, false}, kPlayedSetUps[0], kPlayedSetUps[1], kPlayedSetUps[2], kPlayedSetUps[3]};

class Section41RecordedStageTest : public PlayedSetUpRun, public ::testing::WithParamInterface<PlayedSetUp> {};

TEST_P(Section41RecordedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    recorded(check, GetParam());
    stage_overlay_test::expect_recorded_ticks_hold(check, {});
}

INSTANTIATE_TEST_SUITE_P(PlayedSetUps, Section41RecordedStageTest, ::testing::ValuesIn(kRecordedSetUps),
                         [](const ::testing::TestParamInfo<PlayedSetUp>& info) {
                             return std::string{info.param.name};
                         });

}  // namespace section41_stage_run_test
