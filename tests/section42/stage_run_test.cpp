// Section 42 as the world brings it in: loaded into slot B from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by;
// and the stage played on the real object library with the scripted player, who shoots the
// switches that let the doors open and uses the items that open the mechanism.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/played_store_roads.h"
#include "game/section01/game_state.h"
#include "game/section42/addresses.h"
#include "game/section42/hook_sites.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace section42_stage_run_test {

using namespace game::section42;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;
namespace site = game::section42::site;

// The kinds placed at spawn points; the markers and what they release come from the timer, the
// buttons and the top from the turntable.
const std::vector<std::int16_t> kSpawned{364, 365, 379, 525, 526, 529, 530, 531, 532, 533, 534};

// Every state each kind's routines name; the objects without states of their own run in state 1.
const stage_overlay_test::StatesReached kEveryState{
    {364, {1, 2, 3, 10}}, {365, {1, 2, 3, 10}}, {379, {1}}, {380, {1}}, {381, {1}},
    {525, {1}},           {526, {1}},           {527, {1}}, {528, {1}}, {529, {1, 2, 3, 4, 5}},
    {530, {1, 2, 3}},     {531, {1, 2, 3}},     {532, {1}}, {533, {1}}, {534, {1}}};

stage_overlay_test::StatesReached only(const std::vector<std::int16_t>& kinds) {
    stage_overlay_test::StatesReached states;
    for (const std::int16_t kind : kinds) {
        states[kind] = kEveryState.at(kind);
    }
    return states;
}

// The first long resident animation, 100 ticks: the doors' open frame 72, the mechanism's first
// stage at frame 60 and the shrinking object's frame 90 lie within it.
constexpr std::uint16_t kLongAnimation = stage_overlay_test::played_world::kAnimationSlots;

// Which kinds the lists create is cartridge data (the marker group releases kind 381); the lists
// name the animation slots each kind sets and the doors' two hit shapes, shut and open.
stage_overlay_test::OverlayData overlay_data() {
    std::vector<std::uint32_t> scripts{kSwitchOnScript, kSwitchOffScript, kMarkerScript};
    for (std::uint32_t mark = 0; mark < 6; ++mark) {
        scripts.push_back(kButtonScripts + kButtonScriptSize * mark);
    }
    return {.lists = {{kKind364List, 364},
                      {kKind365List, 365},
                      {kTurntableList, 525},
                      {kKind526List, 526},
                      {kButtonList, 527},
                      {kTopList, 528},
                      {kKind529List, 529, 1, 0, kLongAnimation},
                      {kKind530List, 530, 1, 2, kLongAnimation},
                      {kKind531List, 531, 1, 2, kLongAnimation},
                      {kKind532List, 532},
                      {kKind533List, 533},
                      {kKind534List, 534, 1},
                      {kMarkerList, 380, 1},
                      {kReleasedList, 381, 1, 0, kLongAnimation},
                      {kKind379List, 379}},
            .sprite_scripts = scripts,
            .jump_tables = {{kKind529StateTable, 5}},
            .slot = stage_overlay_test::kStageSlotB,
            .doubles = {{kRecoilTurnFraction, 0.5, factor},
                        {kDegreesToRadians, 0.017453292519943295, factor},
                        {kKind381ShrinkStep, 0.25},
                        {kKind381Threshold, 0.3}}};
}

class Section42StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section42StageRunTest() : stage_overlay_test::StageRunTest(velm_section42_definition(), overlay_data()) {}
};

class Section42PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section42PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section42_definition(), overlay_data(), World::Played) {}
};

TEST_F(Section42StageRunTest, LoadsIntoSlotBSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kKind379List + 2), 379u) << "the overlay's data came with it";
    EXPECT_GT(runs_of(527), 0u) << "the buttons";
    EXPECT_GT(runs_of(380), 0u) << "the markers";
}

TEST_F(Section42StageRunTest, EachStoreRowNamesTheFieldItsOwnRoutineStoresTo) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(run_store_row_road(kSpawned, 1200)), 0u);
}

TEST_F(Section42StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 1200);
    stage_overlay_test::expect_a_term_at_every_store(found);
}

// A played set-up of the section: the kinds spawned, those other objects bring, the items the party
// holds, the kinds the player waits by, the flags other sections set before the stage loads, and
// the spawn points placed off the row, by their place in the spawned list.
struct PlayedSetUp {
    const char* name;
    std::vector<std::int16_t> spawned;
    std::vector<std::int16_t> later;
    std::vector<stage_overlay_test::ItemUse> items;
    std::vector<std::int16_t> waits_by;
    std::vector<std::uint32_t> flags_before;
    int ticks;
    std::map<std::size_t, stage_overlay_test::SpawnPlace> off_the_row{};
};

// The chasers one at a time, each waited by so that the player's shots bring it down; the switches
// shot and the doors they let open, the second door 1200 beyond the first, so that the player's
// walks between them take it past the 1000 at which an open door closes; the mechanism twice, its first stage by item 9 and, with flag 69 set before, its second by item 10;
// the turntable, the marker timer and the still and the delayed decorations.
const std::vector<PlayedSetUp> kPlayedSetUps{
    {"Flier", {364}, {}, {}, {364}, {}, 1800},
    {"Walker", {365}, {}, {}, {365}, {}, 1800},
    {"SwitchesAndDoors", {532, 533, 530, 531}, {}, {}, {}, {}, 3600, {{2, {-1000, 200}}, {3, {1400, 200}}}},
    {"MechanismFirstStage", {529}, {}, {{9}}, {}, {}, 1800},
    {"MechanismSecondStage", {529}, {}, {{10}}, {}, {kFirstStageFlag}, 1800},
    {"TurntableAndMarkers", {525, 379, 526, 534}, {527, 528, 380, 381}, {}, {}, {}, 1800}};

// The states each set-up reaches: every door opens to its frame 72 and closes, and the mechanism's
// first stage reaches frame 60 and holds there.
const std::map<std::string, stage_overlay_test::StatesReached> kReachedBy{
    {"Flier", only({364})},
    {"Walker", only({365})},
    {"SwitchesAndDoors", only({530, 531, 532, 533})},
    {"MechanismFirstStage", {{529, {1, 2, 3}}}},
    {"MechanismSecondStage", {{529, {1, 3, 4, 5}}}},
    {"TurntableAndMarkers", only({525, 526, 527, 528, 379, 380, 381, 534})}};

// One played set-up in a fixture of its own, so that the section's rows and sites can be checked
// over the set-ups together.
class PlayedSetUpRun : public Section42PlayedStageTest {
public:
    void TestBody() override {}
    void prepare(const PlayedSetUp& s) {
        played_waits_by = s.waits_by;
        for (const auto& [point, place] : s.off_the_row) {
            spawn_values[point].place = place;
        }
        for (const std::uint32_t flag : s.flags_before) {
            call().arg(flag).call_at(game::section01::fn::velm_event_flag_set);
        }
    }
    stage_overlay_test::StatesReached states(const PlayedSetUp& s) {
        prepare(s);
        return run_played_stage(s.spawned, s.ticks, s.items, s.later);
    }
    stage_overlay_test::StoreRowRoad rows(const PlayedSetUp& s) {
        prepare(s);
        return run_played_store_row_road(s.spawned, s.ticks, s.items, s.later);
    }
    stage_overlay_test::UnreviewedStores stores(const PlayedSetUp& s) {
        prepare(s);
        return run_played_unreviewed_store_road(s.spawned, s.ticks, s.items, s.later);
    }
    void recorded(stage_overlay_test::RecordedTickCheck& check, const PlayedSetUp& s) {
        prepare(s);
        run_recorded_played_stage(check, s.spawned, 600, s.items, s.later);
    }
};

class Section42PlayedSetUpTest : public PlayedSetUpRun, public ::testing::WithParamInterface<PlayedSetUp> {};

TEST_P(Section42PlayedSetUpTest, PlaysItsKindsOnTheRealObjectLibrary) {
    stage_overlay_test::expect_states_reached(states(GetParam()), kReachedBy.at(GetParam().name));
}

// Every enemy of the played set-ups recorded by the native enemy layer on each of 600 ticks, each
// recorded float on the tick's values at u = 0 and u = 1.
TEST_P(Section42PlayedSetUpTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    recorded(check, GetParam());
    stage_overlay_test::expect_recorded_ticks_hold(check, {});
}

INSTANTIATE_TEST_SUITE_P(PlayedSetUps, Section42PlayedSetUpTest, ::testing::ValuesIn(kPlayedSetUps),
                         [](const ::testing::TestParamInfo<PlayedSetUp>& info) {
                             return std::string{info.param.name};
                         });

// The walker's recoil speed: the played walker meets neither a wall nor a touch while it chases
// (the unit tests hold its recoil).
const std::set<std::uint32_t> kNeverPlayed{site::kWalkerRecoilSpeedSite};

// Every store row of the section met in one of the played set-ups at least, each landing where it
// says in every set-up that meets it.
TEST(Section42PlayedStoreRoads, EveryStoreRowIsMetAndLandsWhereItSays) {
    stage_overlay_test::expect_rows_met_over_set_ups(
        kPlayedSetUps, [](const PlayedSetUp& s) { return PlayedSetUpRun{}.rows(s); }, kNeverPlayed);
}

// Every equation-hook site met in one of the played set-ups, each with its native term.
TEST(Section42PlayedStoreRoads, TheNativeEnemyLayerHasATermAtEverySiteTheSetUpsMeet) {
    stage_overlay_test::expect_a_term_at_every_site_over_set_ups(
        kPlayedSetUps, [](const PlayedSetUp& s) { return PlayedSetUpRun{}.stores(s); },
        {VELM_SECTION42_HOOK_SITES(VELM_HOOK_SITE_KEY)}, kNeverPlayed);
}

}  // namespace section42_stage_run_test
